// A mounted weapon's part in an attack: the shot (hit or miss, damage, where it strikes, what
// charge and rounds it used), the steps of its flight with the hit landing at the weapon's
// impact step, the sounds, the interception chance and point-defence shots at incoming attacks,
// and what the launcher classes share (their targeting, trails and exploding magazines).
#pragma once
#include <cstdint>

class SpaceObject;
struct AttackEvent;
struct Component;

// The charge-fed damage that spends only what the target can still take.
int32_t ChargeShotDamage(Component& component, SpaceObject* attacker, SpaceObject* target, int32_t* used);
// A point-defence attempt at the incoming attack spends the weapon's charge or rounds.
void PointDefenceShot(Component& component, AttackEvent* incoming);
// The hit reaches the attack's target; a target that has left the attack takes nothing.
void DeliverHit(AttackEvent* attack);

// The firing slots' bases and the shot helpers are declared with WeaponType.
// Shared by the launcher classes.
void LauncherUpdateTargeting(Component& component);
void StartProjectileShot(uint16_t* canvas, Component& component, AttackEvent* attack, int32_t streams,
                         int32_t converge);
void MissileTrail(uint16_t* canvas, Component& component, AttackEvent* attack);
int32_t LauncherAbsorbDamage(Component& component, int32_t hits);
