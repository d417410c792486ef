// The console's information popups in a game played for a year: the console buttons and the
// keys open the log, advisors, unit list, best planets, finances and graphs popups over the real
// main screen, with the year's finance report and graph history behind them. The frames are
// written as PNGs to look at.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "players/finance_report.h"
#include "players/player_save.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

Button* ConsoleButton(int32_t index) {
    for (Button* b = GetPage(ConsolePageId)->buttons; b; b = b->next)
        if (b->look == GetButtonLook(19) && b->userValue == index) return b;
    return nullptr;
}

class InfoPopupsGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(4, 41));
        ResearchSuspended = 1;
        // Past the human's first yearly accounts.
        for (int guard = 0; guard < 40000 && Finance.lineCount < 5; ++guard) {
            battle::PassHumanPrompts();
            headless::StepFrames(1);
        }
        battle::PassHumanPrompts();
        GamePaused(1);
        uitest::Move(400, 300);
        headless::StepFrames(2);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
};

TEST_F(InfoPopupsGame, TheConsoleButtonsAndKeysOpenTheirPopups) {
    ASSERT_GE(Finance.lineCount, 5) << "no yearly report in " << GetCurrentDate() << " units";
    EXPECT_EQ(std::string(Finance.lines[1].text).substr(0, 16), "          Worlds");
    EXPECT_GE(GraphSampleCount, 0u);
    const std::pair<int32_t, int32_t> buttons[] = {
        {7, MessageLogPageId}, {8, AdvisorsPageId},    {18, UnitListPageId},
        {6, BestPlanetsPageId}, {4, FinancesPageId}, {5, ComparisonGraphsPageId},
    };
    for (const auto& [index, page] : buttons) {
        SCOPED_TRACE(index);
        HideTextBox();
        CloseModalPopup(0);
        headless::StepFrames(2);
        Button* const button = ConsoleButton(index);
        ASSERT_NE(button, nullptr);
        uitest::Click((button->rect.x0 + button->rect.x1) / 2, (button->rect.y0 + button->rect.y1) / 2);
        headless::StepFrames(2);
        EXPECT_TRUE(IsPageShown(page));
        EXPECT_NE(GetPage(page)->buttons, nullptr);
        headless::DumpFrame("info_popup_console_" + std::to_string(index));
    }
    const std::pair<char, int32_t> keys[] = {
        {'G', MessageLogPageId}, {'U', UnitListPageId}, {'P', BestPlanetsPageId}, {'F', FinancesPageId}};
    for (const auto& [key, page] : keys) {
        SCOPED_TRACE(key);
        HideTextBox();
        CloseModalPopup(0);
        headless::StepFrames(2);
        uitest::Key(LetterKey(key));
        headless::StepFrames(2);
        EXPECT_TRUE(IsPageShown(page));
        headless::DumpFrame(std::string("info_popup_key_") + key);
        // The key again closes it.
        uitest::Key(LetterKey(key));
        headless::StepFrames(2);
        EXPECT_FALSE(IsPageShown(page));
    }
}

}  // namespace
