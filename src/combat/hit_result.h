// HitResult: how one blow came out (side, damage, result, flags), embedded in every attack and
// used on its own by target choice; armor and shields read and lower its damage. AttackEvent:
// one blow in progress with its two parties.
#pragma once
#include <cstdint>

class SpaceObject;

// Flag bits of a hit.
constexpr uint32_t HitShownStepwise = 0x1;
constexpr uint32_t HitPassesArmor = 0x2;
constexpr uint32_t HitPassesShields = 0x4;
constexpr uint32_t HitClassBits = 0x1F8;
constexpr uint32_t HitRam = 0x100;
constexpr uint32_t HitBoarding = 0x200;
constexpr uint32_t HitKnockBack = 0x400;
constexpr uint32_t HitStoppedByInvincible = 0x2000;

// Results.
constexpr uint16_t HitMissed = 0;
constexpr uint16_t HitBlocked = 1;
constexpr uint16_t HitStruckByDefence = 2;
constexpr uint16_t HitLanded = 4;

struct HitResult {
    int16_t initialDamage = 0;
    uint16_t side = 0;
    uint32_t flags = 0;
    uint16_t reserved = 0;
    uint16_t result = 0;
    uint32_t damage = 0;
};

struct AttackEvent {
    SpaceObject* attacker = nullptr;
    uint32_t source = 0;  // the firing component's index in the attacker's set
    HitResult hit;
    SpaceObject* target = nullptr;
};

void ClearHitResult(HitResult* hit);
// Side and result stored, both damages set, flags ORed in.
void SetHitResult(HitResult* hit, int32_t side, int32_t damage, int32_t result, uint32_t flags);
// Sets the damage unless value is -1; returns it.
int32_t HitResultDamage(HitResult* hit, int32_t value);
// The attacked object; none without an attack.
SpaceObject* GetAttackTarget(const AttackEvent* attack);
