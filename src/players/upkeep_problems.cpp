/*
 * Notes a unit's trouble in two parallel lists that must grow together, index for index.
 */
#include "players/upkeep_problems.h"

#include "players/players.h"

void AddUpkeepProblem(Player* player, SpaceObject* unit, int32_t kind) {
    if (!player) return;
    PtrListAppendPtr(&player->upkeepProblemUnits, unit);
    player->upkeepProblemKinds.push_back(static_cast<uint8_t>(kind));
}
