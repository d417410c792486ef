/*
 * Turns one attack into damage for other objects in the same star system. ResolveBlast takes the
 * weapon type from the component and hands over to ResolveBlastOf, which picks the system and
 * then, by the attack's hit flags, a zone or a blast around the target. Both walk the system's
 * object lists, filter by life state, the weapon's rule bits and distance, and pass what is left
 * to ReportDamage. BlastDamageAtDistance stands apart: it computes a figure and reports nothing.
 */
#include "combat/blast_damage.h"

#include <algorithm>
#include <cstring>

#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t AreaFlags = 0x40 | 0x80 | 0x800;
constexpr int32_t PlanetZoneRadius = 320;

bool IsCandidate(const SpaceObject* o) { return o->IsTargetable() && o->lifeState == LifeNormal; }

bool NamedSentry(const SpaceObject* o, const char* name) {
    return IsKind(o, "Sentry") && std::strcmp(o->GetName(), name) == 0;
}

// The storm bits name the only monsters the weapon may hit.
bool StormRulesAllow(uint32_t rules, const SpaceObject* o) {
    // With none of the three bits set there is no restriction. Several bits widen the choice: 0x60
    // admits both Storm and Lightning Storm and turns away everything else.
    if (!(rules & 0xE0)) return true;
    return ((rules & 0x20) && NamedSentry(o, "Storm")) || ((rules & 0x40) && NamedSentry(o, "Lightning Storm")) ||
           ((rules & 0x80) && NamedSentry(o, "Sunflower Patch"));
}

// Bit 0x1 shuts out the whole mobile list, 0x4 to 0x10 shut out single kinds, and 0x100 lets
// through ships alone; an object must pass each test the bits switch on. The fighter bit 0x4
// counts only if the caller passes sparesFighters.
bool MobileRulesAllow(uint32_t rules, const SpaceObject* o, bool sparesFighters) {
    if (rules & 0x1) return false;
    if (sparesFighters && (rules & 0x4) && IsKind(o, "Fighter")) return false;
    if ((rules & 0x8) && IsKind(o, "Sentry")) return false;
    if ((rules & 0x10) && (IsKind(o, "Standoff") || IsKind(o, "Bomb") || IsKind(o, "Mine"))) return false;
    if ((rules & 0x100) && !IsKind(o, "Ship")) return false;
    return StormRulesAllow(rules, o);
}

bool StationaryRulesAllow(uint32_t rules, const SpaceObject* o) {
    if (rules & 0x2) return false;
    if ((rules & 0x8) && IsKind(o, "Sentry")) return false;
    if ((rules & 0x200) && !IsKind(o, "City")) return false;
    return StormRulesAllow(rules, o);
}

int32_t OwnersAlly(const SpaceObject* attacker) {
    const Player* const player = GetPlayer(attacker->owner);
    return player && player->relations ? GetAllyId(player->relations.get()) : 0;
}

void ResolveZone(const WeaponType& weapon, Component& component, AttackEvent* attack, const StarSystem* system,
                 SpaceObject* target) {
    SpaceObject* const attacker = attack->attacker;
    SpaceObject* const unit = component.set ? component.set->unit : attacker;
    const uint32_t rules = weapon.targetRules;
    int32_t radius = component.link, cx = 0, cy = 0;
    CombatCityOf(attacker)->GetPosition(&cx, &cy);
    if (attack->hit.flags & 0x800) {
        radius = PlanetZoneRadius;
        // With flag 0x800 the zone moves from the shooter to the object beneath the target, or to
        // the target itself if nothing is beneath it, and component.link no longer sets the
        // radius.
        const SpaceObject* const centre = target ? (target->objectBeneath ? target->objectBeneath : target) : attacker;
        centre->GetPosition(&cx, &cy);
    }
    const int32_t cause = (attack->hit.flags & 0x2) ? CauseKillZonePassing : CauseKillZone;
    // Ally 0 is no ally: the pirates' units are not spared for it.
    const int32_t ally = OwnersAlly(attacker);
    const auto spared = [&](const SpaceObject* o) {
        return o == target || o == attacker || o->owner == attacker->owner;
    };
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || !IsCandidate(o) || !MobileRulesAllow(rules, o, true) || spared(o)) continue;
        if (ally != 0 && o->owner == ally) continue;
        // The roll is made anew for each object in the zone, and the comparison is strict: with
        // radius 320 an object at 319 is hit, one at 320 is not.
        if (DistanceToObject(cx, cy, o) < radius) ReportDamage(o, weapon.RollDamage(&component, 0), cause, unit);
    }
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!o || !IsCandidate(o) || o->IsCelestialBody() || !StationaryRulesAllow(rules, o) || spared(o)) continue;
        if (DistanceToObject(cx, cy, o) < radius) ReportDamage(o, weapon.RollDamage(&component, 0), cause, unit);
    }
}

void ResolveImpactBlast(const WeaponType& weapon, Component& component, const StarSystem* system, SpaceObject* target) {
    if (!target) return;
    const uint32_t rules = weapon.targetRules;
    const int32_t radius = weapon.BlastRadius();
    // One roll serves the whole blast and is halved, but does not drop below 1: a roll of 9 gives
    // 4, a roll of 1 gives 0 and is raised to 1.
    const int32_t damage = std::max(weapon.RollDamage(&component, 1) >> 1, 1);
    int32_t tx = 0, ty = 0;
    target->GetPosition(&tx, &ty);
    const bool stationary = target->IsStationary() != 0;
    // The blast stays within the target's own list, so a hit on a stationary object leaves mobile
    // ones untouched, and the other way round.
    const PtrList& list = stationary ? system->stationary : system->mobile;
    const bool torpedo = std::strcmp(weapon.ClassName(), "Torp") == 0;
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&list, i);
        if (!o || o == target || !IsCandidate(o)) continue;
        // A weapon of class Torp ignores the rule that spares fighters. Owner and attacker are not
        // looked at, unlike in the zone.
        if (stationary ? (o->IsCelestialBody() || !StationaryRulesAllow(rules, o))
                       : !MobileRulesAllow(rules, o, !torpedo))
            continue;
        if (DistanceToObject(tx, ty, o) < radius) ReportDamage(o, damage, CauseBlast, nullptr);
    }
}

}  // namespace

void ResolveBlastOf(const WeaponType& weapon, Component& component, AttackEvent* attack) {
    if (!attack || !attack->attacker) return;
    SpaceObject* const target = GetAttackTarget(attack);
    const SpaceObject* const placed = target ? target : attack->attacker;
    const StarSystem* const system = GetStarSystem(placed->GetStarIndex());
    if (!system) return;
    if (attack->hit.flags & AreaFlags) ResolveZone(weapon, component, attack, system, target);
    else ResolveImpactBlast(weapon, component, system, target);
}

void ResolveBlast(Component& component, AttackEvent* attack) {
    const auto* const weapon = AsWeaponType(ComponentType(component));
    if (weapon) ResolveBlastOf(*weapon, component, attack);
}

int32_t BlastDamageAtDistance(const WeaponType& weapon, const SpaceObject* a, const SpaceObject* b) {
    const int32_t radius = weapon.BlastRadius();
    if (radius == 0 || !a || !b) return 0;
    int32_t ax = 0, ay = 0;
    a->GetPosition(&ax, &ay);
    const int32_t d = DistanceToObject(ax, ay, b);
    const int32_t m = weapon.RollDamage(nullptr, 1);
    // With m 100 and radius 50, distance 25 gives (50 - 100) * 25 / 50 + 100 = 75. Multiplying
    // before dividing keeps the integer division from losing the fraction.
    return ((m >> 1) - m) * d / radius + m;
}
