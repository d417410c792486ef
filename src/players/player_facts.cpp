/*
 * Keeps a player's special abilities as an ascending byte list and counts the players who share a
 * philosophy. Adding and testing both rely on the sort order, since the test is a binary search.
 */
#include "players/player_facts.h"

#include <algorithm>

#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "players/relations.h"

int32_t HasSpecialAbility(const Player* player, int32_t id) {
    // The range check must come before the cast to a byte, or id 256 would be looked up as 0.
    if (!player || id < 0 || id > 255) return 0;
    return std::binary_search(player->abilities.begin(), player->abilities.end(), static_cast<uint8_t>(id)) ? 1 : 0;
}

void AddSpecialAbility(Player* player, int32_t id) {
    if (!player || id < 0 || id > 255 || HasSpecialAbility(player, id)) return;
    auto& list = player->abilities;
    const auto ability = static_cast<uint8_t>(id);
    list.insert(std::upper_bound(list.begin(), list.end(), ability), ability);
}

int32_t SpecialAbilityCount(const Player* player) {
    return player ? static_cast<int32_t>(player->abilities.size()) : 0;
}

int32_t SpecialAbilityAt(const Player* player, int32_t index) {
    if (index < 0 || index >= SpecialAbilityCount(player)) return -1;
    return player->abilities[static_cast<size_t>(index)];
}

int32_t CountPlayersOfPhilosophy(int32_t philosophy, int32_t playerId) {
    const Player* const self = GetPlayer(playerId);
    // Without a record of its own relations, the given player filters nobody out by relation.
    const Relations* const own = self ? self->relations.get() : nullptr;
    int32_t count = 0;
    // Starting at 1 leaves out slot 0, the Dealer.
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const other = GetPlayer(id);
        if (!other || id == playerId || !other->relations) continue;
        if (own && GetRelation(own, id, 0) == 0) continue;
        if (GetPhilosophy(other->relations.get()) == philosophy) ++count;
    }
    return count;
}

