// The human player's list of important mission destinations is rebuilt when its change stamp
// moves: whatever changes the picture (debris left, seen or taken; attack notes) raises it.
#pragma once
#include <cstdint>

extern uint32_t DestinationChangeStamp;

void TouchDestinationList();
