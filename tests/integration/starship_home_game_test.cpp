// A new game on the booted engine: the human's scout, built over its home world, carries 300
// money aboard; the first date unit's tick unloads it into the treasury and plays "cash". A
// battle's end then turns the scout's experience into combat maneuvers with its news line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/new_game_fixture.h"
#include "../support/queued_news.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/starship_experience.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

bool Playing(SoundBuffer* sound) { return sound && (GetSampleStatus(sound) & SampleStatusPlaying); }

class StarshipHomeGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootTwoCivilizationGame(57));
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        ASSERT_GE(PlayerWorldCount(human), 1);
        ASSERT_GE(PlayerStarshipCount(human), 1);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        ResearchSuspended = 1;              // no research prompt holds the date units
        StarshipUpdateDesignRecord(scout);  // the design record the date units would build
        scout->awaitsConfiguration = 0;     // nor the scout's configuration
    }
    void TearDown() override {
        ResearchSuspended = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    Player* human = nullptr;
    World* home = nullptr;
    Starship* scout = nullptr;
};

TEST_F(StarshipHomeGame, TheScoutUnloadsItsMoneyAtHomeInTheFirstDateUnit) {
    ASSERT_EQ(GetPlanetBeneath(scout), home);
    ASSERT_EQ(GameTime, 0u);
    scout->resourcesAboard = 300;
    const int32_t cash = human->cash;
    ShowPage(MainViewPageId, -1);
    CenterViewOnObject(scout);
    // Frame by frame up to the first date unit's work.
    for (int i = 0; i < 10 && scout->resourcesAboard; ++i) headless::StepFrames(1);
    EXPECT_EQ(scout->resourcesAboard, 0);
    EXPECT_EQ(GetCurrentDate(), 0u) << "paid at " << CurrentDateText();
    EXPECT_EQ(human->cash, cash + 300);
    EXPECT_TRUE(Playing(SoundTable[SoundCash]));
    EXPECT_EQ(scout->lastPlanetBeneath, home);
    EXPECT_EQ(scout->navigator->turnLimit, 15);
    headless::StepFrames(1);
    headless::DumpFrame("starship_home_cash");

    // The next date unit over the same world pays nothing more.
    scout->resourcesAboard = 300;
    const int32_t paid = human->cash;
    bool tried = false;
    for (int i = 0; i < 400 && GetCurrentDate() < 2; ++i) {
        HideTextBox();
        if (AttentionKind != 0) {
            // The player passes over every prompt.
            scout->awaitsConfiguration = 0;
            // With the navigation popup open the orders prompt waits for an order: the player
            // tells the scout to hold where it is, and the next continue passes on.
            if (GetModalPopupId() == NavigationPageId) {
                if (!tried) {
                    // A continue without an order keeps the prompt and its popup.
                    tried = true;
                    PlatformInjectKey(KeySpace, true, 0);
                    PlatformInjectKey(KeySpace, false, 0);
                    headless::StepFrames(2);
                    EXPECT_EQ(GetModalPopupId(), NavigationPageId);
                    EXPECT_EQ(AttentionKind, 4);
                }
                Destination here;
                scout->GetPosition(&here.x, &here.y);
                here.star = scout->GetStarIndex();
                SetNavOrder(scout->navigator.get(), NavOrderHoldPosition, here);
            } else {
                CloseModalPopup(0);
            }
            PlatformInjectKey(KeySpace, true, 0);
            PlatformInjectKey(KeySpace, false, 0);
        }
        headless::StepFrames(1);
    }
    ASSERT_GE(GetCurrentDate(), 2u) << "prompt " << int(PromptState.state) << " waiting " << int(PromptWaiting)
                                    << " attention " << int(AttentionKind) << " game time " << GameTime;
    EXPECT_EQ(scout->resourcesAboard, 300);
    EXPECT_EQ(human->cash, paid);
    EXPECT_TRUE(tried) << "the orders prompt was shown";
}

TEST_F(StarshipHomeGame, ABattleEndingLiftsTheScoutFromLevelTwoToThree) {
    const int32_t count = ExperienceLevelCount();
    ASSERT_GE(count, 3) << "the built maneuvers make more levels";
    testnews::TakeQueuedTexts();
    const int32_t divisor = StarshipExperienceDivisor(scout);
    scout->experienceLevel = 2;
    scout->combatExperience = static_cast<uint16_t>((3 * divisor * count + 1) / 2);
    scout->hadContacts = 1;
    scout->PeriodicUpdate();
    EXPECT_EQ(scout->experienceLevel, 3);
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string(": ") + scout->GetName() + " gained 2 combat maneuvers through combat experience"),
              std::string::npos)
        << news;
}

}  // namespace
