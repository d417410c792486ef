// What the main view shows, as the game model reads and moves it: the star system in the solar
// view, its centre, and whether the view follows the focus unit. A narrow entry header, so the
// galaxy and the players need none of the main view's pages.
#pragma once
#include <cstdint>

// Index of the star system shown in the solar view.
extern int32_t CurrentStarSystem;
// Keep the view on the moving focus unit.
extern uint8_t AutoCenterOnFocus;
// The solar view's centre.
extern int32_t ViewCentreX;
extern int32_t ViewCentreY;
// The last game view: 4 after the main view opened, 3 after the Star Map did; the front-end
// pages return there.
extern int32_t LastMapPage;
// A new game starts with no edge scroll under way: the last one was timed in frames of the game
// before.
void ResetEdgeScroll();
// The status area shows the information of the unit under the pointer.
extern int16_t FlyoverInfoShown;
// Records the human player's focus unit for the solar view's auto-centring; the focus unit's
// owner calls it whenever the focus changes.
void TrackFocusUnit();

class SpaceObject;

// Makes the system current with the system point (x, y) at the view centre; a point inside
// another system's galaxy cell makes that system current instead. The view is never clamped.
void SelectStarSystemView(int32_t starIndex, int32_t x, int32_t y, int32_t redraw);
// The object's star system becomes current, centred on the object; nothing for none.
void CenterViewOnObject(const SpaceObject* object);
// A view scrolled out of its star system's cell, where nothing stands (a pointer left on a screen
// edge for years), comes back to the human's focus unit; a view that shows its system stays.
void RecoverLostView();

// The console's entry shown highlighted to draw the player to it (0 none): the research prompt
// sets the research entry, the continue clears it.
extern int32_t MenuHighlight;
constexpr int32_t ResearchMenuEntry = 17;
