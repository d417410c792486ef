// A player's artifacts: the kinds it holds, in the order found. Research spends its "Upgr"
// artifacts through these; the artifacts popup and the automatic uses build on them.
#pragma once
#include <cstdint>

class Artifact;
struct Button;
class Player;
class SpaceObject;

int32_t UnitArtifactCount(const Player* player);
// None for a position outside the list.
Artifact* UnitArtifactAt(const Player* player, int32_t position);
// 1 + the position of the first artifact with that code; 0 when none is held.
int32_t UnitFindArtifact(const Player* player, const char* code);
// Removes the entry; losing an "Upgr" costs the player's research one advanced-research artifact.
void RemoveUnitArtifact(Player* player, int32_t position);
// Appends an artifact kind to the list (an "Upgr" adds to the research's count).
void AddUnitArtifact(Player* player, int32_t serial);
// How many held artifacts have that code.
int32_t UnitArtifactCountByCode(const Player* player, const char* code);
// Whether the player may receive the kind: never the Dealer; event kinds always; a player
// ability it has or holds never; forced otherwise always; with five or more held, the more of
// the kind it holds the less likely; with fewer, only a kind it lacks.
int32_t WillUseArtifact(const Artifact* kind, int32_t playerId, int32_t force);
// The player receives an artifact: riches are paid at once, research artifacts count, a computer
// spends ability kinds on its units, and the focus unit may use the new one at once.
void ApplyUpgradeArtifact(Player* player, int32_t serial);
void GivePlayerArtifact(Player* player, int32_t index);
// A find: now and then a relic of the player's age, else a drawn common kind the player takes
// and did not find last. Returns its serial, -1 for the Dealer or a missing player.
int32_t GiveRandomArtifact(int32_t playerId);
void RemovePlayerArtifact(Player* player, int32_t position);
// Whether the kind may be used on the target ("Upgr" never).
int32_t ArtifactCanUseOn(const Artifact* kind, const SpaceObject* target);
// 1 when entry i could be used on the target: it is removed, then takes effect.
int32_t UseUnitArtifact(Player* player, SpaceObject* target, int32_t i);
// Uses the first held artifact with the code that accepts the target. When none can, a "!" code
// still costs its first artifact, without effect.
int32_t UseArtifactByCode(Player* player, SpaceObject* target, const char* code);
// Up to maxUses of the player's ability artifacts go to the unit while it holds fewer than limit.
void UseAbilityArtifactsOnUnit(Player* player, SpaceObject* unit, int32_t maxUses, int32_t limit);
// The owner spends one artifact of the code on the unit when its commander asks for what it
// gives; a human only with artifact automation (or autoplay).
void ApplyArtifactEffect(SpaceObject* unit, const char* code);
// The owner's artifacts that would save a hit unit, by what its commander asks for.
void ApplyUnitArtifacts(SpaceObject* unit);

// The artifacts popup's list line i of the human player's artifacts: its name, dark grey unless
// the focus unit is in its normal state and the artifact can be used on it.
void ArtifactListFillEntry(Button* button, int32_t i);
// Shift+click or a right click shows what the artifact does; a click on a live line uses it on
// the focus unit and closes the popup. Always 0.
uint32_t ArtifactListOnEvent(Button* button, uint32_t type);
