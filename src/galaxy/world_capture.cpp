// Invasion: the troops that took a world hand it, its cities, freighters, gate and dock to their
// owner; a civilization's last world brings the whole civilization with it.
#include <cstring>

#include "combat/mines.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "galaxy/cities.h"
#include "galaxy/freighter.h"
#include "galaxy/jump_points.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "players/espionage.h"
#include "players/diplomacy_tally.h"
#include "players/federation.h"
#include "players/hostility.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/tech_abilities.h"
#include "players/world_builds.h"
#include "technology/component_set.h"
#include "technology/fighters.h"

namespace {

// Items only the old owner's world could carry on with.
constexpr const char* DroppedItems[] = {"Fed", "FuWo", "AmWo", "SiWo"};
// A computer owner's training mix: all 100 percent goes to the last kind, Unskilled, and none to
// the four trained kinds.
constexpr int32_t ComputerTraining[PeopleKinds] = {0, 0, 0, 0, 100};

// Can give null, so each caller tests the city before using it.
City* CityOf(World* world, int32_t i) { return PtrListGetPtr<City>(&world->cities, i); }

// The firing city when it is one of the world's cities still in play, else the first such city.
City* LandingCity(World* world) {
    City* first = nullptr;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i) {
        City* const city = CityOf(world, i);
        if (!city || !IsLiveObject(city)) continue;
        // Matches the city's own index, not its place in the list; a firing city no longer in play
        // was already skipped above.
        if (city->index == world->firingCity) return city;
        if (!first) first = city;
    }
    return first;
}

// The world's population and the cities' people are separate counts, so both are zeroed here;
// clearing one alone would leave cities holding people the world no longer has.
void EmptyWorld(World* world) {
    PersonnelClear(&world->population);
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        if (City* const city = CityOf(world, i)) city->people = 0;
}

// The star keeps its claimed value and changes only its owner. The mines change hands even when
// there is no star object for the index.
void PassStar(int32_t starIndex, int32_t newOwner) {
    if (Star* const star = GetStarObject(starIndex)) StarSetOwner(star, newOwner, star->claimed);
    ChangeMinesOwner(starIndex, newOwner);
}

void PassFreighters(World* world, Player* from, Player* to) {
    // Runs from the end because removing a freighter shortens the list being walked; a forward
    // walk would skip the entry after each one removed.
    for (int32_t i = PtrListCount(&from->freighters) - 1; i >= 0; --i) {
        auto* const freighter = dynamic_cast<Freighter*>(PtrListGetPtr<SpaceObject>(&from->freighters, i));
        if (!freighter || freighter->homeWorld != world) continue;
        PlayerRemoveFreighter(from, freighter);
        PlayerAddFreighter(to, freighter);
        // Presence drops by one for the old owner and rises by one for the new, so the system's
        // totals stay balanced. A freighter outside any system has no presence to move.
        if (StarSystem* const system = GetStarSystem(freighter->GetStarIndex())) {
            StarSystemDecPresence(system, from->id);
            StarSystemIncPresence(system, to->id);
        }
    }
}

// The world's system, cities, controlled stars, freighters, gate and dock go to the new owner.
void PassPossessions(World* world, Player* from, Player* to) {
    const int32_t newOwner = to->id;
    PassStar(world->GetStarIndex(), newOwner);
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        if (City* const city = CityOf(world, i)) city->owner = static_cast<int8_t>(newOwner);
    // This list holds star indices in its slots rather than pointers to objects, hence the cast.
    for (int32_t i = 0; i < PtrListCount(&world->controlledStars); ++i)
        PassStar(static_cast<int32_t>(PtrListGetAt(&world->controlledStars, i)), newOwner);
    PassFreighters(world, from, to);
    if (JumpGate* const gate = world->jumpGate) {
        // Both counts stop at their limits instead of wrapping round: 0 stays 0 and 255 stays 255.
        if (from->jumpGateCount > 0) --from->jumpGateCount;
        if (to->jumpGateCount < UINT8_MAX) ++to->jumpGateCount;
        gate->owner = static_cast<int8_t>(newOwner);
    }
    if (world->spacedock) world->spacedock->owner = static_cast<int8_t>(newOwner);
}

void ClearGovernorTargets(Commander* governor) {
    if (!governor) return;
    for (PtrList& list : governor->targets) PtrListClear(&list);
    ByteArrayClear(&governor->planOperations);
}

void DropOwnersItem(World* world) {
    if (!world->pendingItem) return;
    // Comparing four characters takes in the terminator of "Fed", so only that exact code matches,
    // while "FuWo" also matches any longer code that begins with it.
    for (const char* code : DroppedItems)
        if (std::strncmp(world->pendingItem, code, 4) == 0) {
            world->pendingItem = nullptr;
            world->pendingPlace = Destination{};
            return;
        }
}

}  // namespace

int32_t InvadeWorld(World* world, SpaceObject* unit, Personnel* troops, int32_t merge, int32_t quiet) {
    return unit ? InvadeWorldFor(world, unit->owner, troops, merge, quiet) : 0;
}

// Gives 0 when nothing changes hands: no world, an unknown player, or owner 0. Otherwise 1, even
// when the taker already owns the world. The people are replaced first, then the owner, then the
// possessions.
int32_t InvadeWorldFor(World* world, int32_t newOwner, Personnel* troops, int32_t merge, int32_t quiet) {
    if (!world) return 0;
    const int32_t oldOwner = world->owner;
    Player* const from = GetPlayer(oldOwner);
    Player* const to = GetPlayer(newOwner);
    if (!from || !to) return 0;
    // Comes before the test for owner 0, so a pirate raid leaves the world without people although
    // its owner stays the same.
    EmptyWorld(world);
    // The pirates' troops loot and leave.
    if (newOwner == 0) return 0;
    if (!quiet && newOwner != oldOwner) ++Tally().worldsInvaded;
    if (troops) {
        PersonnelTransferFrom(&world->population, troops, 0);
        // Without a city in play they live on the world only.
        if (City* const city = LandingCity(world)) city->people = world->PopulationCount();
    }
    // The world is still on the loser's list here, so a count of 1 means it is the last.
    // Everything after this point is then left to the federation or conquest call.
    if (!quiet && PlayerWorldCount(from) == 1 && PlayerWorldAt(from, 0) == world) {
        FormFederationOrConquer(to, oldOwner, merge);
        return 1;
    }
    if (from->human && GetCombatMode(world) == 0) SetCombatMode(world, 2);
    // Contacts and targets were gathered under the old command, so they go even when the owner
    // does not change.
    PtrListClear(&world->contacts);
    ComponentSet* const set = world->componentSet.get();
    if (set) {
        PtrListClear(&set->targets);
        set->target = nullptr;
    }
    // Fresh troops on the owner's own world need no transfer; running it would take the world off
    // the player's list and put it back.
    if (newOwner == oldOwner) return 1;

    if (set) RecountFighters(set);
    PlayerRemoveWorld(from, world, 1);
    PlayerAddWorld(to, world);
    if (set) set->owner = newOwner;
    StarSystem* const system = GetStarSystem(world->GetStarIndex());
    if (system) {
        StarSystemDecPresence(system, oldOwner);
        StarSystemIncPresence(system, newOwner);
        if (!StarSystemKnownTo(system, newOwner)) StarSystemDiscover(system, newOwner);
    }
    // Patrols guarding the lost world against the taker look for other work.
    if (from->relations && HasHostilityToward(from->relations.get(), newOwner))
        ReassignPatrols(from, world->GetStarIndex());

    world->servedUnit = nullptr;
    QueueClear(&world->productionQueue);
    world->productionQueue.flags = 0;
    // A running countdown is cut short, 200 becoming 1 for example, while 0 stays 0 so that a
    // settled world does not become a colony again.
    if (world->colonyCountdown > 0) world->colonyCountdown = 1;
    ClearGovernorTargets(world->commander.get());

    PassPossessions(world, from, to);
    DropOwnersItem(world);

    // The world has already left the loser's list, so this asks whether other worlds remain: a
    // loser who had two now counts 1 and the taker gains knowledge.
    if (!merge && !quiet && PlayerWorldCount(from) > 0) DiscoverKnowledge(to, world);
    ApplyTechAbilities(to, world);
    RevealUnitToSpies(world);
    StarSystemExploredBy(system, newOwner, 1);

    // Only a world passing from a human to a computer has its training percentages overwritten; in
    // every other case the governor's settings stand.
    if (from->human && !to->human)
        if (auto* const governor = dynamic_cast<WorldGovernor*>(world->commander.get()))
            for (int32_t k = 0; k < PeopleKinds; ++k) governor->trainingPercent[k] = ComputerTraining[k];
    // No unit hails a world yet, so no hail has to stop.
    return 1;
}
