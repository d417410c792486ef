/*
 * Runs the research part of a player's update and answers whether a player is building something
 * of a given sort. Raising the human's prompt happens on each call, while the rest passes a gate
 * that opens once a month. Behind the gate come relations, the research step, artifact use and
 * then the flags, which compare research points with a target for the player's age. The building
 * query decides at the end whether the wish for a research building stands.
 */
#include "players/relations_yearly.h"
#include "players/player_research.h"

#include <cstring>

#include "command/commander.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/event_line_query.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "technology/research.h"
#include "technology/technology.h"

void PlayerResearchUpdate(Player* player, int32_t hostile) {
    if (!player) return;
    ResearchState* const research = player->research.get();
    if (research && player->id == 1 && !research->project && !(EventLineHasMessage() && AttentionKind == 2))
        ResearchPromptPending = 1;
    // updateMark holds the month boundary of the last full update, so further calls in the same
    // month stop here.
    if (!research || PlayerWorldCount(player) == 0 || player->updateMark >= GetMonthBoundary()) return;
    // The human and its ally could federate now: the tip points to the proposal.
    if (player->human && AreTipsOn()) {
        const Relations* const relations = player->relations.get();
        if (const int32_t ally = GetAllyId(relations); ally && CanFormFederation(relations, ally)) QueueTip(20, 1);
    }
    // The system it meant to claim has an owner now.
    if (player->claimSystem && StarSystemOwner(GetStarSystem(player->claimSystem - 1))) player->claimSystem = 0;
    RelationsMonthlyUpdate(player->relations.get());
    const int32_t result = ResearchStep(research);
    // Read after the step, because the step may just have chosen the project.
    const Technology* const chosen = research->project;
    // A computer-run player starting an advanced project spends its research artifacts on it.
    if (result == ResearchChoseProject && IsComputerRun(player) && chosen && chosen->value > 4 &&
        chosen->name.rfind("Adv ", 0) == 0)
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            SpaceObject* const world = PlayerWorldAt(player, i);
            if (world && world->lifeState != LifeBeingDestroyed && !IsPendingDelete(world))
                UseArtifactByCode(player, world, "Rese");
        }
    // The mark is set only on this path, so a player without worlds does not use up its month.
    player->updateMark = GetMonthBoundary();
    // A base cost of 200 with a handicap of 25 gives a target of 250. Below 250 points research is
    // behind. Ahead means more than (250 + 125) * 3 = 1125 points, or (250 + 187) * 3 = 1311 with
    // the research advantage. With opponents in hostile the extra is 0 and the bar drops to 750.
    int32_t target = AgeBaseCost(player->age);
    target += target * player->researchHandicap / 100;
    const int32_t rate = research->points;
    player->decisionBytes[DecisionResearchBehind] = rate < target ? 1 : 0;
    const int32_t extra = hostile ? 0 : player->advantage == AdvantageResearch ? target * 3 / 4 : target / 2;
    player->decisionBytes[DecisionResearchAhead] = rate > (target + extra) * 3 ? 1 : 0;
    static const char* const Labs[2] = {"Lab", "ReCe"};
    // The wish is only withdrawn here, never raised.
    if (WantsResearchBuilding(player) && !PlayerBuildsItemOf(player, Labs, "Research")) WantsResearchBuilding(player) = 0;
}

// Checks three places on each world: the pending item, the build queue, and the install codes its
// commander has planned. The first two are tried before the codes, and one hit on any world ends
// the search.
bool PlayerBuildsItemOf(const Player* player, const char* const codes[2], const char* className) {
    const auto named = [codes](const char* code) {
        return code && (std::strcmp(code, codes[0]) == 0 || std::strcmp(code, codes[1]) == 0);
    };
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!unit || unit->kindLetter != 'w' || unit->lifeState != LifeNormal || !unit->commander) continue;
        const World* const world = static_cast<const World*>(unit);
        if (named(world->pendingItem) || QueueHasItemOfClass(world, className)) return true;
        const PtrList& installs = unit->commander->targets[CommanderInstallCodes];
        for (int32_t k = 0; k < PtrListCount(&installs); ++k)
            if (named(PtrListGetPtr<const char>(&installs, k))) return true;
    }
    return false;
}
