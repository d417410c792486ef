// A new player's first months on the booted game, with clicks and the continue key only: a new
// game from the title screen's game menu, a research project, the scout's configuration, the
// crew advice; at "awaits Mission Selection" the navigation popup offers to explore the system
// the captain suggests, with its distance; choosing it closes the popup and the prompt goes on,
// the scout's dashed course line shows, and later prompts are answered the same way until the
// calendar reaches 2200.06 with the scout away from where it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "screens/message_log.h"
#include "screens/navigation_entries.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "technology/research_state.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using playtest::ClickOn;
using playtest::Labelled;
using playtest::LineText;
using playtest::PressSpace;

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Label(const Button* b, int line = 0) {
    return b && b->labelKind == LabelText && b->labels[line].text ? b->labels[line].text : "";
}

// The first enabled mission entry of the navigation popup that explores a system.
Button* ExploreEntry() {
    for (Button* b = GetPage(NavigationPageId)->buttons; b; b = b->next) {
        const auto* const entry = dynamic_cast<const NavEntry*>(b->handler);
        if (entry && entry->kind == NavEntryMission && !entry->disabled && Label(b).rfind("Explore ", 0) == 0)
            return b;
    }
    return nullptr;
}

// The configuration prompt answered: the first addition offered, then the configuration used.
// The fit as it stands: an item added here would first be built into the scout at the home dock,
// which takes months.
void ConfigureTheShip() {
    PressSpace();
    ASSERT_TRUE(IsPageShown(ConfigurationPageId));
    Page* const page = GetPage(ConfigurationPageId);
    ClickOn(Labelled(page, "Use this configuration!"));
    EXPECT_FALSE(IsPageShown(ConfigurationPageId));
}

int CountFuchsia() {
    return static_cast<int>(std::count(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight, UiColours[Fuchsia]));
}

TEST(FirstMissionWalkthrough, FromANewGameToTheScoutsFirstExplorations) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    uitest::Move(400, 300);
    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 27);  // "New Game..."
    ASSERT_TRUE(IsPageShown(NewGamePageId));
    uitest::Click(403, 490);  // "Start a New Game!"
    ASSERT_TRUE(IsGameInProgress());
    HideTextBox();
    // The pointer rests over the console, away from the view's edges.
    uitest::Move(400, 585);
    Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_NE(human, nullptr);
    Starship* const scout = AsStarship(PlayerStarshipAt(human, 0));
    ASSERT_NE(scout, nullptr);
    const int32_t startX = scout->x, startY = scout->y;

    std::vector<std::string> prompts;
    int explored = 0;
    bool courseSeen = false;
    for (int i = 0; i < 40000 && std::string(CurrentDateText()) < "2200.06"; ++i) {
        if (explored > 0 && !courseSeen && GetModalPopupId() == 0) {
            const int32_t kind = scout->navigator->orderKind;
            if ((kind == NavOrderGoTo || kind == NavOrderCruiseTo || kind == NavOrderThrustTo) &&
                scout->displayState == 3 && CountFuchsia() > 10) {
                courseSeen = true;
                std::printf("picture: %s\n", headless::DumpFrame("walk_course_line").c_str());
            }
        }
        if (AttentionKind == 0) {
            HideTextBox();
            headless::StepFrames(1);
            continue;
        }
        const std::string line = LineText();
        if (prompts.empty() || prompts.back() != line) prompts.push_back(line);
        if (Has(line, "Pick a Research Project")) {
            playtest::PickFirstProject();
            EXPECT_NE(human->research->project, nullptr);
            continue;
        }
        if (Has(line, "awaits Configuration Setup")) {
            ConfigureTheShip();
            continue;
        }
        const bool missionPrompt = Has(line, "awaits Mission Selection");
        if ((missionPrompt || Has(line, "awaits Navigational Order")) && GetPromptObject() == scout) {
            PressSpace();
            ASSERT_TRUE(IsPageShown(NavigationPageId)) << line;
            Button* const explore = ExploreEntry();
            if (missionPrompt && explore) {
                if (explored == 0) {
                    // The captain's suggestion is hooked: that system by name and its distance.
                    const int32_t star = human->hook.star;
                    ASSERT_GE(star, 0);
                    EXPECT_EQ(Label(explore), "Explore " + std::string(StarSystemName(GetStarSystem(star))) + " system");
                    EXPECT_EQ(std::atoi(Label(explore, 2).c_str()), StarDistance(scout->GetStarIndex(), star));
                    EXPECT_GT(std::atoi(Label(explore, 2).c_str()), 0);
                    std::printf("entry: %s, %s parsecs\n", Label(explore).c_str(), Label(explore, 2).c_str());
                    std::printf("picture: %s\n", headless::DumpFrame("walk_mission_selection").c_str());
                }
                ClickOn(explore);
                EXPECT_FALSE(IsPageShown(NavigationPageId));
                EXPECT_EQ(ShownPages.popupIdStack[3], FocusUnitPageId);
                EXPECT_TRUE(scout->commander->pendingMission == MissionExplore ||
                            scout->commander->mission == MissionExplore);
                EXPECT_FALSE(PromptState.ordersWaiting && GetPromptObject() == scout) << "the prompt did not move on";
                ++explored;
                continue;
            }
            // Nothing to explore from here: the ship holds until the captain knows more.
            ClickOn(Labelled(GetPage(NavigationPageId), "Hold Position"));
            if (IsPageShown(NavigationPageId)) CloseModalPopup(0);
            continue;
        }
        if (IsPageShown(ResearchProjectsPageId)) CloseModalPopup(0);
        PressSpace();
    }
    for (const std::string& text : prompts) std::printf("prompt: %s\n", text.c_str());
    std::printf("date %s, scout at (%d, %d) in star %d from (%d, %d)\n", CurrentDateText(), scout->x, scout->y,
                scout->GetStarIndex(), startX, startY);
    std::printf("order %d to star %d (%d, %d), cruise stage %d speed %d mission %d\n", scout->navigator->orderKind,
                scout->navigator->destination.star, scout->navigator->destination.x, scout->navigator->destination.y,
                scout->navigator->cruiseStage, scout->navigator->cruiseSpeed, scout->commander->mission);
    EXPECT_GE(explored, 1);
    EXPECT_TRUE(courseSeen);
    EXPECT_STREQ(CurrentDateText(), "2200.06");
    EXPECT_TRUE(scout->x != startX || scout->y != startY);

    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}

}  // namespace
