// A new player's walk over the console of a paused game with the Diplomacy screen open: every
// console button, Escape after it, the focus-centre button, and after each step the game still
// runs and the top bar's Game button still opens a game menu that offers to save and load.
#include <gtest/gtest.h>

#include <string>

#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// The middles of the 17 console buttons, left to right (the focus-centre button is apart).
constexpr int ConsoleButtonX[17] = {22, 65, 100, 142, 184, 226, 264, 305, 345, 497, 536, 577, 618, 658, 699, 740, 778};
constexpr int ConsoleButtonY = 564;
constexpr int FocusCentreX = 455, FocusCentreY = 565;

bool Grey(const Button* b) { return b->colours[0] == UiColours[DarkGrey]; }

// The top bar's Game button opens the menu with "Load Game..." and "Save Game..." on offer.
void ExpectGameMenuAnswers(const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(IsGameInProgress());
    EXPECT_FALSE(SavedGameNames.empty());
    // Escape over no popup opened the menu: the button answers as well once it is closed.
    if (GetModalPopupId() == GameMenuPageId) {
        uitest::Key(KeyEscape);
        uitest::Frames(2);
    }
    uitest::Click(720, 6);
    uitest::Frames(2);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    int row = 0;
    for (const Button* b = GetPage(GameMenuPageId)->buttons; b; b = b->next, ++row) {
        const std::string label = b->labels[1].text ? b->labels[1].text : "";
        if (label == "Load Game..." || label == "Save Game...") EXPECT_FALSE(Grey(b)) << label;
    }
    EXPECT_EQ(row, 5);
    uitest::Key(KeyEscape);
    uitest::Frames(2);
    EXPECT_NE(GetModalPopupId(), GameMenuPageId);
}

class ConsoleWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ASSERT_TRUE(headless::UseTempInstallFolder());
        SavedGameNames.clear();
        playtest::StartGameFromTheMenu();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SaveGame("Autosave"));
        uitest::Frames(4);
        uitest::Key(KeyReturn);
        uitest::Frames(2);
        ASSERT_TRUE(GamePaused(-99));
    }
    void TearDown() override {
        headless::RemoveTempInstallFolder();
        ResetForNewGame();
        DeleteAllPlayers();
        Shutdown();
    }
    void OpenDiplomacy() {
        if (IsPageShown(DiplomacyPageId)) return;
        uitest::Key(LetterKey('D'));
        uitest::Frames(2);
        ASSERT_TRUE(IsPageShown(DiplomacyPageId));
    }
};

// The sequence of the game that once went back to the title: the advisors popup, Escape and the
// focus-centre button, over the Diplomacy screen.
TEST_F(ConsoleWalk, AdvisorsEscapeAndFocusCentreOverDiplomacy) {
    OpenDiplomacy();
    for (int round = 0; round < 3; ++round) {
        uitest::Click(ConsoleButtonX[7], ConsoleButtonY);
        uitest::Frames(3);
        ASSERT_EQ(GetModalPopupId(), AdvisorsPageId);
        uitest::Key(KeyEscape);
        uitest::Frames(2);
        uitest::Click(FocusCentreX, FocusCentreY);
        uitest::Frames(3);
        EXPECT_TRUE(IsGameInProgress());
        ExpectGameMenuAnswers("advisors, round " + std::to_string(round));
    }
}

TEST_F(ConsoleWalk, EveryConsoleButtonThenEscapeAndFocusCentre) {
    for (int i = 0; i < 17; ++i) {
        OpenDiplomacy();
        const std::string step = "console button " + std::to_string(i);
        uitest::Click(ConsoleButtonX[i], ConsoleButtonY);
        uitest::Frames(3);
        HideTextBox();
        uitest::Key(KeyEscape);
        uitest::Frames(2);
        uitest::Click(FocusCentreX, FocusCentreY);
        uitest::Frames(3);
        HideTextBox();
        ExpectGameMenuAnswers(step);
        ASSERT_TRUE(GamePaused(-99)) << step;
    }
}

}  // namespace
