// A player's artifacts: the kinds it holds, in the order found. Research spends its "Upgr"
// artifacts through these; the artifacts popup and the automatic uses build on them.
#pragma once
#include <cstdint>

class Artifact;
class Player;

int32_t UnitArtifactCount(const Player* player);
// None for a position outside the list.
Artifact* UnitArtifactAt(const Player* player, int32_t position);
// 1 + the position of the first artifact with that code; 0 when none is held.
int32_t UnitFindArtifact(const Player* player, const char* code);
// Removes the entry; losing an "Upgr" costs the player's research one advanced-research artifact.
void RemoveUnitArtifact(Player* player, int32_t position);
// Appends an artifact kind to the list (an "Upgr" adds to the research's count).
void AddUnitArtifact(Player* player, int32_t serial);
