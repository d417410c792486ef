// The keyboard layer in the booted game, with real key events through the pages: which keys act
// without a game, every release consumed, the speed key's cycle, the quick save, and keys whose
// page is not built leaving the game as it was.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/virtual_keys.h"

#include <filesystem>
#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "players/players.h"
#include "screens/status_area.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "support/headless.h"
#include "support/stub_units.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        ASSERT_TRUE(headless::UseTempInstallFolder());
        const Rect popup{200, 100, 599, 399};
        menu = std::make_unique<uitest::TestPage>(GameMenuPageId, PageKindPopup, popup);
        load = std::make_unique<uitest::TestPage>(LoadGamePageId, PageKindPopup, popup);
        starMap = std::make_unique<uitest::TestPage>(StarMapPageId, PageKindFull, Rect{0, 0, 799, 543});
        // The stand-ins replace the game's own pages, which says so in the text box.
        HideTextBox();
        uitest::Move(400, 300);
    }
    void TearDown() override {
        headless::RemoveTempInstallFolder();
        menu.reset();
        load.reset();
        starMap.reset();
        player.reset();
        Shutdown();
    }
    void Press(uint32_t key) {
        uitest::Key(key);
        headless::StepFrames(2);
    }
    void StartGame() {
        player = std::make_unique<stubs::StubPlayer>(1);
        stubs::KeepInGame(player.get());
    }

    std::unique_ptr<uitest::TestPage> menu, load, starMap;
    std::unique_ptr<stubs::StubPlayer> player;
};

TEST_F(KeyCommandsTest, WithoutAGameOnlyTabF9EscAndLAct) {
    ASSERT_FALSE(IsGameInProgress());
    const uint8_t speed = GameSpeed;
    const uint32_t stopped = TimeStopped;
    const uint8_t centre = AutoCenterOnFocus;
    for (const uint32_t key : std::initializer_list<uint32_t>{LetterKey('s'), KeyReturn, LetterKey('j'), LetterKey('m'),
                                                              KeyF5, LetterKey('a'), KeySpace, KeyF2}) {
        SCOPED_TRACE(key);
        Press(key);
        EXPECT_EQ(GameSpeed, speed);
        EXPECT_EQ(TimeStopped, stopped);
        EXPECT_EQ(AutoCenterOnFocus, centre);
        EXPECT_FALSE(IsPageShown(StarMapPageId));
        EXPECT_EQ(GetModalPopupId(), 0);
        EXPECT_FALSE(TextBox.shown);
    }
    EXPECT_FALSE(std::filesystem::exists(SaveGamePath("Quick")));

    QueueTip(4, 0);
    Press(KeyTab);
    EXPECT_TRUE(TextBox.shown);
    EXPECT_STREQ(TextBox.title, "Tip");
    Press(KeyEscape);  // the tips popup takes it
    EXPECT_FALSE(TextBox.shown);

    const uint32_t pointer = SoftwarePointer;
    Press(KeyF9);
    EXPECT_NE(SoftwarePointer, pointer);

    Press(KeyEscape);
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    Press(KeyEscape);  // with a popup open, Esc closes it
    EXPECT_EQ(GetModalPopupId(), 0);
    Press(LetterKey('l'));
    EXPECT_EQ(GetModalPopupId(), LoadGamePageId);
}

TEST_F(KeyCommandsTest, EveryReleaseIsConsumedAndPressesPassOn) {
    LastKeyCode = 'K';  // no command
    EXPECT_EQ(KeyCommand(EventKeyUp), 1u);
    EXPECT_EQ(KeyCommand(EventKeyDown), 0u);
    EXPECT_EQ(KeyCommand(EventLeftClick), 0u);
    StartGame();
    EXPECT_EQ(KeyCommand(EventKeyUp), 1u);
    EXPECT_EQ(KeyCommand(EventKeyDown), 0u);
}

TEST_F(KeyCommandsTest, SpeedCyclesSlowMidFastSlow) {
    StartGame();
    GameSpeed = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Press(LetterKey('s'));
        seen.push_back(GameSpeed);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(KeyCommandsTest, QuickSaveAddsQuickOnce) {
    StartGame();
    Press(KeyF5);
    HideTextBox();
    Press(KeyF5);
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Quick"});
    EXPECT_TRUE(std::filesystem::exists(SaveGamePath("Quick")));
}

TEST_F(KeyCommandsTest, PageKeysOpenTheirPages) {
    StartGame();
    headless::StepFrames(2);
    // D shows the Diplomacy screen in place of the main view.
    Press(LetterKey('d'));
    EXPECT_TRUE(IsPageShown(DiplomacyPageId));
    EXPECT_FALSE(IsPageShown(MainViewPageId));
    // M shows the star map, and again the main view.
    Press(LetterKey('m'));
    EXPECT_TRUE(IsPageShown(StarMapPageId));
    Press(LetterKey('m'));
    EXPECT_TRUE(IsPageShown(MainViewPageId));
    // R opens the Research Projects popup.
    Press(LetterKey('r'));
    EXPECT_EQ(ShownPages.popupId, ResearchProjectsPageId);
}

}  // namespace
