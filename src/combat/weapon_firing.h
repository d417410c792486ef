// A mounted weapon's part in an attack: the shot (hit or miss, damage, where it strikes, what
// charge and rounds it used), the steps of its flight with the hit landing at the weapon's
// impact step, the sounds, the interception chance and point-defence shots at incoming attacks,
// and what the launcher classes share (their targeting, trails and exploding magazines).
#pragma once
#include <cstdint>

class SpaceObject;
class WeaponType;
struct AttackEvent;
struct Component;

// The magazine and the shots per firing of a mounted weapon, doubled by the unit's abilities.
int32_t GetAmmoCapacity(const Component& component);
int32_t GetShotsPerFiring(const Component& component);

// True when the hit has already landed.
bool WeaponFire(const WeaponType& weapon, Component& component, AttackEvent* attack);
void WeaponShotUpdate(const WeaponType& weapon, Component& component, AttackEvent* attack, int32_t final);
void WeaponEndShot(const WeaponType& weapon, Component& component, AttackEvent* attack);
int32_t ComputeShotDamage(const WeaponType& weapon, Component& component, AttackEvent* attack, int32_t* used);
// The charge-fed damage that spends only what the target can still take.
int32_t ChargeShotDamage(const WeaponType& weapon, Component& component, SpaceObject* attacker,
                         SpaceObject* target, int32_t* used);
void ConsumeShot(const WeaponType& weapon, Component& component, int32_t used, int32_t refundDivisor);
int32_t AdjustHitChance(const WeaponType& weapon, const Component& component, const SpaceObject* target,
                        int32_t chance);
// Percent chance of the component stopping the incoming attack.
int32_t WeaponInterceptChance(const WeaponType& weapon, Component& component, AttackEvent* incoming);
// A point-defence attempt at the incoming attack spends the weapon's charge or rounds.
void PointDefenceShot(const WeaponType& weapon, Component& component, AttackEvent* incoming);
// Aim points of the unit's last attack (AimOnHit, AimOnMiss) or of the given one.
void AimOnHit(Component& component);
void AimOnMiss(Component& component);
void AimAtInterceptPoint(AttackEvent* attack);
// The hit reaches the attack's target; a target that has left the attack takes nothing.
void DeliverHit(AttackEvent* attack);

// Shared by the launcher classes.
void LauncherUpdateTargeting(const WeaponType& weapon, Component& component);
void StartProjectileShot(uint16_t* canvas, const WeaponType& weapon, Component& component, AttackEvent* attack,
                         int32_t streams, int32_t converge);
void MissileTrail(uint16_t* canvas, const WeaponType& weapon, Component& component, AttackEvent* attack);
int32_t LauncherAbsorbDamage(const WeaponType& weapon, Component& component, int32_t hits);
