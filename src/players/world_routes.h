// Freighter routes as a player's worlds take them: a finished route order hands the star system's
// income to whichever of the player's worlds lies nearest it, when within the player's reach.
#pragma once
#include <cstdint>

class Player;
class World;

// 1 when a live world of the player within its route range took the star system.
int32_t AddRouteFromNearestWorld(Player* player, World* world, int32_t starIndex);
