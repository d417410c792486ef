#include "players/world_builds.h"

#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/players.h"

namespace {

// The world stars of the last gathering, kept so that gathering allocates nothing once warm.
std::vector<WorldStar> gWorldStars;

}  // namespace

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

const std::vector<WorldStar>& GatherWorldStars(const Player* player) {
    gWorldStars.clear();
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (const SpaceObject* const world = PlayerWorldAt(player, i)) {
            const int32_t star = world->GetStarIndex();
            gWorldStars.push_back({star, GetStarRecord(star)});
        }
    return gWorldStars;
}

int32_t NearestWorldDistance(const std::vector<WorldStar>& worldStars, int32_t star) {
    const StarRecord* const record = GetStarRecord(star);
    int32_t best = 99999;
    for (const WorldStar& world : worldStars) {
        // A star off the table is no distance away, as for StarDistance.
        const int32_t d = record && world.record ? StarDistance(*record, star, *world.record, world.star) : 0;
        if (d < best) best = d;
    }
    return best;
}
