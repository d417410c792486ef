/*
 * Pays a world's yearly income and keeps its list of controlled star systems. Adding a system sets
 * the star's owner, the world's list, the system's world and the raid site together;
 * WorldCollectIncome later walks the list and skips a star that has no raid site. Releasing a
 * system works back through the same records. The totals kept on the world and the player are
 * clamped to 16 bits, while cash is not clamped here.
 */
#include "galaxy/world_economy.h"

#include "combat/mines.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/pirate_raids.h"
#include "players/players.h"
#include "shell/calendar.h"

namespace {

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

// Relies on PtrListIndexOf giving 0 for a star that is not in the list.
bool Controls(const World* world, int32_t star) {
    return PtrListIndexOf(&world->controlledStars, static_cast<uintptr_t>(star)) != 0;
}

}  // namespace

void WorldCollectIncome(World* world, int32_t) {
    Player* const player = world ? GetPlayer(world->owner) : nullptr;
    if (!player || world->lifeState != LifeNormal) return;
    int32_t income = 0;
    int32_t v = StarSystemValue(GetStarSystem(world->GetStarIndex()), 0, 1);
    income += v;
    player->cash += v;
    for (int32_t i = 0; i < PtrListCount(&world->controlledStars); ++i) {
        const int32_t star = static_cast<int32_t>(PtrListGetAt(&world->controlledStars, i));
        StarSystem* const system = GetStarSystem(star);
        PirateRaid* const raid = GetPirateRaid(star);
        if (!raid || !system) continue;
        SpaceObject* const pirate = raid->pirate.Get();
        if (pirate || system->attackerMask) {
            // Raided: the money is counted as earned but never arrives.
            v = StarSystemValue(system, 1, 0);
            income += v;
            // When a system has both attackers and a pirate, the loss is booked to the attackers.
            if (system->attackerMask) {
                player->raiderLosses = Clamp16(player->raiderLosses + v);
            } else {
                player->pirateLosses = Clamp16(player->pirateLosses + v);
                if (pirate && !pirate->HasContacts(0)) StarSystemValue(system, 0, 0);
            }
            raid->collectionYear = GetYearCount() + 1;
        } else {
            v = StarSystemValue(system, 0, 0);
            income += v;
            player->cash += v;
        }
    }
    // Both income figures include raided money, but cash does not: an own system worth 100, a free
    // one worth 40 and a raided one worth 30 give an income of 170 and 140 in cash.
    world->yearIncome = Clamp16(income);
    player->income = Clamp16(player->income + income);
    world->lastYearRiches = world->richesAccumulator;
    world->richesAccumulator = 0;
}

void WorldAddStarSystem(World* world, int32_t star, SpaceObject* pirate) {
    StarSystem* const system = GetStarSystem(star);
    // A system with another world in it is that world's: a route there would take its owner, and
    // the system would go on naming the route's world after that world is gone.
    const bool othersWorld = system && system->hasWorld && system->world != world;
    if (!world || !GetStarObject(star) || !system || othersWorld || Controls(world, star)) return;
    if (Star* const s = GetStarObject(star)) StarSetOwner(s, world->owner, 0);
    PtrListAppend(&world->controlledStars, static_cast<uintptr_t>(star));
    SetSystemWorld(system, world);
    world->controlledValue = Clamp16(world->controlledValue + StarSystemValue(system, 1, 0));
    StarSystemValue(system, 0, 0);
    // Without this raid entry WorldCollectIncome would pass the system over.
    PirateRaidAdd(star, world, 0, pirate);
}

void WorldReleaseStarSystem(World* world, int32_t star, SpaceObject** pirateOut) {
    StarSystem* const system = GetStarSystem(star);
    // The caller must name a star this world controls: the steps below clear its owner and take
    // off its value without looking it up in the list.
    if (!world || !system || !GetStarRecord(star) || system->hasWorld) return;
    Star* const s = GetStarObject(star);
    if (s) StarSetOwner(s, 0, 0);
    SetSystemWorld(system, nullptr);
    PtrListRemoveValue(&world->controlledStars, static_cast<uintptr_t>(star));
    if (!s) return;
    // Floored at 0, since a system may be worth more now than when it was added: 50 less 60 leaves
    // 0.
    const int32_t value = world->controlledValue - StarSystemValue(system, 1, 0);
    world->controlledValue = static_cast<int16_t>(value < 0 ? 0 : value);
    RemoveMinesOfSystem(star);
    PirateRaidRemove(star, pirateOut);
}

int32_t WorldControlledSystemCount(const World* world) { return world ? PtrListCount(&world->controlledStars) : 0; }

Star* WorldStarSystemStar(const World* world, int32_t n) {
    if (!world || n < 0 || n >= PtrListCount(&world->controlledStars)) return nullptr;
    return GetStarObject(static_cast<int32_t>(PtrListGetAt(&world->controlledStars, n)));
}
