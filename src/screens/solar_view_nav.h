// Moving the solar view: which star system is current and which of its points lies at the view
// centre, centring on an object, and what the auto-centring last saw of the focus unit.
#pragma once
#include <cstdint>

#include "screens/view_state.h"

class SpaceObject;

struct FocusTrackState {
    int32_t x = -1, y = -1;
    int32_t paused = 0;       // the game's pause, as it was
    int32_t timeStopped = 0;  // the clock's time stop, as it was
    int32_t displayed = 1;
};

extern FocusTrackState FocusTrack;

// Whether the object, refreshed now, is on screen.
int32_t IsObjectDisplayed(SpaceObject* object);
// A screen offset from the view centre to a point of the current system.
void ScreenToSystem(int32_t* x, int32_t* y);
