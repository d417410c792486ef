/*
 * Keeps a player's artifacts as a byte array of kind serials and spends them on units. A use
 * passes through ArtifactCanUseOn, then removal, then Apply, so a refused target costs nothing on
 * that path.
 */
#include "technology/player_artifacts.h"

#include <cstring>

#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "players/players.h"
#include "technology/artifacts.h"

namespace {

// A null kind matches nothing, so results of UnitArtifactAt can be passed in unchecked.
bool Is(const Artifact* kind, const char* code) { return kind && std::strcmp(kind->code, code) == 0; }

// Must cover each kind that ArtifactCanUseOn accepts; one missing here would be spent without
// effect.
void Apply(const Artifact* kind, SpaceObject* target) {
    if (Is(kind, "Expe"))
        if (Starship* const ship = AsStarship(target)) StarshipResetCombatExperience(ship);
}

}  // namespace

int32_t UnitArtifactCount(const Player* player) { return player ? ByteArrayCount(&player->artifacts) : 0; }

Artifact* UnitArtifactAt(const Player* player, int32_t i) {
    if (i < 0 || i >= UnitArtifactCount(player)) return nullptr;
    // The mask keeps the serial within 0 to 255 even if the byte comes back negative.
    return GetArtifact(ByteArrayGetAt(&player->artifacts, i) & 0xFF);
}

int32_t UnitFindArtifact(const Player* player, const char* code) {
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i)
        if (Is(UnitArtifactAt(player, i), code)) return i + 1;
    return 0;
}

void AddUnitArtifact(Player* player, int32_t serial) {
    if (!player || !GetArtifact(serial)) return;
    // The array is created only when the first artifact arrives.
    if (!player->artifacts.data) ByteArrayInit(&player->artifacts, 24);
    ByteArrayAppend(&player->artifacts, serial);
}

void RemoveUnitArtifact(Player* player, int32_t i) {
    if (i >= 0 && i < UnitArtifactCount(player)) ByteArrayRemoveAt(&player->artifacts, i);
}

int32_t ArtifactCanUseOn(const Artifact* kind, const SpaceObject* target) {
    if (!kind || !target) return 0;
    if (Is(kind, "Expe")) {
        // Only a starship in normal state short of full experience.
        if (target->kindFlags != KindStarship || target->lifeState != LifeNormal) return 0;
        // Full experience is refused, so the artifact is not wasted. The kind check above makes
        // the downcast valid.
        return StarshipExperiencePercent(const_cast<Starship*>(static_cast<const Starship*>(target))) < 100;
    }
    return 0;
}

int32_t UseUnitArtifact(Player* player, SpaceObject* target, int32_t i) {
    const Artifact* const kind = UnitArtifactAt(player, i);
    if (!kind || !ArtifactCanUseOn(kind, target)) return 0;
    // The kind was fetched beforehand, because after the removal position i no longer refers to
    // it.
    RemoveUnitArtifact(player, i);
    Apply(kind, target);
    return 1;
}

int32_t UseArtifactByCode(Player* player, SpaceObject* target, const char* code) {
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i)
        if (Is(UnitArtifactAt(player, i), code) && ArtifactCanUseOn(UnitArtifactAt(player, i), target))
            return UseUnitArtifact(player, target, i);
    // Reached only when no held artifact could be used. The result stays 0 although one is spent.
    if (code && code[0] == '!')
        if (const int32_t at = UnitFindArtifact(player, code)) RemoveUnitArtifact(player, at - 1);
    return 0;
}
