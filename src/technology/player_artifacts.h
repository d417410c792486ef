// The artifacts a player holds, as kind serials in the order they arrived, and their use on a
// unit. A kind is used only where its effect accepts the target; kinds whose effects are not in
// the game yet accept none.
#pragma once
#include <cstdint>

class Artifact;
class Player;
class SpaceObject;

int32_t UnitArtifactCount(const Player* player);
// None out of range.
Artifact* UnitArtifactAt(const Player* player, int32_t i);
// 1 + the position of the first artifact with that code, 0 when none.
int32_t UnitFindArtifact(const Player* player, const char* code);
// The player keeps the artifact for later use.
void AddUnitArtifact(Player* player, int32_t serial);
void RemoveUnitArtifact(Player* player, int32_t i);
// Whether the kind's effect accepts the target.
int32_t ArtifactCanUseOn(const Artifact* kind, const SpaceObject* target);
// 1 when entry i could be used on the target: it is removed, then takes effect.
int32_t UseUnitArtifact(Player* player, SpaceObject* target, int32_t i);
// Uses the first held artifact with the code that accepts the target. When none can, a "!" code
// still costs its first artifact, without effect.
int32_t UseArtifactByCode(Player* player, SpaceObject* target, const char* code);
