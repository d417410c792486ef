#include "players/world_routes.h"

#include "galaxy/object_list.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/players.h"

int32_t AddRouteFromNearestWorld(Player* player, World* world, int32_t starIndex) {
    if (!player || starIndex < 0 || starIndex >= GetStarTableCount()) return 0;
    World* nearest = world;
    int32_t best = 99999;
    if (PlayerWorldCount(player) > 1) {
        nearest = nullptr;
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            SpaceObject* const unit = PlayerWorldAt(player, i);
            if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
            const int32_t d = StarDistance(starIndex, unit->GetStarIndex());
            // Ties keep the earlier world.
            if (d < best) {
                best = d;
                nearest = static_cast<World*>(unit);
            }
        }
    }
    if (!nearest || !IsLiveObject(nearest)) return 0;
    if (StarDistance(starIndex, nearest->GetStarIndex()) > player->routeRange) return 0;
    WorldAddStarSystem(nearest, starIndex, nullptr);
    return 1;
}
