// The main view's mouse handling: what a click, a right click or a drag on the view does when it
// hits no button (help, closing popups, and with a game the focus, hook and dragging of the
// solar view), and the pick cycle over objects lying under the pointer.
#pragma once
#include <cstdint>

// Every event the main view gets that the keyboard commands and its buttons did not take. 0.
uint32_t MainViewInput(uint32_t type);
// Empties both pick lists and restarts the pick position.
void ResetPicks();

struct Destination;

// The objects of the current system under the pointer, mobile ones first, each from the list's
// end; the pick position restarts when the objects under the pointer changed.
void BuildPickList();
// The picked object with its star; a celestial body at the pointer's own point, else at its
// place. No object: the destination's object is none.
void CurrentPick(Destination* out);
void NextPick();
// 1 for the same object at the hook: the same celestial body anywhere, another object within
// 8 pixels across and 4 up or down.
int32_t IsSameHookSpot(const Destination& d, const Destination& hook);
