// The main view's mouse handling: what a click, a right click or a drag on the view does when it
// hits no button (help, closing popups, and with a game the focus, hook and dragging of the
// solar view), and the pick cycle over objects lying under the pointer.
#pragma once
#include <cstdint>

// Every event the main view gets that the keyboard commands and its buttons did not take. 0.
uint32_t MainViewInput(uint32_t type);
// Empties both pick lists and restarts the pick position.
void ResetPicks();
