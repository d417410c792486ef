// The computers' wars in a 150-star game of 8 civilizations played by the computer through the
// real frame and update: the computer players are paired off at war, each knowing its enemy's
// home world and holding a fleet, and their yearly planning turns pick enemy worlds as war
// targets and send ships there on Attack or Capture missions, which set out from home.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../bench/long_game.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "galaxy/cities.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/hulls.h"
#include "technology/weapon_set.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

// The first fault of the player's war target, empty when it holds: a target is an enemy's
// world and its mission kind an attack or a capture.
std::string TargetFault(const Player* p) {
    if (p->warTargetSystem == 0) return "";
    const int32_t star = p->warTargetSystem - 1;
    const StarSystem* const system = GetStarSystem(star);
    const int32_t owner = StarSystemOwner(system);
    if (!system || !system->world) return "a target without a world at star " + std::to_string(star);
    if (owner == p->id || owner == 0) return "a target of its own or no one's at star " + std::to_string(star);
    if (p->warMissionKind != MissionAttack && p->warMissionKind != MissionCapture)
        return "a war mission of kind " + std::to_string(p->warMissionKind);
    return "";
}

// Armed to the last place and out of its dock, the captain keeping its fit: a ship ready to go
// to war now rather than after years of refits at a young world's dock.
void Ready(Starship* ship) {
    ComponentSet* const set = ship->componentSet.get();
    if (CountArmament(set, 1) == 0) AddComponentByCode(set, "PaRo", 0, 0, 0);
    while (GetFreeSpace(set) > 0 && AddComponentByCode(set, "LaSc", 0, 0, 0) >= 0) {}
    auto* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(ship->owner), 0));
    if (Spacedock* const dock = home->spacedock; dock && SpacedockHasShip(dock, ship)) SpacedockReleaseShip(dock, 1);
    ship->commander->keepFit = 1;
    ship->commander->ClearServicePlan(ship);
}

TEST(WarTargetsGame, ComputersAtWarSendShipsToTheWorldsTheyTarget) {
    ASSERT_TRUE(longgame::Boot(Tree));
    ASSERT_TRUE(longgame::UseOwnFolder());
    longgame::Start(longgame::Setup{3, 8, 5457});
    std::vector<int32_t> computers;
    for (const int32_t id : longgame::LivePlayers())
        if (id != HumanPlayerId && PlayerWorldCount(GetPlayer(id)) > 0) computers.push_back(id);
    ASSERT_GE(computers.size(), 2u);
    // Pairs of enemies: each side has met the other, is at war and hostile to it, has seen its
    // home world, and has a fleet of six cruisers at home.
    for (size_t i = 0; i + 1 < computers.size(); i += 2) {
        const int32_t pair[2] = {computers[i], computers[i + 1]};
        for (int side = 0; side < 2; ++side) {
            Player* const p = GetPlayer(pair[side]);
            Player* const enemy = GetPlayer(pair[1 - side]);
            auto* const enemyHome = static_cast<World*>(PlayerWorldAt(enemy, 0));
            auto* const home = static_cast<World*>(PlayerWorldAt(p, 0));
            EncounterUnit(p->relations.get(), enemyHome, home);
            SetRelation(p->relations.get(), enemy->id, RelationAtWar);
            SetHostility(p->relations.get(), enemy->id, 1);
            StarSystemDiscover(GetStarSystem(enemyHome->GetStarIndex()), p->id);
            WorldDiscoveredBy(enemyHome, p->id);
            for (int n = 0; n < 6; ++n) {
                Starship* const ship = BuildStarshipOfHull(home, 3, 1);
                ASSERT_NE(ship, nullptr);
                Ready(ship);
            }
        }
    }
    std::string fault;
    std::set<std::pair<int32_t, int32_t>> targets, sent, underway;  // (player, target star)
    std::string why;
    const uint32_t start = GetCurrentDate();
    const bool played = longgame::PlayUntil(
        start + 6 * longgame::DateUnitsPerYear,
        [&](double) {
            for (const int32_t id : computers) {
                const Player* const p = GetPlayer(id);
                if (!p) continue;
                if (fault.empty()) fault = TargetFault(p);
                if (p->warTargetSystem == 0) continue;
                const int32_t star = p->warTargetSystem - 1;
                targets.insert({id, star});
                const MissionTargetEntry* const entry =
                    FindMissionTargetEntry(p->missionTargets.get(), p->warMissionKind, star);
                if (MissionTargetUnitCount(entry) > 0) sent.insert({id, star});
                const int32_t home = PlayerWorldAt(p, 0) ? PlayerWorldAt(p, 0)->GetStarIndex() : -1;
                for (int32_t i = 0; i < MissionTargetUnitCount(entry); ++i)
                    if (const SpaceObject* const ship = MissionTargetUnit(entry, i);
                        ship && ship->GetStarIndex() != home)
                        underway.insert({id, star});
            }
        },
        &why);
    std::printf("%zu war targets chosen, %zu with ships registered on them, %zu with ships under way\n", targets.size(),
                sent.size(), underway.size());
    EXPECT_TRUE(played) << why;
    EXPECT_EQ(fault, "");
    EXPECT_FALSE(sent.empty()) << "no computer sent ships to a war target";
    EXPECT_FALSE(underway.empty()) << "no ship sent left its home system";
    longgame::End();
    longgame::RemoveOwnFolder();
    Shutdown();
}

}  // namespace
