// How closely a unit is threatened, recounted whenever its weapons are retargeted; the choice of
// a fire target reads it before it sends stand-off weapons at near targets.
#pragma once
#include <cstdint>

class SpaceObject;

// The count of the last unit recounted.
extern int32_t CloseThreatCount;

void AssessCloseThreat(SpaceObject* unit);
