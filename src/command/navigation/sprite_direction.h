// Which of the 16 sprite frames shows a unit's heading in the solar view: 22.5 degrees a frame,
// turned half a turn in a star system seen from its other side.
#pragma once
#include <cstdint>

class SpaceObject;

// Heading in angle units (1/182 degree) to a direction 0..15 for the view of that star system.
int32_t AngleToSpriteDirection(int32_t units, int32_t starIndex);
// The unit's navigator heading in its own star system; 0 without a navigator.
int32_t GetSpriteDirection(const SpaceObject* unit);
