// Ten years of a 150-star, 8-civilization game on the booted engine, its date units run through
// the game update's own date-unit step without drawing: every player's presence list matches a
// recount of its units at every date unit, upkeep never takes cash below 0, each year end ranks
// and samples, and the comparison graphs hold the samples of years 4 and 9. Three years of the
// same game keep the books: each year's income is what the worlds collected, the balance is
// income less upkeep, research labs add to a world's research and a researched ability reaches
// the home world at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "../support/new_game_fixture.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "players/player_save.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "support/headless.h"

namespace {

// The calendar's date step without the random events of later centuries.
void NextDateUnit() {
    CurrentDateRecord& d = CurrentDate;
    ++d.currentDate;
    if (d.currentDate >= d.nextMonthDate) d.nextMonthDate += 5;
    if (d.currentDate >= d.nextYearDate) {
        d.nextYearDate += 60;
        ++d.yearCount;
    }
}

// Star index -> units of the player's lists there.
std::map<int32_t, int32_t> Recount(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (const PtrList* list : {&player->worlds, &player->starships, &player->freighters, &player->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(list, i);
            if (unit && unit->GetStarIndex() >= 0) ++counts[unit->GetStarIndex()];
        }
    return counts;
}

std::map<int32_t, int32_t> Presence(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < PtrListCount(&player->presenceStars); ++i)
        counts[static_cast<int32_t>(PtrListGetAt(&player->presenceStars, i))] =
            i < static_cast<int32_t>(player->presenceCounts.size()) ? player->presenceCounts[static_cast<size_t>(i)]
                                                                    : -1;
    return counts;
}

class UpkeepGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetStarCountChoice(), 3);      // 150 stars
        SetChoiceIndex(GetCivilizationsChoice(), 7);  // eight civilizations
        GalaxySeed = 4242;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
    }
    void TearDown() override {
        testgame::EndStartedGame();
        Shutdown();
    }
};

TEST_F(UpkeepGame, TenYearsKeepPresenceAndCashAndSampleTheGraphsTwice) {
    ASSERT_EQ(GameCivilizations, 8);
    ASSERT_EQ(TargetStarCount, 150);
    int32_t yearEnds = 0;
    for (uint32_t unit = 1; unit <= 600; ++unit) {
        NextDateUnit();
        ClearEventLine();
        PromptState.state = PromptIdle;
        PromptWaiting = 0;
        const bool yearEnd = CurrentDate.currentDate == CurrentDate.yearlyUpdateDate;
        PeriodStart();
        if (yearEnd) ++yearEnds;
        for (int32_t id = 0; id < GetPlayerIdLimit(); ++id) {
            const Player* const player = GetPlayer(id);
            if (!player) continue;
            ASSERT_EQ(Presence(player), Recount(player)) << "player " << id << " at " << CurrentDateText();
            ASSERT_GE(player->cash, 0) << "player " << id << " at " << CurrentDateText();
        }
    }
    EXPECT_EQ(yearEnds, 10);
    EXPECT_EQ(CurrentDate.yearlyUpdateDate, 660u);
    EXPECT_EQ(GraphSampleCount, 2u);
    EXPECT_EQ(GraphFirstSample, 0u);
    // Every civilization still in the game was ranked, paid for and sampled.
    int32_t ranked = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const player = GetPlayer(id);
        if (!player) continue;
        if (player->strengthRank) ++ranked;
        EXPECT_EQ(player->nextYearDate, 660u) << id;
        EXPECT_GT(GraphHistory[3][id - 1][0], 0) << id;
        EXPECT_GT(GraphHistory[3][id - 1][1], 0) << id;
    }
    EXPECT_GE(ranked, 2);
}

TEST_F(UpkeepGame, ThreeYearsOfIncomeBalanceResearchLabsAndAbilities) {
    bool positiveComputer = false, someIncome = false, abilityChecked = false;
    for (uint32_t unit = 1; unit <= 180; ++unit) {
        NextDateUnit();
        ClearEventLine();
        PromptState.state = PromptIdle;
        PromptWaiting = 0;
        const bool yearEnd = CurrentDate.currentDate == CurrentDate.yearlyUpdateDate;
        PeriodStart();
        if (unit == 90 && !abilityChecked) {
            // Mid-game a computer player finishes researching cloning: its home world has it now.
            for (int32_t id = 2; id < GetPlayerIdLimit() && !abilityChecked; ++id) {
                Player* const player = GetPlayer(id);
                if (!player || !player->research || PlayerWorldCount(player) == 0) continue;
                auto* const home = static_cast<World*>(PlayerWorldAt(player, 0));
                ASSERT_EQ(home->unitFlags & 0x1000u, 0u);
                DiscoverTechnology(player->research.get(), "Clon", 0, 0, 0);
                EXPECT_NE(home->unitFlags & 0x1000u, 0u) << id;
                if (home->PopulationCount() < PlanetSizeValue(home->SizeIndex(), home->PlanetType()))
                    EXPECT_EQ(WorldGrowthAmount(home), 3 * WorldGrowthScale) << id;
                abilityChecked = true;
            }
        }
        if (!yearEnd) continue;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
            const Player* const player = GetPlayer(id);
            if (!player) continue;
            int32_t collected = 0;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
                const SpaceObject* const w = PlayerWorldAt(player, i);
                if (IsLiveObject(w) && w->lifeState == LifeNormal) collected += static_cast<const World*>(w)->yearIncome;
            }
            EXPECT_EQ(player->income, collected) << "player " << id << " at " << CurrentDateText();
            EXPECT_EQ(player->balance, std::clamp(player->income - player->expense, -32768, 32767))
                << "player " << id << " at " << CurrentDateText();
            someIncome = someIncome || player->income > 0;
            if (!player->human && player->balance > 0) positiveComputer = true;
        }
    }
    EXPECT_TRUE(abilityChecked);
    EXPECT_TRUE(someIncome);
    EXPECT_TRUE(positiveComputer);

    // The same world researches a tenth more for each research lab.
    Player* const player = GetPlayer(2);
    ASSERT_NE(player, nullptr);
    auto* const home = static_cast<World*>(PlayerWorldAt(player, 0));
    const int32_t raw = WorldResearchOutput(home, 1);
    ASSERT_GT(raw, 0);
    const int32_t without = WorldResearchOutput(home, 0);
    EXPECT_EQ(without, raw - raw * player->turmoil / 4000);
    ASSERT_GE(AddComponentByCode(home->componentSet.get(), "Lab", 0, 0, 0), 0);
    ASSERT_GE(AddComponentByCode(home->componentSet.get(), "Lab", 0, 0, 0), 0);
    const int32_t labs = home->componentSet->research;
    ASSERT_GE(labs, 2);
    EXPECT_EQ(WorldResearchOutput(home, 0), raw + raw * labs / 10 - raw * player->turmoil / 4000);
    EXPECT_GT(WorldResearchOutput(home, 0), without);
}

}  // namespace
