// Turning within the turn limit: how far a unit may bring its heading round in one step toward a
// bearing or a heading. The cruise's turning stage uses it; every step that turns a unit can.
#pragma once
#include <cstdint>

struct Navigator;

// a - b in degrees, brought into -180..180.
int32_t AngleDifference(int32_t a, int32_t b);
// The heading (angle units) the unit may face after this step: the target when it lies within
// the turn limit of the heading, else the end of that arc on the target's side. The target is
// `angle` (angle units) when given, else the bearing from (x, y) to the destination's point.
int32_t ClampTurnToward(const Navigator* navigator, int32_t x, int32_t y, int32_t angle = -1);
