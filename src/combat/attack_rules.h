// The attack rule used when a unit has no commander to ask, and directly by the space monsters
// and the battle step: who may attack whom.
#pragma once
#include <cstdint>

class SpaceObject;

// Both exist and differ, the attacker is normal, the target is above limbo, targetable, not a
// celestial body, and the two are hostile to each other.
int32_t DefaultMayAttack(const SpaceObject* attacker, const SpaceObject* target);
