/*
 * Decides whether a player is already settling a planet by looking for a matching live colony ship
 * first, then through the pending order and production queue of each live world, stopping at the
 * first hit.
 */
#include "players/colony_targets.h"

#include <cstring>

#include "galaxy/build_queue.h"
#include "galaxy/colony_ship.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/technology_item.h"

uint32_t ColonyAdviceFlag = 0;

namespace {

// A pending order of four characters beginning "Col" with an object is a colony order.
bool HasColonyOrderFor(const World* world, int32_t planetIndex) {
    const char* const code = world->pendingItem;
    if (!code || std::strlen(code) != 4 || std::strncmp(code, "Col", 3) != 0) return false;
    const SpaceObject* const object = world->pendingPlace.object;
    if (!object) return false;
    const PlanetRecord* const record = GetPlanetRecord(planetIndex);
    // The order holds an object, not a planet index, so the match is made by comparing that
    // pointer with the planet record's object.
    return record && record->object == object;
}

bool QueuesColonyFor(const World* world, int32_t planetIndex) {
    const BuildQueue& queue = world->productionQueue;
    // The second bound keeps the walk inside the array if the count is larger.
    for (int32_t i = 0; i < queue.count && i < BuildQueueSize; ++i) {
        const QueueEntry& entry = queue.entries[i];
        const TechnologyItem* const item = TechnologyItemByIndex(entry.item);
        if (!item || !IsClass(item, "Colony") || entry.target != planetIndex) continue;
        const PlanetRecord* const record = GetPlanetRecord(entry.target);
        // A queued colony whose planet record has no object does not count as taking the planet.
        if (record && record->object) return true;
    }
    return false;
}

}  // namespace

int32_t IsColonyTargetTaken(const Player* player, int32_t planetIndex) {
    if (!player) return 0;
    for (int32_t i = 0; i < PtrListCount(&player->colonyShips); ++i) {
        auto* const unit = reinterpret_cast<SpaceObject*>(PtrListGetAt(&player->colonyShips, i));
        if (IsLiveObject(unit) && static_cast<const ColonyShip*>(unit)->TargetPlanet() == planetIndex) return 1;
    }
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        // The kind bit is tested before the cast below, which checks nothing itself.
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        if (HasColonyOrderFor(world, planetIndex) || QueuesColonyFor(world, planetIndex)) return 1;
    }
    return 0;
}
