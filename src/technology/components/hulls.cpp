/*
 * Prices starship hulls and turns a hull order into a crewed starship at a world. Both install
 * methods of HullType end in BuildStarshipOfHull and differ only in whether the ship is free. The
 * price is worked out afresh at each request from the player's present fleet and build queues, so
 * a hull raises it as soon as it is queued. Building places the ship, fits its components and then
 * draws the crew; cash and population are saved just before that last step.
 */
#include "technology/components/hulls.h"

#include <algorithm>
#include <array>

#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_list.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_limbo.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/item_types.h"

namespace {

constexpr const char* HullCodes[HullClassCount] = {"ScSh", "GbSh", "CoSh", "FrSh", "DeSh", "CrSh"};

int32_t QueuedHulls(const Player* player) {
    int32_t n = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const SpaceObject* const unit = PlayerWorldAt(player, i);
        // The kind test has to come before the cast below, which is valid only for worlds.
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        for (const char* code : HullCodes) n += CountQueuedItemsWithCode(world, code);
    }
    return n;
}

int32_t CrewTotal(const Starship* ship) {
    int32_t total = 0;
    for (const int32_t n : ship->crew) total += n;
    return total;
}

}  // namespace

int32_t HullCost(int32_t playerId, int32_t hullClass) {
    const Player* const player = GetPlayer(playerId);
    if (!player) return 0;
    const int32_t n = std::max(PlayerStarshipCount(player) + QueuedHulls(player), 0);
    const int32_t m = std::max(n - 1, 0);
    // Class 2 with n = 3 costs 7 x (100 + 10 x 3 x 2) = 1120; with n at 0 or 1 the product is zero
    // and the base of 7 x 100 = 700 stands.
    return (std::clamp(hullClass, 0, HullClassCount - 1) + 5) * (100 + 10 * n * m);
}

Starship* BuildStarshipOfHull(World* world, int32_t hullClass, int32_t free) {
    if (!world) return nullptr;
    int32_t x = 0, y = 0;
    SpaceObject* const place = FindUnoccupiedObject(world);
    if (place) {
        place->GetPosition(&x, &y);
    } else {
        world->GetPosition(&x, &y);
        x += Random(200) - 100;
        y += Random(200) - 100;
    }
    Player* const player = GetPlayer(world->owner);
    if (!player) return nullptr;
    const char* const name = NextStarshipName(player, player->shipNameList);
    Starship* const ship = StarshipInit(name ? name : "", world->owner, world->GetStarIndex(), x, y, hullClass,
                                        static_cast<uint16_t>(player->iconSet), static_cast<uint8_t>(world->portrait));
    // When the ship's own look-up finds nothing beneath it, the city it appears on is; the crew
    // comes from that city's world.
    if (place && !ship->objectBeneath) ship->objectBeneath = place;
    for (const char* code : {BestGeneratorCode(player), BestDriveCode(player), BestComputerCode(player)})
        AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0);
    const int32_t cash = player->cash;
    const Personnel people = world->population;
    // The loan lets the crew step work with more money than the owner may have; restoring both
    // saved values afterwards undoes the loan together with whatever the step took.
    if (free) player->cash += 2000;
    StarshipRedistributeCrew(ship);
    if (free) {
        player->cash = cash;
        world->population = people;
    }
    if (CrewTotal(ship) == 0) StarshipEnterLimbo(ship);
    return ship;
}

// No player is passed in, so ItemContextArg must hold the player's id before the price is asked
// for.
int32_t HullType::Cost() const { return HullCost(ItemContextArg, hullClass); }

SpaceObject* HullType::InstallOnUnit(SpaceObject* unit) const {
    return unit && (unit->kindFlags & KindWorld) ? BuildStarshipOfHull(static_cast<World*>(unit), hullClass, 0)
                                                 : nullptr;
}

SpaceObject* HullType::InstallOnUnitAt(SpaceObject* unit, int32_t) const {
    return unit && (unit->kindFlags & KindWorld) ? BuildStarshipOfHull(static_cast<World*>(unit), hullClass, 1)
                                                 : nullptr;
}
