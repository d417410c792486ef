// The main view's picture: DrawStatusArea draws it once per frame (the title screen while no game
// exists), with the view state it keeps. The main view page's Draw and Update call it.
#pragma once
#include <cstdint>

#include "screens/view_state.h"

// The star system overlay stays shown while set; the main view's reset sets it back to 1.
extern uint8_t SystemOverlayShown;
// The main view's draw frame of the last edge scroll.
extern uint32_t LastEdgeScrollFrame;

// 1 when a picture was drawn, 0 when this frame's picture already exists.
uint32_t DrawStatusArea();
