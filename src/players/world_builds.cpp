#include "players/world_builds.h"

#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/players.h"

int32_t NearestWorldDistance(const Player* player, int32_t star, SpaceObject** nearest) {
    int32_t best = 99999;
    if (nearest) *nearest = nullptr;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const world = PlayerWorldAt(player, i);
        if (!world) continue;
        const int32_t d = StarDistance(star, world->GetStarIndex());
        if (d < best) {
            best = d;
            if (nearest) *nearest = world;
        }
    }
    return best;
}
