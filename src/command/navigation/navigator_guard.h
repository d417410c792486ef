// Guarding movement: the space monsters stay near their planet, drift about and close in on
// intruders. Their navigator carries out no orders; the monster's own date-unit step calls these,
// which set the drift direction (whole degrees) and the next point one speed step along it.
#pragma once
#include <cstdint>

#include "command/navigation/nav_angles.h"

class SpaceObject;
struct Navigator;

// 1 when the unit was too far from a random goal near the planet record and was sent back.
int32_t NavigatorLeashToPlanet(Navigator* navigator, int32_t planet);
// Turns the drift direction by a random amount in a range of `range` degrees centred on 0.
void NavigatorWander(Navigator* navigator, int32_t range);
// Toward the object, while the unit is normal.
void NavigatorFaceObject(Navigator* navigator, const SpaceObject* object);
// The nearest normal object of another owner standing on the unit's object beneath (or on
// something that stands on it); distance starts at 99999.
SpaceObject* FindNearestIntruder(Navigator* navigator, int32_t* distance);
// Back to the planet when too far, else wander within the standoff distance of the nearest
// intruder (keeping the bow on it when the unit turns) and close in beyond it.
void NavigatorGuardStep(Navigator* navigator, int32_t planet, int32_t standoff, int32_t range);
