#include "players/players.h"

int16_t ComputerSkill = 0;

namespace {
PtrArray gPlayerTable = MakePtrArray(10);
int32_t gPlayerIdLimit = 0;
}  // namespace

Player::Player(int32_t playerId) : id(playerId) {
    PtrArraySetAtGrow(&gPlayerTable, id, this);
    if (id >= gPlayerIdLimit) gPlayerIdLimit = id + 1;
}

Player::~Player() {
    if (PtrArrayGetAt(&gPlayerTable, id) == this) PtrArraySetAtGrow(&gPlayerTable, id, nullptr);
    PtrListFree(&worlds);
    PtrListFree(&starships);
    PtrListFree(&presenceStars);
}

Player* GetPlayer(int32_t id) { return static_cast<Player*>(PtrArrayGetAt(&gPlayerTable, id)); }

int32_t GetPlayerIdLimit() { return gPlayerIdLimit; }

int32_t PlayerStrength(const Player* player) {
    if (!player) return 0;
    return 3 * PtrListCount(&player->worlds) + 2 * PtrListCount(&player->starships) + 5 * (player->age + 1) +
           player->cash / 800 + player->ageDiscoveries;
}

int32_t ComputerSkillTier(int32_t raw) {
    if (raw) return ComputerSkill;
    return ComputerSkill > 2 ? (ComputerSkill + 1) / 2 : ComputerSkill / 2;
}

void SetComputerSkill(int32_t skill) { ComputerSkill = static_cast<int16_t>(skill < 0 ? 0 : (skill > 4 ? 4 : skill)); }
