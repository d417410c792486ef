/*
 * Spends an attack on a world's protection, components and people, and books the losses with both
 * players. Armour and shields draw on the hit itself, while the component and population steps
 * return the damage they could not use, so a caller can carry it on to the next step. All the
 * component steps work on the world's one component set, where a removal moves later entries down,
 * so loops advance only past components that stay. A world with no components left, or a city with
 * no people left, becomes hidden.
 */
#include "galaxy/world_city_hits.h"

#include <algorithm>
#include <cstring>

#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/missions/capture_mission.h"
#include "command/world_governor.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/damage_accounting.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/technology_item.h"

namespace {

// Bounds the damage loop, since a round may hit a component without a type or take nothing off. At
// five points a bite, 50 rounds spend at most 250.
constexpr int32_t BiteRounds = 50;

bool IsCategory(const Component* c, const char* category) {
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    return type && std::strcmp(type->CategoryName(), category) == 0;
}

bool IsProtection(const Component* c) { return IsCategory(c, "Armor") || IsCategory(c, "Shield"); }

// From 1 to 5 points but never more than is left: with 3 left the bite is 1 to 3. The damage left
// must be above zero.
int32_t Bite(int32_t left) { return Random(std::min(left, 5)) + 1; }

// After a component took damage: gone at its durability (true), else maybe a repair request.
bool AfterDamage(World* world, int32_t index) {
    ComponentSet* const set = world->componentSet.get();
    Component* const c = GetComponent(set, index);
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    if (!type) return false;
    // At least 1, so the percentage below never divides by zero.
    const int32_t durability = std::max(1, type->Durability());
    if (c->damage >= durability) {
        // Read before the removal, because the service request still needs it once the component
        // is gone.
        const int32_t serial = type->serial;
        RemoveComponent(set, index, 0);
        RaiseServiceRequests(world->commander.get(), world, serial);
        return true;
    }
    // Asks for repair below 30 percent in whole numbers: with durability 40, damage 29 leaves 27
    // and asks, damage 28 leaves exactly 30 and does not.
    if ((durability - c->damage) * 100 / durability < 30)
        if (const TechnologyItem* const type = ComponentType(*c))
            RaiseRepairRequest(world->commander.get(), world, type->serial);
    return false;
}

}  // namespace

void BookHitLosses(int32_t owner, int32_t attackerOwner, int32_t amount, int32_t severity) {
    if (attackerOwner == 0 || attackerOwner == owner || amount <= 0) return;
    AddDamageTakenFrom(GetPlayer(owner), attackerOwner, amount, severity);
    AddDamageDealtTo(GetPlayer(attackerOwner), owner, amount, severity);
}

// The caller passes the population counted before the boarding. From 80 people down to 55 under
// the same owner books 25; if the world changed hands, all 80 are booked.
void BookBoardingLosses(const World* world, int32_t formerOwner, int32_t attackerOwner, int32_t before) {
    // The troops living there now were never the former owner's people.
    const int32_t after = world->owner == formerOwner ? world->PopulationCount() : 0;
    BookHitLosses(formerOwner, attackerOwner, before - after, 2);
}

namespace {

City* CityAt(World* world, int32_t cityIndex) {
    if (cityIndex < 0 || cityIndex >= PtrListCount(&world->cities)) return nullptr;
    return PtrListGetPtr<City>(&world->cities, cityIndex);
}

void LoseAllComponentsCheck(World* world) {
    if (!world->componentSet || world->componentSet->installed == 0) world->lifeState = LifeHidden;
}

}  // namespace

void WorldCityShieldsAbsorb(World* world, int32_t cityIndex, AttackEvent* attack) {
    ComponentSet* const set = world && attack ? world->componentSet.get() : nullptr;
    if (!set) return;
    HitResult* const hit = &attack->hit;
    // Extras are tried first and protect whichever city is hit, with no check of their side.
    for (size_t e = 0; e < set->extras.size() && HitResultDamage(hit, -1) > 0; ++e) {
        Component* const c = set->extras[e].get();
        if (c && !c->inactive && IsProtection(c)) ComponentType(*c)->AbsorbShot(*c, attack);
    }
    const bool shielded = cityIndex >= 0 && cityIndex < 4 && set->shieldsPerSide[cityIndex] > 0;
    if (HitResultDamage(hit, -1) <= 0 || (set->armor == 0 && !shielded)) return;
    for (int32_t i = 0; i < set->installed && HitResultDamage(hit, -1) > 0;) {
        Component* const c = GetComponent(set, i);
        if (!c || c->inactive) {
            ++i;
            continue;
        }
        // Relies on armour and shields standing ahead of all other components in the set, so the
        // first active one of another kind ends the search.
        if (!IsProtection(c)) break;
        // A shield covers only the city whose index is its mount side; armour covers them all.
        if (IsCategory(c, "Shield") && c->mountSide != cityIndex) {
            ++i;
            continue;
        }
        ComponentType(*c)->AbsorbShot(*c, attack);
        // After a removal the next component sits at the same index, so moving on would skip it.
        if (!AfterDamage(world, i)) ++i;
    }
}

// Returns the damage not spent. Unless exact is set, one call can spend only a share of the set's
// remaining hit points, and a smaller share the more cities are active.
int32_t WorldDamageComponents(World* world, int32_t damage, int32_t exact) {
    if (!world || damage <= 0) return 0;
    ComponentSet* const set = world->componentSet.get();
    if (!set || set->installed == 0) {
        world->lifeState = LifeHidden;
        return damage;
    }
    int32_t cap = damage;
    if (!exact) {
        const int32_t active = WorldActiveCityCount(world);
        const int32_t divisor = active >= 4 ? 8 : active == 3 ? 6 : active == 2 ? 2 : 1;
        // With four active cities and 240 hit points remaining, the cap is 30, so a hit of 50
        // holds back 20.
        cap = std::min(damage, RemainingHitPoints(set, 0) / divisor);
        if (cap <= 0) return damage;
    }
    int32_t left = cap;
    for (int32_t round = 0; round < BiteRounds && left > 0 && set->installed > 0; ++round) {
        const int32_t index = Random(set->installed);
        Component* const c = GetComponent(set, index);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (!type) continue;
        const int32_t bite = Bite(left);
        GovernorComponentHit(world);
        // Only what the component took counts as spent: if a bite of 4 gives back 1, 3 come off.
        left -= bite - type->AbsorbDamage(*c, bite);
        AfterDamage(world, index);
    }
    LoseAllComponentsCheck(world);
    // The part above the cap plus whatever the rounds did not spend: 50 - 30 + 2 gives 22.
    return damage - cap + left;
}

int32_t WorldKillPopulation(World* world, int32_t cityIndex, int32_t n, int32_t attackerOwner, int32_t keepOne) {
    City* const city = world ? CityAt(world, cityIndex) : nullptr;
    if (!city || world->owner == 0 || n <= 0) return 0;
    const int32_t p = city->people;
    int32_t killed = std::min(n, p);
    // Spares one person in the last active city when the attacker has assault troops at the star:
    // 20 against 12 people kills 11 and returns 9. A hit of exactly 12 still kills all.
    if (n > p && keepOne && p > 0 && WorldActiveCityCount(world) == 1 &&
        CountAssaultTroops(attackerOwner, world->GetStarIndex()) > 0)
        killed = p - 1;
    city->people = p - killed;
    // The world's own count falls by the same number, keeping it in step with the city's.
    PersonnelRemoveRoundRobin(&world->population, killed);
    if (attackerOwner != 0) {
        if (!GetPlayer(attackerOwner)) return 0;
        BookHitLosses(world->owner, attackerOwner, killed, 2);
    }
    if (city->people == 0) city->lifeState = LifeHidden;
    return n - killed;
}

// Strips the shields mounted for this city and leaves armour and other cities' shields in place.
void WorldCityFallen(World* world, int32_t cityIndex) {
    ComponentSet* const set = world ? world->componentSet.get() : nullptr;
    if (!set || cityIndex < 0 || cityIndex >= 4 || set->shieldsPerSide[cityIndex] <= 0) return;
    for (int32_t i = 0; i < set->installed;) {
        Component* const c = GetComponent(set, i);
        if (IsCategory(c, "Armor")) {
            ++i;
            continue;
        }
        // Armour and shields come first in the set, so the walk can stop at the first component
        // that is neither.
        if (!IsCategory(c, "Shield")) break;
        if (c->mountSide == cityIndex) RemoveComponent(set, i, 0);
        else ++i;
    }
    LoseAllComponentsCheck(world);
}
