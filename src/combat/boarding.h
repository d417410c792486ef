// Boarding: an assault pod's troops against the defenders of the ship, city or world it struck,
// one trooper against one defender a round until one side has nobody left; a won boarding takes
// the ship or invades the world. Also the test whether a pod may be launched at a target now.
#pragma once
#include <cstdint>

class SpaceObject;
struct AttackEvent;

// Fights out the boarding party of the attack's firing component against its target.
void ResolveBoarding(AttackEvent& attack);
// Whether the unit's assault pods may be launched at the target now.
int32_t CanAssault(SpaceObject* unit, SpaceObject* target);
