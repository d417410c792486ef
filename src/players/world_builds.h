// The computer players' planning of what their worlds build, and the measures it shares with the
// missions: how far a star lies from the player's nearest world.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// The smallest star distance from the star to a world of the player, 99999 without worlds; the
// world through nearest when given.
int32_t NearestWorldDistance(const Player* player, int32_t star, SpaceObject** nearest = nullptr);
