// The navigation marks of a unit in focus in the solar view: the dashed course line to where it
// goes, the legs of its combat maneuver (with the navigation popup's preview of another), its
// captain's course, its jump flash, and the rotate handle a player turns it with. The starship's
// drawing calls the overlay; the prompt cycle asks whether a point lies on the handle.
#pragma once
#include <cstdint>

struct Navigator;

// Nothing unless the unit is shown in focus; else the marks of the order in hand, or of the
// order the prompt cycle waits for.
void NavigatorDrawOverlay(Navigator* navigator, uint16_t* canvas);
// A human player's unit only: dashed fuchsia from the unit to its destination.
void DrawCourseLine(Navigator* navigator, uint16_t* canvas);
// The handle's ring, the line to the pointer when it is on the handle, and the target heading.
void DrawRotateHandle(Navigator* navigator, uint16_t* canvas);
// The four legs from the maneuver's start (the popup's preview with preview set); a prompted
// preview flashes with the slow blink.
void DrawManeuverPath(Navigator* navigator, uint16_t* canvas, int32_t prompted, int32_t preview);
// A human player's unit only: a line to its next point, aqua when prompted, else silver.
void DrawCommanderCourse(Navigator* navigator, uint16_t* canvas, int32_t prompted);
// The "jump" flash on the jump date and the one after; the jump sound plays once per jump.
void DrawJumpFlash(Navigator* navigator, uint16_t* canvas);

// 1 while the order in hand is Rotate to New Heading and the map point lies within 40 units of
// the unit.
int32_t IsRotateHandleHit(const Navigator* navigator, int32_t x, int32_t y);
// With the handle hit: the target heading points at (x, y); the desired heading is one step's
// turn toward it.
void DragRotateHeading(Navigator* navigator, int32_t x, int32_t y);
// The point 40 map units from (x, y) along the heading (angle units).
void HandlePoint(int32_t angle, int32_t x, int32_t y, int32_t* px, int32_t* py);
