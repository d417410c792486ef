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

// Lists the unit once under its new owner; false when it was listed already.
bool AddUnit(Player* player, PtrList* list, SpaceObject* unit) {
    unit->owner = static_cast<int8_t>(player->id);
    if (PtrListIndexOf(list, reinterpret_cast<uintptr_t>(unit)) > 0) return false;
    PtrListAppendPtr(list, unit);
    return true;
}

// Takes the unit off the list, and off the focus and the hook that pointed at it.
bool RemoveUnit(Player* player, PtrList* list, SpaceObject* unit) {
    if (PtrListRemoveValue(list, reinterpret_cast<uintptr_t>(unit)) < 0) return false;
    if (player->focusUnit == unit) player->focusUnit = nullptr;
    if (player->previousFocus == unit) player->previousFocus = nullptr;
    if (player->hook.object == unit) player->hook.object = nullptr;
    return true;
}

}  // namespace

void PlayerAddStarship(Player* player, SpaceObject* ship) {
    if (player && ship && AddUnit(player, &player->starships, ship)) {
        Count(player, HullRow(ship), 0);
        PlayerPresenceAdd(player, ship->GetStarIndex());
    }
}

void PlayerRemoveStarship(Player* player, SpaceObject* ship) {
    if (player && ship && RemoveUnit(player, &player->starships, ship))
        PlayerPresenceRemove(player, ship->GetStarIndex());
}

void PlayerAddWorld(Player* player, SpaceObject* world) {
    if (player && world && AddUnit(player, &player->worlds, world)) {
        Count(player, 0, 0);
        PlayerPresenceAdd(player, world->GetStarIndex());
    }
}

void PlayerRemoveWorld(Player* player, SpaceObject* world) {
    if (player && world && RemoveUnit(player, &player->worlds, world))
        PlayerPresenceRemove(player, world->GetStarIndex());
}

void PlayerPresenceAdd(Player* player, int32_t star) {
    if (!player || star < 0) return;
    const int32_t at = PtrListIndexOf(&player->presenceStars, static_cast<uintptr_t>(star)) - 1;
    if (at >= 0 && static_cast<size_t>(at) < player->presenceCounts.size()) {
        if (player->presenceCounts[static_cast<size_t>(at)] < 255) ++player->presenceCounts[static_cast<size_t>(at)];
        return;
    }
    // A list the counts do not match (an old save) starts its counts again.
    player->presenceCounts.resize(static_cast<size_t>(PtrListCount(&player->presenceStars)), 1);
    if (at >= 0) return;
    PtrListAppend(&player->presenceStars, static_cast<uintptr_t>(star));
    player->presenceCounts.push_back(1);
}

void PlayerPresenceRemove(Player* player, int32_t star) {
    if (!player || star < 0) return;
    const int32_t at = PtrListIndexOf(&player->presenceStars, static_cast<uintptr_t>(star)) - 1;
    if (at < 0) return;
    const auto slot = static_cast<size_t>(at);
    if (slot < player->presenceCounts.size() && player->presenceCounts[slot] > 1) {
        --player->presenceCounts[slot];
        return;
    }
    PtrListRemoveAt(&player->presenceStars, at);
    if (slot < player->presenceCounts.size())
        player->presenceCounts.erase(player->presenceCounts.begin() + static_cast<std::ptrdiff_t>(slot));
}

void PlayerPresenceMove(Player* player, int32_t fromStar, int32_t toStar) {
    PlayerPresenceRemove(player, fromStar);
    PlayerPresenceAdd(player, toStar);
}

void SetPlayerFocusUnit(Player* player, SpaceObject* unit) {
    if (!player) return;
    if (player->focusUnit != unit) player->previousFocus = player->focusUnit;
    player->focusUnit = unit;
}

void SetHook(Player* player, const Destination& destination) {
    if (player) player->hook = destination;
}
