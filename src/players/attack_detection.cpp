#include "players/attack_detection.h"

#include "players/players.h"

void DetectAttack(Player*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

const std::vector<uint32_t>* FindAttackNote(const Player* player, int32_t star, int32_t* index) {
    if (index) *index = -1;
    if (!player || star < 0) return nullptr;
    const std::vector<uint8_t>& systems = player->attackNoteSystems;
    for (size_t i = 0; i < systems.size() && i < player->attackNotes.size(); ++i) {
        if (systems[i] != star) continue;
        if (index) *index = static_cast<int32_t>(i);
        return &player->attackNotes[i];
    }
    return nullptr;
}
