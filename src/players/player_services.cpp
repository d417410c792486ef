#include "players/player_services.h"

#include "command/destination.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "players/players.h"

namespace {

// Rows of the built/lost table: 0 worlds, then Cruiser (1) down to Scout (6).
int32_t HullRow(const SpaceObject* ship) {
    if (!ship || !(ship->kindFlags & (KindStarship | KindPirateShip))) return -1;
    const int32_t hull = static_cast<const Starship*>(ship)->hullClass;
    return hull >= 0 && hull < HullClassCount ? HullClassCount - hull : -1;
}

void Count(const Player* player, int32_t row, int32_t lost) {
    if (player && row >= 0 && row < 7 && player->id >= 0 && player->id < MaxPlayerIds)
        ++BuiltLostTable[player->id][row][lost];
}

}  // namespace

void PlayerAddStarship(Player* player, SpaceObject* ship) {
    if (!player || !ship) return;
    ship->owner = static_cast<int8_t>(player->id);
    if (PtrListIndexOf(&player->starships, reinterpret_cast<uintptr_t>(ship)) > 0) return;
    PtrListAppendPtr(&player->starships, ship);
    Count(player, HullRow(ship), 0);
}

void PlayerRemoveStarship(Player* player, SpaceObject* ship) {
    if (!player || !ship) return;
    if (PtrListRemoveValue(&player->starships, reinterpret_cast<uintptr_t>(ship)) < 0) return;
    if (player->focusUnit == ship) player->focusUnit = nullptr;
    if (player->previousFocus == ship) player->previousFocus = nullptr;
    if (player->hook.object == ship) player->hook.object = nullptr;
}

void PlayerAddWorld(Player* player, SpaceObject* world) {
    if (!player || !world) return;
    world->owner = static_cast<int8_t>(player->id);
    if (PtrListIndexOf(&player->worlds, reinterpret_cast<uintptr_t>(world)) > 0) return;
    PtrListAppendPtr(&player->worlds, world);
    Count(player, 0, 0);
}

void PlayerRemoveWorld(Player* player, SpaceObject* world) {
    if (!player || !world) return;
    if (PtrListRemoveValue(&player->worlds, reinterpret_cast<uintptr_t>(world)) < 0) return;
    if (player->focusUnit == world) player->focusUnit = nullptr;
    if (player->previousFocus == world) player->previousFocus = nullptr;
    if (player->hook.object == world) player->hook.object = nullptr;
}

void SetPlayerFocusUnit(Player* player, SpaceObject* unit) {
    if (!player) return;
    if (player->focusUnit != unit) player->previousFocus = player->focusUnit;
    player->focusUnit = unit;
}

void SetHook(Player* player, const Destination& destination) {
    if (player) player->hook = destination;
}
