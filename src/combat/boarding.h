// Boarding: a boarding hit's crew fight between the attacker's marines and the target's crew.
#pragma once
#include <cstdint>

class SpaceObject;
struct AttackEvent;

// Resolves the boarding party of the attack's firing component against its target. Crews do not
// fight yet: nobody moves, so the target's crew count is unchanged.
void ResolveBoarding(AttackEvent& attack);
// Whether the unit's assault pods may be launched at the target now. Nothing boards yet: never.
int32_t CanAssault(const SpaceObject* unit, const SpaceObject* target);
