#include "players/unit_decision.h"

#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/missions.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "players/player_services.h"
#include "players/players.h"
#include "shell/game_options.h"
#include "technology/item_types.h"

namespace {

// One per mission id, kept for the run: each mission's choice writes its target here.
Destination gChoices[MissionKindCount + 1];

constexpr int32_t AtOnce = 999999;

struct Offer {
    int32_t mission;
    int32_t areaWeight;
    int32_t score;
};

// Points the hook at the choice and gives the mission unless the player chooses himself; the
// hook stays on the suggestion for him.
void Give(Player* player, SpaceObject* unit, int32_t missionId, bool manual) {
    const Destination& choice = gChoices[missionId];
    const Destination saved = player->hook;
    SetHook(player, choice);
    if (manual) return;
    unit->commander->SetMission(unit, missionId, choice.serial);
    SetHook(player, saved);
}

void DecideUnit(Player* player, SpaceObject* unit, int32_t sendHome);

}  // namespace

// A mission that ends at once hands the unit straight back: it is decided again there and then.
void PlayerDecideUnit(Player* player, SpaceObject* unit, int32_t sendHome) {
    if (!player || !unit || !unit->commander) return;
    DecideUnit(player, unit, sendHome);
}

namespace {

void DecideUnit(Player* player, SpaceObject* unit, int32_t sendHome) {
    Commander* const commander = unit->commander.get();
    if (!player->human) AreaOfConcern(commander, 0);
    if (const Navigator* const navigator = unit->navigator.get();
        navigator && (navigator->speed == 0 || IsStranded(unit, unit)))
        return;
    if (sendHome) {
        if (commander->mission != MissionHome) commander->SetMission(unit, MissionHome, 0);
        return;
    }
    const bool manual = !AutoPlay && player->human && GetCombatMode(unit) != 2;
    if (manual) commander->SetMission(unit, MissionNone, 0);
    if (std::strcmp(unit->GetKindName(), "Ship") != 0) return;
    const bool areaRule = player->human && GetCombatMode(unit) == 2 && AreaOfConcern(commander, -999) != 0;
    // One offer per mission kind at most: built in place, without allocating.
    Offer offers[MissionKindCount];
    size_t offerCount = 0;
    for (int32_t id = 1; id <= GetMissionIdLimit(); ++id) {
        Mission* const mission = GetMission(id);
        if (!mission) continue;
        int32_t areaWeight = 0;
        const int32_t score = mission->ChooseTarget(unit, &gChoices[id], &areaWeight);
        if (score == 0) continue;
        offers[offerCount++] = {id, areaWeight, score};
        if (score == AtOnce) {
            Give(player, unit, id, manual);
            return;
        }
    }
    const bool byArea = areaRule && offerCount != 0;
    int32_t total = 0;
    for (size_t i = 0; i < offerCount; ++i) total += byArea ? offers[i].areaWeight : offers[i].score;
    if (total == 0) return;
    const int32_t r = Random(total);
    const auto weight = [&](size_t i) { return byArea ? offers[i].areaWeight : offers[i].score; };
    int32_t sum = weight(0);
    size_t index = 1;
    while (index < offerCount && sum <= r) sum += weight(index++);
    Give(player, unit, offers[index - 1].mission, manual);
}

}  // namespace
