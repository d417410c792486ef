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
// The status area shows the information of the unit under the pointer.
extern int16_t FlyoverInfoShown;

class SpaceObject;

// Makes a star system current with (x, y) at the view centre; the point's own galaxy cell wins
// over the index when they differ.
void SelectStarSystemView(int32_t index, int32_t x, int32_t y, int32_t redraw);
// The object's star system becomes current, centred on the object; nothing for none.
void CenterViewOnObject(const SpaceObject* object);
