#include "combat/attack_rules.h"

#include "galaxy/space_object.h"

int32_t DefaultMayAttack(const SpaceObject* attacker, const SpaceObject* target) {
    if (!attacker || !target || attacker == target) return 0;
    if (attacker->lifeState != LifeNormal || target->lifeState <= LifeLimbo) return 0;
    // No side's hostility test holds against its own owner's units: asked first, the owners
    // spare the virtual tests below.
    if (attacker->owner == target->owner) return 0;
    if (!target->IsTargetable() || target->IsCelestialBody()) return 0;
    return AreMutuallyHostile(target, attacker);
}
