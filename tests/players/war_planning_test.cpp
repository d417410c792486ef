// The computer players' yearly war choice and attack planning in a started game on the booted
// engine: how often a peaceful player stays out of war, which worlds it may choose, and how many
// ships it sends.
#include <gtest/gtest.h>

#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/war_planning.h"

namespace {

constexpr uint32_t Seed = 54;

class WarGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(4, Seed));
        const std::vector<int32_t> ids = testgame::ComputerPlayers(2);
        ASSERT_EQ(ids.size(), 2u);
        planner = GetPlayer(ids[0]);
        enemy = GetPlayer(ids[1]);
        savedSkill = ComputerSkill;
        SetComputerSkill(0);
        planner->playStyle = 0;
        planner->cash = 5000;  // no eagerness from want of money
        SetHostility(planner->relations.get(), enemy->id, 1);
    }
    void TearDown() override {
        SetComputerSkill(savedSkill);
        testgame::EndStartedGame();
        Shutdown();
    }

    static std::vector<uint32_t> NextDraws() {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(NextRandom());
        return draws;
    }

    Player* planner = nullptr;
    Player* enemy = nullptr;
    int16_t savedSkill = 0;
};

// With no eagerness and play style 0, a player at tier 0 stays out of war when its first
// percent draw is below 55 (which the generator's percent makes 165 of its 256 values), before
// any strengths are drawn for. One seed for every value of the draw's byte.
TEST_F(WarGame, APeacefulPlayerSkipsWarBeforeComparingStrengths) {
    std::vector<uint32_t> seeds(256, UINT32_MAX);
    int32_t found = 0;
    for (uint32_t s = 0; s < 0x10000 && found < 256; ++s) {
        SetRandomSeed(s);
        const uint32_t b = (NextRandom() >> 8) & 255u;
        if (seeds[b] == UINT32_MAX) seeds[b] = s, ++found;
    }
    ASSERT_EQ(found, 256);
    int32_t skipped = 0;
    for (const uint32_t s : seeds) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        const std::vector<uint32_t> after = NextDraws();
        SetRandomSeed(s);
        const bool peace = RandomPercent() < 55;
        const bool onlyThePercent = after == NextDraws();
        EXPECT_EQ(onlyThePercent, peace) << "seed " << s;
        skipped += onlyThePercent;
    }
    EXPECT_EQ(skipped, 165);
}

// A target is a world of an opponent the player has discovered; whenever one is chosen, the
// planner either gives its mission to ships of the player's or drops the target. Capture comes
// only with assault pods known.
TEST_F(WarGame, ChosenTargetsAreDiscoveredEnemyWorldsAndGetShipsOrAreDropped) {
    for (int32_t i = 0; i < PlayerWorldCount(enemy); ++i) {
        auto* const world = static_cast<World*>(PlayerWorldAt(enemy, i));
        world->discoveredMask = static_cast<uint16_t>(world->discoveredMask & ~(1u << planner->id));
    }
    for (uint32_t s = 1; s <= 200; ++s) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        EXPECT_EQ(planner->warTargetSystem, 0) << "an undiscovered world was chosen, seed " << s;
    }
    WorldDiscoveredBy(static_cast<World*>(PlayerWorldAt(enemy, 0)), planner->id);
    const int32_t target = PlayerWorldAt(enemy, 0)->GetStarIndex();
    int32_t chosen = 0;
    for (uint32_t s = 1; s <= 200; ++s) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        if (planner->warTargetSystem == 0) continue;
        ++chosen;
        EXPECT_EQ(planner->warTargetSystem, target + 1);
        EXPECT_EQ(planner->warMissionKind, MissionAttack) << "capture without assault pods";
        int32_t sent = 0;
        for (int32_t i = 0; i < PlayerStarshipCount(planner); ++i) {
            const Commander* const c = PlayerStarshipAt(planner, i)->commander.get();
            sent += c && (c->pendingMission == MissionAttack || c->mission == MissionAttack);
        }
        EXPECT_GT(sent, 0) << "a target kept without ships";
    }
    SUCCEED() << chosen << " targets kept";
}

}  // namespace
