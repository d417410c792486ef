/*
 * Fills and reads the outcome of a blow and finds whom it strikes; a null hit or attack is
 * accepted throughout.
 */
#include "combat/hit_result.h"

void ClearHitResult(HitResult* hit) {
    if (hit) *hit = HitResult{};
}

void SetHitResult(HitResult* hit, int32_t side, int32_t damage, int32_t result, uint32_t flags) {
    if (!hit) return;
    hit->side = static_cast<uint16_t>(side);
    hit->initialDamage = static_cast<int16_t>(damage);
    hit->damage = static_cast<uint32_t>(damage);
    hit->result = static_cast<uint16_t>(result);
    hit->flags |= flags;
}

int32_t HitResultDamage(HitResult* hit, int32_t value) {
    if (!hit) return 0;
    if (value != -1) hit->damage = static_cast<uint32_t>(value);
    return static_cast<int32_t>(hit->damage);
}

SpaceObject* GetAttackTarget(const AttackEvent* attack) {
    if (!attack) return nullptr;
    if (attack->target) return attack->target;
    // An attack with an attacker but no target yields null, even if a damage source is set.
    return attack->damageSource && !attack->attacker ? attack->damageSource->object : nullptr;
}
