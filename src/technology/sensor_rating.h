// The best sensors the human player has in view: the solar view gathers them over its units so
// that each starship's badges and the flyover info know how much the player may see.
#pragma once
#include <cstdint>

class SpaceObject;

// Raises rating to the unit's sensor value when the unit is the human player's or its ally's.
void RaiseToSensorValue(const SpaceObject* unit, int32_t* rating);
// A unit's sensor value; 0 without components.
int32_t UnitSensorRating(const SpaceObject* unit);
