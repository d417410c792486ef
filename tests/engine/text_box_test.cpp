/*
 * Exercises the modal text box through its global state and through the pixels it leaves in a
 * frame in memory. The fixture points FrameBuffer at its own vector and loads two fonts of known
 * cell size, so that box sizes can be worked out by hand. The tests then set text, ask
 * TextBoxLayout for the rectangle, and draw the box or count it down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "engine/vfont.h"
#include "support/test_fonts.h"

namespace {

class TextBoxTest : public ::testing::Test {
protected:
    // FrameBuffer points into this vector's storage, so it must not be resized after SetUp.
    std::vector<uint16_t> frame;
    void SetUp() override {
        // The screen size has to be set first, because ScreenWidth is passed to the font loads
        // below.
        SetScreenHeight(600);
        SetScreenWidth(800);
        frame.assign(800 * 600, 0x1111);
        FrameBuffer = frame.data();
        BuildUiColours();
        SetFontSlot(2, testfonts::LoadPatternFont(10, 10, ScreenWidth));
        SetFontSlot(3, testfonts::LoadPatternFont(8, 12, ScreenWidth));
    }
    // The vector dies with the fixture, so the global pointer must not outlive it.
    void TearDown() override { FrameBuffer = nullptr; }
    uint16_t At(int x, int y) const { return frame[static_cast<size_t>(y) * 800 + x]; }
};

}  // namespace

TEST_F(TextBoxTest, LinesTitleFooterAndHeight) {
    ShowTextBox("a\n\nb\n", "T");
    EXPECT_TRUE(IsTextBoxShown());
    ASSERT_EQ(TextBox.bodyLineCount, 3);
    EXPECT_STREQ(TextBox.body[0], "a");
    EXPECT_STREQ(TextBox.body[1], "");
    EXPECT_STREQ(TextBox.body[2], "b");
    EXPECT_STREQ(TextBox.title, "T");
    EXPECT_STREQ(TextBox.footer, "----Press any Key to Continue----");
    Rect box;
    ASSERT_TRUE(TextBoxLayout(&box));
    EXPECT_EQ(box.y1 - box.y0, 74);  // (3 + 2) x 14 + 4
    // Width: the footer in slot 3 (33 x 8) plus 10.
    EXPECT_EQ(box.x0, 400 - 137);
    EXPECT_EQ(box.x1, 400 + 137);

    // Without title and footer both of their rows go, while the three body lines stay: 3 x 14 + 4
    // = 46.
    SetTextBoxText(nullptr, nullptr);
    ASSERT_TRUE(TextBoxLayout(&box));
    EXPECT_EQ(box.y1 - box.y0, 3 * 14 + 4);

    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "line " + std::to_string(i) + "\n";
    ShowTextBox(thirty.c_str(), nullptr);
    EXPECT_EQ(TextBox.bodyLineCount, 25);
    EXPECT_STREQ(TextBox.body[24], "line 24");
    EXPECT_STREQ(TextBox.title, "");

    // Over-long title, footer and lines are cut to 127 characters.
    const std::string longText(500, 'q');
    ShowTextBox(longText.c_str(), longText.c_str());
    // ShowTextBox puts in the standard footer, so the over-long one has to go in through
    // SetTextBoxText.
    SetTextBoxText(longText.c_str(), longText.c_str());
    EXPECT_EQ(std::string(TextBox.body[0]).size(), 127u);
    EXPECT_EQ(std::string(TextBox.title).size(), 127u);
    EXPECT_EQ(std::string(TextBox.footer).size(), 127u);

    HideTextBox();
    EXPECT_FALSE(IsTextBoxShown());
}

// A box exactly as wide as the screen is already refused: 79 characters of the 10-pixel font make
// 800, while 78 make 790 and pass.
TEST_F(TextBoxTest, TooWideForTheScreenDrawsNothing) {
    ShowTextBox(std::string(79, 'm').c_str(), "T");  // 790 + 10 = 800
    Rect box;
    EXPECT_FALSE(TextBoxLayout(&box));
    DrawTextBox();
    for (uint16_t p : frame) ASSERT_EQ(p, 0x1111);

    ShowTextBox(std::string(78, 'm').c_str(), "T");  // 780 + 10 = 790
    EXPECT_TRUE(TextBoxLayout(&box));
}

TEST_F(TextBoxTest, DrawsTheFramedBoxAndItsLines) {
    // Drawing may use a clip view of its own, but the caller's must be current again afterwards.
    ClipView* const before = CurrentClipView;
    ShowTextBox("Hello\nWorld", "Title");
    Rect box;
    ASSERT_TRUE(TextBoxLayout(&box));
    DrawTextBox();
    EXPECT_EQ(CurrentClipView, before);

    // The edges are light at top and left, dark at bottom and right. The samples keep away from
    // the corners, where two edges meet. Both x0 and x1 belong to the box, so the first untouched
    // columns are x0 - 1 and x1 + 1.
    EXPECT_EQ(At(box.x0 + 3, box.y0), UiColours[White]);
    EXPECT_EQ(At(box.x0 + 3, box.y1), UiColours[DarkGrey]);
    EXPECT_EQ(At(box.x0, box.y0 + 5), UiColours[White]);
    EXPECT_EQ(At(box.x1, box.y0 + 5), UiColours[DarkGrey]);
    EXPECT_EQ(At(box.x0 - 1, box.y0 + 5), 0x1111);
    EXPECT_EQ(At(box.x1 + 1, box.y0 + 5), 0x1111);

    // Title in red, body in white, footer in yellow, each band of its own rows.
    auto rowsWith = [&](uint16_t colour) {
        std::vector<int> rows;
        // Leaves out the border, whose white top and left edges would otherwise count as body
        // text.
        for (int y = box.y0 + 1; y < box.y1; ++y)
            for (int x = box.x0 + 1; x < box.x1; ++x)
                if (At(x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const std::vector<int> red = rowsWith(UiColours[Red]);
    const std::vector<int> white = rowsWith(UiColours[White]);
    const std::vector<int> yellow = rowsWith(UiColours[Yellow]);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(white.empty());
    ASSERT_FALSE(yellow.empty());
    // Rows are collected from top to bottom, so comparing the last row of one colour with the
    // first of the next proves that the bands do not overlap.
    EXPECT_LT(red.back(), white.front());
    EXPECT_LT(white.back(), yellow.front());
    EXPECT_LE(yellow.back(), box.y1);
}

TEST_F(TextBoxTest, TimeoutCountsDownInFrames) {
    ShowTextBox("Saving game ...", nullptr);
    SetTextBoxText(nullptr, nullptr);
    TextBoxTimeout = 3;
    EXPECT_EQ(TextBoxCountDown(), 1);
    EXPECT_EQ(TextBoxCountDown(), 1);
    EXPECT_EQ(TextBoxCountDown(), 0);  // reaches 0: closed, not shown for this frame
    EXPECT_FALSE(IsTextBoxShown());
    EXPECT_EQ(TextBoxCountDown(), 0);

    TextBoxTimeout = 0;  // stays until dismissed
    ShowTextBox("Tip", nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(TextBoxCountDown(), 1);
}
