// What the game's update and prompt cycle ask of the main screen's event line: whether a message
// is shown, and of which kind (0 waits for the player's continue; other kinds let the cycle go on).
#pragma once
#include <cstdint>

bool EventLineHasMessage();
// The shown message's kind; -1 while none is shown.
int32_t EventLineMessageKind();
