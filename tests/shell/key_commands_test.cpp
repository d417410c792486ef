// The keyboard layer in the booted game, with real key events through the pages: which keys act
// without a game, every release consumed, the speed key's cycle, the quick save, and keys whose
// page is not built leaving the game as it was.
#include <gtest/gtest.h>

#include <SDL.h>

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
        HideTextBox();
        ASSERT_TRUE(headless::UseTempInstallFolder());
        const Rect popup{200, 100, 599, 399};
        menu = std::make_unique<uitest::TestPage>(GameMenuPageId, PageKindPopup, popup);
        load = std::make_unique<uitest::TestPage>(LoadGamePageId, PageKindPopup, popup);
        starMap = std::make_unique<uitest::TestPage>(StarMapPageId, PageKindFull, Rect{0, 0, 799, 543});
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
    void Press(int32_t sdlKey) {
        uitest::Key(sdlKey);
        headless::StepFrames(2);
    }
    void StartGame() { player = std::make_unique<stubs::StubPlayer>(1); }

    std::unique_ptr<uitest::TestPage> menu, load, starMap;
    std::unique_ptr<stubs::StubPlayer> player;
};

TEST_F(KeyCommandsTest, WithoutAGameOnlyTabF9EscAndLAct) {
    ASSERT_FALSE(IsGameInProgress());
    const uint8_t speed = GameSpeed;
    const uint32_t stopped = TimeStopped;
    const uint8_t centre = AutoCenterOnFocus;
    for (const int32_t key : {SDLK_s, SDLK_RETURN, SDLK_j, SDLK_m, SDLK_F5, SDLK_a, SDLK_SPACE, SDLK_F2}) {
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
    Press(SDLK_TAB);
    EXPECT_TRUE(TextBox.shown);
    EXPECT_STREQ(TextBox.title, "Tip");
    Press(SDLK_ESCAPE);  // the tips popup takes it
    EXPECT_FALSE(TextBox.shown);

    const uint32_t pointer = SoftwarePointer;
    Press(SDLK_F9);
    EXPECT_NE(SoftwarePointer, pointer);

    Press(SDLK_ESCAPE);
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    Press(SDLK_ESCAPE);  // with a popup open, Esc closes it
    EXPECT_EQ(GetModalPopupId(), 0);
    Press(SDLK_l);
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
        Press(SDLK_s);
        seen.push_back(GameSpeed);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(KeyCommandsTest, QuickSaveAddsQuickOnce) {
    StartGame();
    Press(SDLK_F5);
    HideTextBox();
    Press(SDLK_F5);
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Quick"});
    EXPECT_TRUE(std::filesystem::exists(SaveGamePath("Quick")));
}

TEST_F(KeyCommandsTest, KeysOfPagesNotBuiltLeaveTheGameAsItWas) {
    StartGame();
    const ShownPagesState before = ShownPages;
    for (const int32_t key : {SDLK_a, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_n, SDLK_p, SDLK_r, SDLK_u, SDLK_v, SDLK_w}) {
        SCOPED_TRACE(key);
        Press(key);
        EXPECT_EQ(ShownPages.popupId, before.popupId);
        EXPECT_EQ(ShownPages.fullCount, before.fullCount);
        EXPECT_EQ(ShownPages.overlayCount, before.overlayCount);
        EXPECT_EQ(ShownPages.baseId, before.baseId);
    }
    // A key whose page exists still acts: M shows the star map, and again the main view.
    Press(SDLK_m);
    EXPECT_TRUE(IsPageShown(StarMapPageId));
    Press(SDLK_m);
    EXPECT_TRUE(IsPageShown(MainViewPageId));
}

}  // namespace
