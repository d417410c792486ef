// Upkeep problems: the units that gave a player trouble since its last upkeep report, each with
// a kind (0 skills lost on a world, 2 a crew left, 3 a component lost or a ship given up).
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

void AddUpkeepProblem(Player* player, SpaceObject* unit, int32_t kind);
