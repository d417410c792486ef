/*
 * Decides whether troops may board a target and fights the boarding out. CanAssault combines
 * distance, the target's kind and its protection. ResolveBoarding finds the pod by the attack's
 * source index, duels its troops against a Personnel of defenders, writes a ship's losses back and
 * then tries the capture or invasion. The pod goes when its troops are spent or that attempt
 * succeeds.
 */
#include "combat/boarding.h"

#include "combat/assault_pods.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_combat.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "galaxy/world_personnel.h"
#include "players/player_facts.h"
#include "players/players.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

constexpr int32_t PodReach = 59;

bool NeverBoarded(const SpaceObject* o) {
    return IsKind(o, "Fighter") || IsKind(o, "Sentry") || IsKind(o, "Standoff") || IsKind(o, "Bomb") ||
           IsKind(o, "Mine");
}

// A target in limbo is open whatever protects it; otherwise it must be a starship that is
// unprotected on the side GetAttackSide reports, with the owner's sap taken into account.
bool ShipOpen(SpaceObject* unit, SpaceObject* target, int32_t sap) {
    Starship* const ship = AsStarship(target);
    return target->lifeState == LifeLimbo || (ship && !StarshipIsProtected(ship, GetAttackSide(unit, target), sap));
}

}  // namespace

int32_t CanAssault(SpaceObject* unit, SpaceObject* target) {
    if (!unit || !target || unit == target || IsBlockedAgainst(target, unit) || NeverBoarded(target)) return 0;
    int32_t ux = 0, uy = 0, tx = 0, ty = 0, d = 0;
    if (unit->componentSet) {
        ux = unit->componentSet->x;
        uy = unit->componentSet->y;
    } else {
        unit->GetPosition(&ux, &uy);
    }
    target->GetPosition(&tx, &ty);
    GetDirectionDistance(ux, uy, tx, ty, &d);
    const int32_t sap = OwnerHasSap(unit);
    // A world boards a ship over itself at any distance.
    if (unit->kindFlags == KindWorld && unit->HasContacts(0) == 0 && target->kindFlags == KindStarship &&
        GetPlanetBeneath(target) == unit)
        return ShipOpen(unit, target, sap) ? 1 : 0;
    // The reach is inclusive: 59 passes, 60 does not. The world's case above has to come first,
    // since it ignores distance.
    if (d > PodReach) return 0;
    if (IsKind(target, "City"))
        return target->lifeState == LifeLimbo || !CityIsProtected(static_cast<City*>(target), sap) ? 1 : 0;
    if (IsKind(target, "Ship")) return ShipOpen(unit, target, sap) ? 1 : 0;
    return 0;
}

void ResolveBoarding(AttackEvent& attack) {
    SpaceObject* const attacker = attack.attacker;
    SpaceObject* const target = GetAttackTarget(&attack);
    ComponentSet* const set = attacker ? attacker->componentSet.get() : nullptr;
    if (!target || !set) return;
    Component* const pod = GetComponent(set, attack.source);
    const TechnologyItem* const type = pod && pod->inUse ? ComponentType(*pod) : nullptr;
    const WeaponType* const weapon = AsWeaponType(type);
    if (!weapon || !pod->troops) return;
    // Borrowed from the pod, so neither may be touched once RemoveComponent has been called; the
    // calls below are each the last step before returning.
    Personnel* const troops = pod->troops.get();

    City* const city = IsKind(target, "City") ? static_cast<City*>(target) : nullptr;
    World* const world = city ? GetHostWorld(city) : dynamic_cast<World*>(target);
    Starship* const ship = world ? nullptr : AsStarship(target);
    Personnel crew;
    Personnel* defenders = nullptr;
    if (world) {
        defenders = &world->population;
    } else if (ship) {
        // A ship keeps plain crew counts, so they are copied into a temporary Personnel to let the
        // one loop serve ships and worlds alike.
        for (int32_t k = 0; k < CrewKinds; ++k) crew.count[k] = ship->crew[k];
        crew.capacity = ship->crewCapacity;
        defenders = &crew;
    } else {
        defenders = &crew;  // nobody aboard
    }

    for (;;) {
        int32_t attackerKind = 0, defenderKind = 0;
        const int32_t a = PersonnelDefender(troops, &attackerKind);
        int32_t d = PersonnelDefender(defenders, &defenderKind);
        if (d < 8) d *= 2;
        if (city && city->people == 0) d = 0;
        if (a == 0 || d == 0) break;
        // The troopers' roll first, then the defenders'.
        const int32_t attackRoll = Random(a);
        const int32_t defenceRoll = Random(d);
        // A tie goes to the defenders. With a at 4 and d at 3 doubled to 6, the rolls run 0 to 3
        // and 0 to 5, and the boarders win 6 of the 24 pairs.
        if (attackRoll > defenceRoll) {
            PersonnelRemove(defenders, defenderKind, 1);
            if (city && city->people > 0) --city->people;
        } else {
            // A lost trooper also puts a fresh roll of the pod's damage into the attack's hit
            // result.
            RemoveAssaultTroops(pod, 1, attackerKind);
            HitResultDamage(&attack.hit, weapon->RollDamage(pod, 0));
        }
    }
    // Must come before the exits below, or a repelled boarding would leave the ship's crew at its
    // old strength.
    if (ship)
        for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = crew.count[k];

    if (AssaultTroopCount(*pod) == 0) {
        RemoveComponent(set, attack.source, 0);
        return;
    }
    if (world) {
        // A city's world, or a world boarded itself, is invaded once none of its people are left;
        // until then the pod stays.
        if (PersonnelCount(&world->population, PersonnelAllKinds) == 0 && InvadeWorld(world, attacker, troops, 0, 0))
            RemoveComponent(set, attack.source, 0);
        return;
    }
    if (CaptureUnit(target, attacker, troops, 0)) RemoveComponent(set, attack.source, 0);
}
