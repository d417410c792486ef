/*
 * Resolves an attack that reaches a world. WorldOnAttacked is the centre: the world's own shot
 * goes to its component set, while a landed hit meets the protective extras first and SpreadDamage
 * then spends the rest in small random bites on installed components and people. The bites change
 * the component set, the population and the governor's requestMask, and WorldOnAttacked reads
 * these afterwards to decide whether the world is hidden and whether artifacts apply. lastAttackId
 * ties the world to the attack until WorldClearAttacker resets it.
 */
#include "galaxy/world_combat.h"

#include <algorithm>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/boarding.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "players/attack_detection.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/components/improvements.h"
#include "technology/components/power.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

// Ends SpreadDamage even when bites take nothing; a hit with damage left after this many rounds
// hides the world.
constexpr int32_t HitRounds = 1000;
constexpr int32_t CityDraws = 50;
constexpr int32_t FirstStrikeMission = 6;  // raid; attack and capture follow
constexpr int16_t DeadPlanetType = 0;
constexpr int16_t RadiationHazard = 2;
constexpr uint32_t HitPowerDisturbance = 0x1000;
constexpr uint32_t RequestEvacuation = 0x400;

// False for a null component or one without a type, so WorldShieldsAbsorb can use ComponentType's
// result unchecked once this has passed.
bool IsProtection(const Component* c) {
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    return type && (std::strcmp(type->CategoryName(), "Armor") == 0 || std::strcmp(type->CategoryName(), "Shield") == 0);
}

// A raid, attack or capture mission against the world's system, by a player the owner has met.
void NoticeMissionAttack(World* world, Player* player, const SpaceObject* unit, int32_t attacker) {
    const int32_t star = world->GetStarIndex();
    const StarSystem* const system = GetStarSystem(star);
    if (!unit || attacker == 0 || !GetPlayer(attacker) || !player->relations || !system) return;
    if (GetRelation(player->relations.get(), attacker, 0) == RelationUnknown || system->attackCount == 0) return;
    if (!(unit->kindFlags & KindStarship) || !unit->commander) return;
    const Commander* const captain = unit->commander.get();
    // A captain bound for another star, or on a mission numbered below 6, is not reported as
    // attacking this system.
    if (captain->mission < FirstStrikeMission || captain->destination.star != star) return;
    DetectAttack(player, attacker, captain->mission, star, 0, 0, 0);
}

// The city a bite on the people falls on: up to 50 draws until one with people, else the last.
int32_t PickCity(World* world) {
    const int32_t count = PtrListCount(&world->cities);
    int32_t pick = 0;
    for (int32_t draw = 0; draw < CityDraws; ++draw) {
        pick = count > 1 ? Random(count) : 0;
        const City* const city = PtrListGetPtr<City>(&world->cities, pick);
        if (city && city->people > 0) break;
    }
    return pick;
}

// A bite on the people; returns what it took.
int32_t BiteOnPeople(World* world, int32_t bite, int32_t attacker) {
    if (PtrListCount(&world->cities) == 0) {
        // No city to hold them: the people have nowhere to shelter and all are lost.
        const int32_t lost = world->PopulationCount();
        // The people are counted before this clears them, because BookHitLosses needs the old
        // number. The whole bite counts as used up, however many died.
        PersonnelClear(&world->population);
        BookHitLosses(world->owner, attacker, lost, 2);
        return bite;
    }
    // WorldKillPopulation returns the part not killed, so a bite of 5 with 2 unspent reports 3
    // taken. The 0 for keepOne lets the last inhabitant die.
    return bite - WorldKillPopulation(world, PickCity(world), bite, attacker, 0);
}

// A bite on one component; returns what it took.
int32_t BiteOnComponent(World* world, int32_t index, int32_t bite, int32_t attacker) {
    ComponentSet* const set = world->componentSet.get();
    Component* const c = GetComponent(set, index);
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    // Taking nothing leaves the damage as it was, but still uses up one of SpreadDamage's rounds.
    if (!type) return 0;
    GovernorComponentHit(world);
    const int32_t taken = bite - type->AbsorbDamage(*c, bite);
    BookHitLosses(world->owner, attacker, taken, 1);
    // At least 1, since the percentage below divides by it.
    const int32_t durability = std::max(1, type->Durability());
    if (c->damage >= durability) {
        const int32_t serial = type->serial;
        RemoveComponent(set, index, 0);
        RaiseServiceRequests(world->commander.get(), world, serial);
    } else if ((durability - c->damage) * 100 / durability < 30) {
        // Raised when under 30 percent of the durability is left: at durability 50, damage 36
        // leaves 28 percent and asks for repair, while damage 35 leaves exactly 30 and does not.
        RaiseRepairRequest(world->commander.get(), world, type->serial);
    }
    return taken;
}

void EvacuationCheck(World* world, int32_t before) {
    // The percentage is of the planet's size value, not of the earlier population, and 500 stands
    // for no loss. With a size value of 200, a drop to 49 people gives 24 and raises the request;
    // a drop to 50 gives 25 and does not.
    const int32_t now = world->PopulationCount();
    const int32_t percent =
        now < before ? now * 100 / std::max(1, PlanetSizeValue(world->SizeIndex(), 1)) : 500;
    if (percent < 25 && world->commander) world->commander->requestMask |= RequestEvacuation;
}

// The damage left after the shields, bite by bite on components and people.
void SpreadDamage(World* world, int32_t left, AttackEvent* attack, int32_t attacker) {
    ComponentSet* const set = world->componentSet.get();
    const int32_t peopleBefore = world->PopulationCount();
    // Saved before the loop because a won boarding changes world->owner, and BookBoardingLosses
    // needs the former owner.
    const int32_t formerOwner = world->owner;
    int32_t round = 0;
    for (; round < HitRounds && left > 0 && (set->installed > 0 || world->PopulationCount() > 0); ++round) {
        if (attack->hit.flags & HitBoarding) {
            ResolveBoarding(*attack);
            BookBoardingLosses(world, formerOwner, attacker, peopleBefore);
            left = 0;
        } else {
            const int32_t bite = Random(std::min(left, 5)) + 1;
            const int32_t components = set->installed;
            // The people count as one extra target: with 4 components and anyone alive there are 5
            // draws, 0 to 3 for a component and 4 for the people. With no component left, target 0
            // already means the people.
            const int32_t draws = world->PopulationCount() > 0 ? components + 1 : components;
            const int32_t target = draws > 1 ? Random(draws) : 0;
            const int32_t people = world->PopulationCount();
            left -= target >= components ? BiteOnPeople(world, bite, attacker)
                                         : BiteOnComponent(world, target, bite, attacker);
            if (world->PopulationCount() < people) EvacuationCheck(world, peopleBefore);
        }
    }
    if (round == HitRounds && left > 0) world->lifeState = LifeHidden;
}

}  // namespace

void WorldShieldsAbsorb(World* world, AttackEvent* attack) {
    ComponentSet* const set = world && attack ? world->componentSet.get() : nullptr;
    if (!set) return;
    // Passing -1 reads the damage without changing it. The loop stops once the hit has nothing
    // left, which spares the later extras.
    for (size_t e = 0; e < set->extras.size() && HitResultDamage(&attack->hit, -1) > 0; ++e) {
        Component* const c = set->extras[e].get();
        if (c && !c->inactive && IsProtection(c)) ComponentType(*c)->AbsorbShot(*c, attack);
    }
}

int32_t WorldOnAttacked(World* world, AttackEvent* attack) {
    if (!world || !attack || !world->commander) return 0;
    world->lastAttackId = GetAttackId(attack);
    world->hitEffects = 0;
    if (attack->attacker == world) return world->componentSet && ComponentFire(world->componentSet.get(), attack) ? 1 : 0;
    Commander* const governor = world->commander.get();
    // Compared at the end to see whether this hit changed the governor's requests.
    const uint32_t requestsBefore = governor->requestMask;
    world->hitFlash = 8;
    world->recentHits = static_cast<int16_t>(world->recentHits + 1);
    HitResult* const hit = &attack->hit;
    if (hit->result == HitLanded) {
        Player* const player = GetPlayer(world->owner);
        if (!player) return 0;
        SpaceObject* prompt = GetPromptObject();
        // An object of the world's own owner is not taken for the attacker; the attacker is then
        // 0, which NoticeMissionAttack ignores.
        if (prompt && prompt->owner == world->owner) prompt = nullptr;
        const int32_t attacker = prompt ? prompt->owner : 0;
        NoticeMissionAttack(world, player, prompt, attacker);
        const int32_t damage = HitResultDamage(hit, -1);
        // Uses the damage from before the shields, on top of the 1 added above: a landed hit of 30
        // raises recentHits by 31.
        world->recentHits = static_cast<int16_t>(world->recentHits + damage);
        WorldShieldsAbsorb(world, attack);
        const int32_t left = HitResultDamage(hit, -1);
        // A world with nothing installed skips the bites; the check below hides it, whether or not
        // people are left.
        if (left > 0 && world->componentSet && world->componentSet->installed > 0)
            SpreadDamage(world, left, attack, attacker);
    }
    ComponentSet* const set = world->componentSet.get();
    if (!set || set->installed == 0) {
        world->lifeState = LifeHidden;
    } else if (world->lifeState != LifeHidden) {
        if (hit->flags & HitPowerDisturbance) RecomputePower(set, 1);
        if (world->PopulationCount() > 0 && governor->requestMask != requestsBefore) ApplyUnitArtifacts(world);
    }
    if (hit->result == HitLanded) attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(1));
    return 0;
}

int32_t WorldAbsorbWithShields(World* world, HitResult* hit) {
    ComponentSet* const set = world && hit ? world->componentSet.get() : nullptr;
    if (!set) return 0;
    const int32_t rest = RemainingHitPoints(set, 0);
    const int32_t damage = HitResultDamage(hit, -1);
    // With 40 points left, a hit of 65 is rewritten to 40 and 25 is returned. A hit that fits
    // stays untouched and returns 0.
    if (damage <= rest) return 0;
    HitResultDamage(hit, rest);
    hit->initialDamage = static_cast<int16_t>(std::min<int32_t>(rest, INT16_MAX));
    return damage - rest;
}

void WorldHandleComponentEvent(World* world, AttackEvent* attack, int32_t value) {
    if (world && attack && attack->attacker == world && world->componentSet)
        ComponentShotUpdate(world->componentSet.get(), attack, value);
}

void WorldClearAttacker(World* world, AttackEvent* attack) {
    if (!world) return;
    if (attack && attack->attacker == world) {
        if (world->componentSet) ComponentEndShot(world->componentSet.get(), attack);
    } else {
        if (world->commander) world->commander->OnUnitDestroyed(world);
        const SpaceObject* const from = attack ? attack->attacker : nullptr;
        // A non-null from implies a non-null attack, so the flags can be read here. The planet
        // dies only if the world is already being destroyed and the blow came from another owner's
        // planet killer.
        if (from && from->owner != world->owner && world->lifeState == LifeBeingDestroyed &&
            (attack->hit.flags & HitPlanetKiller)) {
            PlanetRecord& record = world->Record();
            record.planetType = DeadPlanetType;
            record.hazard = RadiationHazard;
            PlanetsChanged = 1;
        }
    }
    world->lastAttackId = 0;
}

int32_t World::OnAttacked(AttackEvent* attack) { return WorldOnAttacked(this, attack); }
int32_t World::AbsorbWithShields(HitResult* hit) { return WorldAbsorbWithShields(this, hit); }
void World::HandleComponentEvent(AttackEvent* attack, int32_t value) { WorldHandleComponentEvent(this, attack, value); }
void World::ClearAttacker(AttackEvent* attack) { WorldClearAttacker(this, attack); }
