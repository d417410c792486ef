#include "players/player_artifacts.h"

#include <cstring>
#include <memory>
#include <vector>

#include "players/players.h"
#include "technology/artifacts.h"
#include "technology/research.h"

int32_t UnitArtifactCount(const Player* player) {
    return player && player->artifacts ? static_cast<int32_t>(player->artifacts->size()) : 0;
}

Artifact* UnitArtifactAt(const Player* player, int32_t position) {
    if (position < 0 || position >= UnitArtifactCount(player)) return nullptr;
    return GetArtifact((*player->artifacts)[static_cast<size_t>(position)]);
}

int32_t UnitFindArtifact(const Player* player, const char* code) {
    if (!code) return 0;
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i) {
        const Artifact* const kind = UnitArtifactAt(player, i);
        if (kind && std::strcmp(kind->code, code) == 0) return i + 1;
    }
    return 0;
}

void RemoveUnitArtifact(Player* player, int32_t position) {
    if (position < 0 || position >= UnitArtifactCount(player)) return;
    const Artifact* const kind = UnitArtifactAt(player, position);
    player->artifacts->erase(player->artifacts->begin() + position);
    if (kind && std::strcmp(kind->code, "Upgr") == 0) OnResearchArtifactLost(player->research.get());
}

void AddUnitArtifact(Player* player, int32_t serial) {
    if (!player || serial < 0 || !GetArtifact(serial)) return;
    if (!player->artifacts) player->artifacts = std::make_unique<std::vector<uint8_t>>();
    player->artifacts->push_back(static_cast<uint8_t>(serial));
    if (std::strcmp(GetArtifact(serial)->code, "Upgr") == 0) OnResearchArtifactGained(player->research.get());
}
