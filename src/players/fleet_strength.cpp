/*
 * Turns a player's units into single numbers that can be compared. Two of the sums walk the
 * starship list and pass over ships in limbo or worse and stranded ones; worlds join a sum on
 * request and weigh less than ships of like condition. Nothing is stored, so a result holds for
 * the moment of the call.
 */
#include "players/fleet_strength.h"

#include <algorithm>

#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_set.h"
#include "technology/item_types.h"

int32_t FleetStrength(const Player* player, int32_t withWorlds) {
    if (!player) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const unit = PlayerStarshipAt(player, i);
        Starship* const ship = AsStarship(unit);
        if (!ship || ship->lifeState <= LifeLimbo || IsStranded(ship, ship)) continue;
        const int32_t cond = ship->GetCondition();
        // Both halvings drop the remainder: condition 81 with hull class 5 gives 81 + 2 x 40 =
        // 161, and hull classes 0 and 1 add nothing beyond the condition.
        total += cond + (ship->hullClass / 2) * (cond / 2);
    }
    if (!withWorlds) return total;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!unit || !(unit->kindFlags & KindWorld) || unit->lifeState != LifeNormal) continue;
        const auto* const world = static_cast<const World*>(unit);
        const int32_t cond = world->GetCondition();
        const int32_t t = cond + (world->SizeIndex() / 2) * (cond / 2);
        const ComponentSet* const set = world->componentSet.get();
        // At least half the places must be filled: 5 components of 10 pass, 4 do not. A world
        // worth t = 120 then adds 60 if built, else 30.
        const bool built = set && 2 * GetComponentCount(set) >= WorldComponentPlaces(world->SizeIndex()) &&
                           world->PopulationCount() >= 50;
        total += built ? t / 2 : t / 4;
    }
    return total;
}

int32_t FleetStrengthWithAlly(const Player* player, int32_t withWorlds) {
    if (!player) return 0;
    int32_t total = FleetStrength(player, withWorlds);
    const int32_t ally = player->relations ? GetAllyId(player->relations.get()) : 0;
    // Calls FleetStrength, not itself, so the ally's own ally is not followed.
    if (ally && GetPlayer(ally)) total += FleetStrength(GetPlayer(ally), withWorlds);
    return total;
}

int32_t FleetSizeRating(const Player* player) {
    static constexpr int32_t kHullWeights[] = {10, 12, 14, 16, 18, 20};
    int32_t total = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        Starship* const ship = AsStarship(PlayerStarshipAt(player, i));
        if (!ship || ship->lifeState <= LifeLimbo || IsStranded(ship, ship)) continue;
        // The clamp keeps the index inside the six weights.
        total += kHullWeights[std::clamp<int32_t>(ship->hullClass, 0, 5)];
    }
    return total;
}

int32_t HasVulnerableWorld(const Player* player) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (unit && (unit->kindFlags & KindWorld) && unit->lifeState == LifeNormal &&
            WorldIsVulnerable(static_cast<const World*>(unit)))
            return 1;
    }
    return 0;
}
