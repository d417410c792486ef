// Tutorial tips: queued once per game, shown in the text box with the tips footer, stepped
// through with Esc, F3, F4, Tab and Continue as the booted game's frame delivers them.
#include <gtest/gtest.h>

#include "engine/virtual_keys.h"

#include <cstring>
#include <vector>

#include "engine/input_events.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "shell/game.h"
#include "shell/tips.h"
#include "support/headless.h"
#include "support/ui_harness.h"

namespace {

class TipsTest : public ::testing::Test {
protected:
    // TipsOption is set after GameInit, so tips are on whatever value GameInit leaves there.
    void SetUp() override {
        GameInit();
        TipsOption = 1;
    }
    void TearDown() override { HideTextBox(); }
    // The tip the box shows, told apart by its first body line.
    static int32_t ShownTip() {
        // The result is -1 with no box up, and 0 also when a box is up but no tip text matches it.
        if (!TextBox.shown) return -1;
        for (int32_t tip = 0; tip < TipStateCount; ++tip) {
            char text[3200];
            TipText(text, sizeof text, tip);
            // An empty text is passed over: its first line has length 0, and strncmp over 0
            // characters would match whatever the box shows.
            if (*text && std::strncmp(text, TextBox.body[0], std::strcspn(text, "\n")) == 0) return tip;
        }
        return 0;
    }
};

TEST_F(TipsTest, ATipIsQueuedOnceAndTextsMatchTheirNumbers) {
    QueueTip(19, 0);
    QueueTip(19, 1);
    // The second call adds no entry, although its other argument differs.
    EXPECT_EQ(TipQueue, std::vector<uint8_t>{19});
    EXPECT_EQ(TipStates[19], TipQueued);
    EXPECT_EQ(TipTextCount(), 44);
    char text[3200];
    TipText(text, sizeof text, 19);
    // The 36 characters are the whole sentence, so text after it is not compared.
    EXPECT_EQ(std::strncmp(text, "You've just discovered Assault Pods.", 36), 0);
    // The buffer still holds tip 19's text, so the empty result shows that TipText overwrites it
    // for a number without text.
    TipText(text, sizeof text, 107);
    EXPECT_STREQ(text, "");
}

TEST_F(TipsTest, TipWithoutTextOpensAnEmptyTipBox) {
    QueueTip(8, 0);
    ShowTipsPopup();
    ASSERT_TRUE(TextBox.shown);
    EXPECT_STREQ(TextBox.title, "Tip");
    EXPECT_STREQ(TextBox.footer, "Exit(Esc) Prev(F3) Next(F4) Recall(Tab) Continue(click)");
    EXPECT_EQ(TextBox.bodyLineCount, 0);
    EXPECT_EQ(TipsPopupMode, 1);
    EXPECT_EQ(TipStates[8], TipRead);
}

TEST_F(TipsTest, KeysStepThroughTheQueueAndStopAtItsEnds) {
    for (const int32_t tip : {4, 22, 31}) QueueTip(tip, 0);
    ShowTipsPopup();
    // The tips stand at cursors 0, 1 and 2, and the popup opens at 2. F3 goes to 1, then 0, and
    // stays there; Tab jumps back to the newest.
    EXPECT_EQ(ShownTip(), 31);
    TipsPopupEvent(EventKeyUp, KeyF4);  // already the newest
    EXPECT_EQ(ShownTip(), 31);
    TipsPopupEvent(EventKeyUp, KeyF3);
    TipsPopupEvent(EventKeyUp, KeyF3);
    EXPECT_EQ(ShownTip(), 4);
    TipsPopupEvent(EventKeyUp, KeyF3);  // already the oldest
    EXPECT_EQ(TipCursor, 0);
    TipsPopupEvent(EventKeyDown, KeyTab);  // presses do nothing
    EXPECT_EQ(TipCursor, 0);
    TipsPopupEvent(EventKeyUp, KeyTab);
    EXPECT_EQ(ShownTip(), 31);
    TipsPopupEvent(EventKeyUp, KeyEscape);
    EXPECT_FALSE(TextBox.shown);
    EXPECT_EQ(TipsPopupMode, 0);
    EXPECT_EQ(TipStates[22], TipRead);
}

TEST_F(TipsTest, TheTipsSettingMarksQueuedTipsReadAndSkipsNewOnes) {
    QueueTip(4, 0);
    SetTipsOption(1);
    EXPECT_EQ(TipStates[4], TipRead);
    SetTipsOption(0);
    // Zeroed first, so that a notice started by QueueTip would show up in the check below.
    TipNoticeCountdown = 0;
    QueueTip(5, 1);
    EXPECT_EQ(TipStates[5], TipRead);
    EXPECT_EQ(TipNoticeCountdown, 0);
    ShowTipsPopup();
    EXPECT_FALSE(TextBox.shown);
    EXPECT_EQ(TipCursor, 1);
}

// Through the real frame: the box takes the clicks while it shows a tip.
TEST(TipsInGame, ContinueShowsUnreadTipsNewestToOldestThenCloses) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    for (const int32_t tip : {4, 22, 31}) QueueTip(tip, 0);
    uitest::Key(KeyTab);
    headless::StepFrames(2);
    std::vector<int32_t> shown;
    // The limit of 4 is one more than the tips queued, so a box that stays open ends in a failed
    // check and not an endless loop.
    for (int i = 0; i < 4 && TextBox.shown; ++i) {
        char text[3200];
        TipText(text, sizeof text, TipQueue[static_cast<size_t>(TipCursor)]);
        EXPECT_EQ(std::strncmp(text, TextBox.body[0], 20), 0);
        shown.push_back(TipQueue[static_cast<size_t>(TipCursor)]);
        uitest::Click(400, 300);
        headless::StepFrames(2);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{31, 22, 4}));
    EXPECT_FALSE(TextBox.shown);
    EXPECT_EQ(TipsPopupMode, 0);
    // The clicks went through cursors 2, 1 and 0, and closing put the cursor back on the newest
    // tip.
    EXPECT_EQ(TipCursor, 2);
    Shutdown();
}

}  // namespace
