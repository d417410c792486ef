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

// Damage that no weapon shot inflicts: a unit's own munitions, a self-destruct, a ram, a blast,
// a kill zone, a mine. Carried by the attack that applies it, or waiting in the queue.
struct DamageSource {
    SpaceObject* object = nullptr;  // the object that takes the damage
    SpaceObject* second = nullptr;  // what caused it: the rammer, the exploding neighbour
    uint16_t damage = 0;
    uint16_t cause = 0;
};

enum DamageCause : uint16_t {
    CauseMunitions = 0,
    CauseSelfDestruct = 1,
    CauseRamming = 2,
    CauseBlast = 3,
    CauseKillZone = 4,
    CauseKillZonePassing = 5,
    CauseMine = 6,
    DamageCauseCount = 7,
};

struct AttackEvent {
    SpaceObject* attacker = nullptr;
    int32_t source = 0;                    // the firing component's index in the attacker's set
    DamageSource* damageSource = nullptr;  // without an attacker: the damage it applies
    HitResult hit;
    uint32_t soundCueSet = 0;
    int16_t attackerTimer = 0;
    int16_t targetTimer = 0;
    int16_t effectFrame = 0;
    int16_t stepCount = 0;
    int32_t aimX = 0, aimY = 0;  // impact point from the centre of the target's box
    uint32_t shotValue = 0;
    SpaceObject* target = nullptr;
    uint32_t listIndex = 0;  // the id is this + 1
    uint32_t reported = 0;
    uint8_t reserved = 0;
    int8_t effectKind = 0;
    uint8_t report = 0;
    uint8_t showsHit = 0;
};

// Neither attacker nor target: the source's object hurts itself.
inline bool IsSelfInflicted(const AttackEvent* attack) { return !attack->attacker && attack->damageSource; }

void ClearHitResult(HitResult* hit);
// Side and result stored, both damages set, flags ORed in.
void SetHitResult(HitResult* hit, int32_t side, int32_t damage, int32_t result, uint32_t flags);
// Sets the damage unless value is -1; returns it.
int32_t HitResultDamage(HitResult* hit, int32_t value);
// The attacked object; for a self-inflicted attack the source's object; none without an attack.
SpaceObject* GetAttackTarget(const AttackEvent* attack);
