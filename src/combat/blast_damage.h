// Damage beyond a shot's target: the blast of a warhead at the point of impact, which hurts
// everything eligible near it friend or foe, and the zone of an area weapon, which hurts the
// enemies around the shooter (or the planet the target orbits). The damage goes out through
// ReportDamage, so it lands later as attacks of its own.
#pragma once
#include <cstdint>

struct AttackEvent;
struct Component;
class SpaceObject;
class WeaponType;

// After a hit of the component's weapon has landed; nothing without an attacker.
void ResolveBlast(Component& component, AttackEvent* attack);
// The same with the weapon type given.
void ResolveBlastOf(const WeaponType& weapon, Component& component, AttackEvent* attack);
// The blast damage b takes from the weapon's blast centred on a: the maximum at the centre,
// falling linearly to half of it at the blast radius (and further beyond); 0 without a radius.
int32_t BlastDamageAtDistance(const WeaponType& weapon, const SpaceObject* a, const SpaceObject* b);
