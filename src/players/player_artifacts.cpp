#include "players/player_artifacts.h"

#include <cstring>
#include <memory>
#include <vector>

#include "command/navigation/navigator.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_manager.h"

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

void GivePlayerArtifact(Player* player, int32_t index) { AddUnitArtifact(player, index); }

namespace {

// Whether the player takes the kind: with few artifacts only one it lacks; with five or more,
// the more of the kind it holds, the less likely.
bool WillTake(const Player* player, const Artifact* kind) {
    const int32_t held = UnitArtifactCount(player);
    if (held < 5) return UnitFindArtifact(player, kind->code) == 0;
    int32_t n = 1;
    for (int32_t i = 0; i < held; ++i)
        if (UnitArtifactAt(player, i) == kind) ++n;
    return n < 2 || RandomPercent() < 100 / n;
}

}  // namespace

int32_t GiveRandomArtifact(int32_t playerId) {
    Player* const player = playerId == 0 ? nullptr : GetPlayer(playerId);
    if (!player) return -1;
    int32_t serial = -1;
    if (RelicCount(player->age) > 0 && Random(5) == 0) serial = TakeRelic(player->age, 1);
    if (!GetArtifact(serial)) {
        const Artifact* const last = UnitArtifactAt(player, UnitArtifactCount(player) - 1);
        // The group weighs something whenever kinds exist, so the draw ends.
        for (;;) {
            serial = PickArtifactFromGroup(0);
            const Artifact* const kind = GetArtifact(serial);
            if (!kind) return -1;
            if (kind != last && WillTake(player, kind)) break;
        }
    }
    AddUnitArtifact(player, serial);
    return serial;
}

void RemovePlayerArtifact(Player* player, int32_t position) { RemoveUnitArtifact(player, position); }

namespace {

bool Is(const Artifact* kind, const char* code) { return kind && std::strcmp(kind->code, code) == 0; }

// Every component that runs on charge is filled; a ship so charged may move on again.
void Recharge(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    const auto fill = [](Component& c) {
        if (const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr; type && type->ChargeNeeded())
            c.charge = type->ChargeNeeded();
    };
    for (int32_t i = 0; i < set->installed; ++i) fill(set->components[static_cast<size_t>(i)]);
    for (const auto& extra : set->extras) fill(*extra);
    if (unit->kindFlags & KindStarship) {
        ResetStrandedCache(unit);
        IsOwnerStranded(unit);
    }
}

void Apply(const Artifact* kind, SpaceObject* target) {
    if (Is(kind, "Rech")) Recharge(target);
    if (Is(kind, "Expe"))
        if (Starship* const ship = AsStarship(target)) StarshipResetCombatExperience(ship);
}

}  // namespace

int32_t ArtifactCanUseOn(const Artifact* kind, const SpaceObject* target) {
    if (!kind || !target) return 0;
    if (Is(kind, "Rech")) return IsStateNormal(target) && target->componentSet && target->componentSet->installed > 0;
    if (Is(kind, "Expe")) {
        // Only a starship in normal state short of full experience.
        if (target->kindFlags != KindStarship || target->lifeState != LifeNormal) return 0;
        return StarshipExperiencePercent(const_cast<Starship*>(static_cast<const Starship*>(target))) < 100;
    }
    return 0;
}

int32_t UseUnitArtifact(Player* player, SpaceObject* target, int32_t i) {
    const Artifact* const kind = UnitArtifactAt(player, i);
    if (!kind || !ArtifactCanUseOn(kind, target)) return 0;
    RemoveUnitArtifact(player, i);
    Apply(kind, target);
    return 1;
}

int32_t UseArtifactByCode(Player* player, SpaceObject* target, const char* code) {
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i)
        if (Is(UnitArtifactAt(player, i), code) && ArtifactCanUseOn(UnitArtifactAt(player, i), target))
            return UseUnitArtifact(player, target, i);
    if (code && code[0] == '!')
        if (const int32_t at = UnitFindArtifact(player, code)) RemoveUnitArtifact(player, at - 1);
    return 0;
}

void ApplyUnitArtifacts(SpaceObject*) {}

void ArtifactListFillEntry(Button* button, int32_t i) {
    if (!button) return;
    button->userValue = i;
    const Artifact* const kind = UnitArtifactAt(GetHumanPlayer(), i);
    button->labels[0].text = kind ? kind->Name() : "";
    const SpaceObject* const focus = GetFocusUnit();
    const bool usable = kind && IsLiveObject(focus) && IsStateNormal(focus) && ArtifactCanUseOn(kind, focus);
    button->colours[0] = button->colours[1] = usable ? 0 : UiColours[DarkGrey];
}

uint32_t ArtifactListOnEvent(Button* button, uint32_t type) {
    if (!button) return 0;
    Player* const human = GetHumanPlayer();
    const auto i = static_cast<int32_t>(button->userValue);
    const Artifact* const kind = UnitArtifactAt(human, i);
    if (!kind) return 0;
    if (type == EventRightClick || (type == EventLeftClick && IsShiftDown())) {
        ShowHelpText(kind->description());
        return 0;
    }
    if (type != EventLeftClick || IsButtonUnavailable(button)) return 0;
    SpaceObject* const focus = GetFocusUnit();
    if (!IsLiveObject(focus) || !ArtifactCanUseOn(kind, focus)) return 0;
    PlayGameSound(SoundClick);
    UseUnitArtifact(human, focus, i);
    CloseModalPopup(0);
    return 0;
}
