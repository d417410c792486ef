// A new game on the booted engine until its second month: the research prompt holds time at
// "2200.01", Space opens the Research Projects popup, a row and "Research this!" start a project,
// and at the month step the human's project grows by its points while every computer researches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "screens/research_popup.h"
#include "screens/tech_help_popup.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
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

// Starts a seeded four-civilization game on the headless engine for each test and drives its real
// pages with clicks, Space and stepped frames. SetUp resets the game state, fills in the setup
// choices, generates the galaxy and only then populates it and shows the main view. One test
// follows a project from the prompt to its first growth; the other opens the help page on the
// topic that needs the most room. Waiting loops have a fixed number of passes, so a stuck game
// ends in a failed check, not a hang.
class ResearchGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetCivilizationsChoice(), 3);  // four civilizations
        GalaxySeed = 31;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    // gtest runs this even when the ASSERT in SetUp failed. The popup closes and the game ends
    // while the engine is still up; Shutdown comes last.
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }
};

TEST_F(ResearchGame, ThePickedProjectEndsTheResearchHoldAndGrowsAtTheMonthStep) {
    Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_NE(human, nullptr);
    ResearchState* const research = human->research.get();
    ASSERT_NE(research, nullptr);

    // Time holds on the research prompt.
    for (int i = 0; i < 40 && LineText().find("Pick a Research Project") == std::string::npos; ++i)
        headless::StepFrames(1);
    // The loop above also ends after 40 frames without the prompt, so this check is what tells the
    // two endings apart.
    EXPECT_EQ(LineText(), "2200.01: Pick a Research Project");
    headless::StepFrames(40);
    EXPECT_STREQ(CurrentDateText(), "2200.01");

    PressSpace();
    ASSERT_TRUE(IsPageShown(ResearchProjectsPageId));
    headless::DumpFrame("research_projects_popup");

    Page* const popup = GetPage(ResearchProjectsPageId);
    Button* row = nullptr;
    for (Button* b = popup->buttons; b && !row; b = b->next)
        if (b->look == GetButtonLook(16)) row = b;
    ASSERT_NE(row, nullptr);
    // Read before the clicks, because the popup's button list is expected to be empty once it
    // closes and the row is not to be used after that.
    const Technology* const chosen = TechnologyByIndex(static_cast<int32_t>(row->userValue));
    ClickOn(row);
    ClickOn(Labelled(popup, "Research this!"));
    EXPECT_EQ(research->project, chosen);
    EXPECT_FALSE(IsPageShown(ResearchProjectsPageId));
    EXPECT_EQ(popup->buttons, nullptr) << "the closed popup drew itself back";
    EXPECT_EQ(LineText().find("Pick a Research Project"), std::string::npos);

    // Every other prompt of the first date units: the scout's configuration is answered as its
    // popup's "Use this configuration!" would, the rest with Space.
    std::vector<std::string> otherPrompts;
    // -1 means not sampled yet. If the date never reaches 5 with points above 0 inside the loop,
    // pointsAtMonth stays -1 and the check after the loop fails.
    int32_t progressAtMonth = -1, pointsAtMonth = -1;
    for (int i = 0; i < 2000 && GetCurrentDate() < 6; ++i) {
        // Samples once, on the first pass that qualifies, and before any prompt is answered, since
        // an answer could change the project.
        if (GetCurrentDate() >= 5 && progressAtMonth < 0 && research->points > 0) {
            progressAtMonth = research->progress;
            pointsAtMonth = research->points;
        }
        // Answering a prompt uses up a pass without stepping a frame, so the 2000 passes cover
        // prompts and frames together.
        if (AttentionKind != 0) {
            otherPrompts.push_back(LineText());
            for (int32_t s = 0; s < PlayerStarshipCount(human); ++s)
                if (Starship* const ship = AsStarship(PlayerStarshipAt(human, s))) ship->awaitsConfiguration = 0;
            if (IsPageShown(ResearchProjectsPageId)) CloseModalPopup(0);
            playtest::HoldPromptedUnitWhenAsked();
            PressSpace();
            continue;
        }
        headless::StepFrames(1);
    }
    for (const std::string& text : otherPrompts) std::printf("prompt: %s\n", text.c_str());
    EXPECT_GE(GetCurrentDate(), 5u) << "held at " << CurrentDateText();

    // The first month step: the project grew by the human's points; computers research too.
    EXPECT_GT(pointsAtMonth, 0);
    // If the chosen project is still current its live progress is compared, otherwise the sampled
    // one. With 7 points the progress must be exactly 7, so the project has to start from 0 and
    // grow only once.
    EXPECT_EQ(research->project == chosen ? research->progress : progressAtMonth, pointsAtMonth);
    // An id below the limit can be an empty slot; those, and players without research or worlds,
    // are passed over.
    for (int32_t id = 2; id < GetPlayerIdLimit(); ++id) {
        const Player* const player = GetPlayer(id);
        if (!player || !player->research || PlayerWorldCount(player) == 0) continue;
        EXPECT_NE(player->research->project, nullptr) << id;
    }
}

TEST_F(ResearchGame, HelpPopupWithTheLongestDescriptionAndTheMostLinks) {
    const Technology* best = nullptr;
    size_t bestScore = 0;
    for (int32_t i = 0; i < GetTechnologyCount(); ++i) {
        const Technology* const t = TechnologyByIndex(i);
        // The caps allow at most 4 + 3 + 4 = 11 links, worth 1100, so a full set of links can
        // outweigh one more description line.
        const size_t links = std::min<size_t>(t->required.size(), 4) + std::min<size_t>(t->leadsTo.size(), 3) +
                             std::min<size_t>(t->makesObsolete.size(), 4);
        size_t chars = 0;
        for (const std::string& line : t->descriptionLines) chars += line.size();
        // Ten lines, 2 links and 300 characters score 10000 + 200 + 300 = 10500. On a tie the
        // lower index stays, as only a higher score replaces it.
        const size_t score = t->descriptionLines.size() * 1000 + links * 100 + chars;
        if (score > bestScore) bestScore = score, best = t;
    }
    ASSERT_NE(best, nullptr);
    for (int i = 0; i < 40 && !IsPageShown(ResearchProjectsPageId); ++i) {
        // Space is pressed only for attention kind 2; any other state just lets a frame pass.
        if (AttentionKind == 2) PressSpace();
        else headless::StepFrames(1);
    }
    SetTechHelpTopic(best->serial, nullptr, nullptr);
    SetPopupLevel(0);
    ShowPage(TechHelpPageId, -1);
    for (int i = 0; i < 10 && !IsPageShown(TechHelpPageId); ++i) headless::StepFrames(1);
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(TechHelpPageId));
    const Page* const help = GetPage(TechHelpPageId);
    std::printf("help topic %s: %zu description lines\n", best->code, best->descriptionLines.size());
    headless::DumpFrame("tech_help_popup");
    // Everything of the topic stays inside the inner rectangle.
    EXPECT_LE(help->inner.y0 + 20 + 18 * static_cast<int32_t>(best->descriptionLines.size()), help->inner.y1 - 18);
    // Hidden buttons may lie anywhere; the others are checked against the right and bottom edges
    // only.
    for (const Button* b = help->buttons; b; b = b->next) {
        if (b->flags & ButtonHidden) continue;
        EXPECT_LE(b->rect.x1, help->inner.x1) << (b->labels[0].text ? b->labels[0].text : "");
        EXPECT_LE(b->rect.y1, help->inner.y1) << (b->labels[0].text ? b->labels[0].text : "");
    }
}

}  // namespace
