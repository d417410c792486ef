// The computer players' planning of what their worlds build, and the measures it shares with the
// missions: how far a star lies from the player's nearest world.
#pragma once
#include <cstdint>
#include <vector>

class Player;
class SpaceObject;
struct StarRecord;

// The smallest star distance from the star to a world of the player, 99999 without worlds; the
// world through nearest when given.
int32_t NearestWorldDistance(const Player* player, int32_t star, SpaceObject** nearest = nullptr);
// The stars of the player's worlds, in list order, for asking the nearest-world distance of many
// stars without walking the world list for each; the next call reuses the list.
struct WorldStar {
    int32_t star;
    const StarRecord* record;  // none for a star off the table
};
const std::vector<WorldStar>& GatherWorldStars(const Player* player);
// The same distance measured to the gathered stars.
int32_t NearestWorldDistance(const std::vector<WorldStar>& worldStars, int32_t star);
