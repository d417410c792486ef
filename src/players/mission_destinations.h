// The human player's list of important mission destinations is rebuilt when its change stamp
// moves: whatever changes the picture (debris left, seen or taken; attack notes) raises it.
#pragma once
#include <cstdint>

extern uint32_t DestinationChangeStamp;

void TouchDestinationList();

// For now the list holds the debris the human player has seen; rebuilt by each call.
int32_t BuildDestinationList();
int32_t DestinationCount();
