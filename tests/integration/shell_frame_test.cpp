// The real game frame, booted from the built installation: what holds game time, where input
// goes while the text box is up, the exit question, and the frame rate falling under load.
#include <gtest/gtest.h>

#include "../support/stub_units.h"
#include "engine/app.h"
#include "engine/input_events.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/sound_table.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t TestPageId = 50;
constexpr int32_t SoundExplode = 46;

bool Playing(SoundBuffer* sound) { return sound && (GetSampleStatus(sound) & SampleStatusPlaying); }

class QuietPlayer : public Player {
public:
    explicit QuietPlayer(int32_t id) : Player(id) { stubs::KeepInGame(this); }
    void PeriodicUpdate() override { ++updates; }
    void InterimStep(uint32_t, uint32_t) override {}
    int updates = 0;
};

// A full page under the text box that records what reaches it; with a load it keeps the frame
// busy for that long (on the virtual clock) each time it is updated.
class BusyPage : public uitest::TestPage {
public:
    BusyPage() : TestPage(TestPageId, PageKindFull, Rect{0, 0, 799, 543}) {}
    uint32_t Update() override {
        if (loadMs) PlatformAdvanceVirtualTime(loadMs);
        return 0;
    }
    uint32_t loadMs = 0;
};

class ShellFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        page = std::make_unique<BusyPage>();
        ShowPage(TestPageId, -1);
        headless::StepFrames(1);
    }
    void TearDown() override {
        page.reset();
        Shutdown();
    }
    void Click(int x, int y) { uitest::Click(x, y); }
    void KeyRelease(uint32_t key) {
        PlatformInjectKey(key, true, 0);
        PlatformInjectKey(key, false, 0);
        headless::StepFrames(2);
    }
    size_t Clicks() const {
        size_t n = 0;
        for (const auto& e : page->events) n += e.type == EventLeftClick;
        return n;
    }

    std::unique_ptr<BusyPage> page;
};

TEST_F(ShellFrameTest, GameTimeIsHeldByTheTextBoxFrontEndAndPause) {
    EXPECT_EQ(ClockPaused, 1u);  // no game
    const uint32_t held = GameTime;
    headless::StepFrames(5);
    EXPECT_EQ(GameTime, held);

    QuietPlayer dealer(0), human(1);
    headless::StepFrames(25);
    EXPECT_EQ(ClockPaused, 0u);
    EXPECT_GT(GameTime, held);
    EXPECT_GE(GetCurrentDate(), 1u);
    EXPECT_GE(human.updates, 1);

    // Becoming held silences the game's sounds, all but the ambient loop.
    PlayGameSound(SoundExplode);
    ASSERT_TRUE(Playing(SoundTable[SoundExplode]));
    ShowTextBox("A message", "Info");
    headless::StepFrames(1);
    EXPECT_FALSE(Playing(SoundTable[SoundExplode]));
    EXPECT_TRUE(Playing(SoundTable[SoundAmbient]));
    const uint32_t atBox = GameTime;
    const uint32_t date = GetCurrentDate();
    headless::StepFrames(30);
    EXPECT_EQ(GameTime, atBox);
    EXPECT_EQ(GetCurrentDate(), date);
    HideTextBox();

    FrontEndOpen = 1;
    headless::StepFrames(2);
    const uint32_t atFrontEnd = GameTime;
    headless::StepFrames(10);
    EXPECT_EQ(GameTime, atFrontEnd);
    FrontEndOpen = 0;

    // The player's own pause holds game time but not the frames.
    GamePaused(1);
    headless::StepFrames(1);
    const uint32_t paused = GameTime;
    const uint32_t frames = FrameCount;
    headless::StepFrames(10);
    EXPECT_EQ(GameTime, paused);
    EXPECT_EQ(FrameCount, frames + 10);
    GamePaused(0);
    headless::StepFrames(2);
    EXPECT_GT(GameTime, paused);
}

TEST_F(ShellFrameTest, TextBoxTakesTheFramesInput) {
    ShowTextBox("Click to go on", "Info");
    // Shift alone does not close it.
    PlatformInjectKey(KeyShift, true, ModifierShift);
    PlatformInjectKey(KeyShift, false, ModifierNone);
    headless::StepFrames(2);
    EXPECT_TRUE(IsTextBoxShown());

    // The click that closes the box never reaches the page beneath.
    Click(400, 300);
    EXPECT_FALSE(IsTextBoxShown());
    EXPECT_EQ(Clicks(), 0u);
    Click(400, 300);
    EXPECT_EQ(Clicks(), 1u);

    // A timed text goes by itself after that many frames.
    ShowTextBox("Saving settings ...", "");
    TextBoxTimeout = 3;
    headless::StepFrames(2);
    EXPECT_TRUE(IsTextBoxShown());
    headless::StepFrames(1);
    EXPECT_FALSE(IsTextBoxShown());
}

TEST_F(ShellFrameTest, ExitQuestionEscCancelsAnythingElseQuits) {
    ConfirmExit();
    EXPECT_STREQ(TextBox.title, "Do you really wish to exit the game?");
    EXPECT_STREQ(TextBox.body[0], "Press the Esc key to cancel");
    KeyRelease(KeyEscape);
    EXPECT_FALSE(IsTextBoxShown());
    EXPECT_EQ(QuitRequested, 0u);

    ConfirmExit();
    Click(100, 100);
    EXPECT_EQ(Clicks(), 0u);
    headless::StepFrames(2);
    EXPECT_TRUE(QuitMessagePosted());
}

TEST_F(ShellFrameTest, FramePeriodFollowsTheLoad) {
    const auto framesInOneSecond = [] {
        const uint32_t before = FrameCount;
        headless::RunFor(1000);
        return FrameCount - before;
    };
    EXPECT_EQ(framesInOneSecond(), 20u);

    page->loadMs = 70;
    headless::StepFrames(20);  // two windows of statistics
    EXPECT_EQ(FramePeriodMs, 70u);
    EXPECT_LE(framesInOneSecond(), 15u);

    // Beyond 80 ms the period stays at 80: 12.5 frames a second.
    page->loadMs = 150;
    headless::StepFrames(20);
    EXPECT_EQ(ClampFramePeriod(FramePeriodMs), 80u);
    page->loadMs = 0;
    headless::StepFrames(20);
    EXPECT_EQ(ClampFramePeriod(FramePeriodMs), 50u);
}

}  // namespace
