#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/vfont.h"
#include "shell/frame_state.h"
#include "shell/key_commands.h"
#include "support/test_fonts.h"
#include "support/ui_harness.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

namespace {

std::vector<std::string> gResults;
void Record(const char* text) { gResults.push_back(text); }

// A key release through the keyboard layer, as the pages hand it on.
void Type(uint32_t code) {
    LastKeyCode = code;
    EXPECT_EQ(KeyCommand(EventKeyUp), 1u);
}

void TypeAll(const std::vector<uint32_t>& codes) {
    for (uint32_t code : codes) Type(code);
}

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::PrepareDrawing();
        gResults.clear();
    }
};

}  // namespace

TEST_F(TextInputTest, CapitalAtTheStartAndAfterBlanks) {
    BeginTextInput(100, 100, 20, Record, nullptr, 0);
    TypeAll({'N', 'E', 'W', ' ', 'W', 'O', 'R', 'L', 'D', '7'});
    EXPECT_STREQ(TextInput.text, "New World7");
    Type(13);
    EXPECT_EQ(gResults, std::vector<std::string>{"New World7"});
    EXPECT_FALSE(IsTextInputActive());
    EXPECT_EQ(KeyCommand(EventKeyDown), 0u);  // key presses reach the page again
}

TEST_F(TextInputTest, KeypadDigitsCountOnlyInDigitsMode) {
    BeginTextInput(0, 0, 10, Record, nullptr, 1);
    TypeAll({101, 'A', '3', ' ', 96});
    EXPECT_STREQ(TextInput.text, "530");
    EndTextInput(1);
    BeginTextInput(0, 0, 10, Record, nullptr, 0);
    TypeAll({101, 'A'});
    EXPECT_STREQ(TextInput.text, "A");
}

TEST_F(TextInputTest, EditingKeys) {
    BeginTextInput(0, 0, 3, Record, nullptr, 0);
    Type(8);  // backspace on an empty text
    EXPECT_STREQ(TextInput.text, "");
    TypeAll({'A', 'B', 'C', 'D'});  // the fourth letter does not fit
    EXPECT_STREQ(TextInput.text, "Abc");
    Type(46);
    EXPECT_STREQ(TextInput.text, "Ab");
    Type(36);
    EXPECT_STREQ(TextInput.text, "");
    TypeAll({'X', 112, 9, 0x2041});  // F1, Tab and Alt+A add nothing
    EXPECT_STREQ(TextInput.text, "X");
    LastKeyCode = 'Q';
    EXPECT_EQ(KeyCommand(EventKeyDown), 1u);  // swallowed, but only releases type
    EXPECT_EQ(KeyCommand(EventLeftClick), 1u);
    EXPECT_STREQ(TextInput.text, "X");
    EXPECT_EQ(KeyCommand(EventRightClick), 1u);  // a right click cancels
    EXPECT_EQ(gResults, std::vector<std::string>{""});
}

TEST_F(TextInputTest, EnterTrimsEscapeCancelsAndEachInputEndsOnce) {
    BeginTextInput(0, 0, 20, Record, "  Abc  ", 0);
    Type(13);
    BeginTextInput(0, 0, 20, Record, "Kept", 0);
    Type(27);
    EndTextInput(0);  // already ended: no second call
    EXPECT_EQ(gResults, (std::vector<std::string>{"Abc", ""}));

    // An initial text longer than the maximum is dropped.
    BeginTextInput(0, 0, 3, Record, "Long", 0);
    EXPECT_STREQ(TextInput.text, "");
    TypeAll({'Z'});
    EXPECT_STREQ(TextInput.text, "Z");
}

TEST_F(TextInputTest, BoxIsSizedForTheRequestAndKeptOnScreen) {
    BeginTextInput(-5, -5, 10, Record, nullptr, 0);
    SelectFont(2);
    const int32_t w = GlyphWidth;
    EXPECT_EQ(TextInput.rect.x0, 0);
    EXPECT_EQ(TextInput.rect.y0, 0);
    EXPECT_EQ(TextInput.rect.x1, 10 + 11 * w);
    EXPECT_EQ(TextInput.rect.y1, 20);

    BeginTextInput(700, 590, 20, Record, nullptr, 0);
    EXPECT_EQ(TextInput.rect.x1, ScreenWidth - 1);
    EXPECT_EQ(TextInput.rect.x1 - TextInput.rect.x0, 10 + 21 * w);
    EXPECT_EQ(TextInput.rect.y1, ScreenHeight - 1);
    EXPECT_EQ(TextInput.rect.y0, ScreenHeight - 21);

    // Sized for 100 characters of a wider font: more than the screen holds; only 62 are taken.
    SetFontSlot(2, testfonts::LoadPatternFont(8, 10, ScreenWidth));
    BeginTextInput(0, 300, 100, Record, nullptr, 0);
    EXPECT_EQ(TextInput.rect.x1 - TextInput.rect.x0, 10 + 101 * 8);
    EXPECT_EQ(TextInput.rect.x0, -19);
    for (int i = 0; i < 70; ++i) Type('A');
    EXPECT_EQ(TextInput.length, 62);
    EXPECT_EQ(std::string(TextInput.text), "A" + std::string(61, 'a'));
    uitest::ClearFrame();
    DrawTextInput();  // the box starts left of the screen: only its part on screen is drawn
    EXPECT_EQ(uitest::Pixel(0, 310), UiColours[Navy]);
}

TEST_F(TextInputTest, DrawsTheLineTheCursorAndTheHint) {
    uitest::ClearFrame();
    BeginTextInput(200, 200, 8, Record, "Ab", 0);
    const Rect r = TextInput.rect;
    MouseX = 0;
    MouseY = 0;
    FrameCount = 5;  // cursor on
    DrawTextInput();
    EXPECT_TRUE(uitest::OutlineIs(r, UiColours[Blue]));
    EXPECT_EQ(uitest::Pixel(r.x1 - 2, r.y0 + 2), UiColours[Navy]);
    EXPECT_GT(uitest::CountPixels({r.x0 + 5, r.y0, r.x0 + 5 + 2 * 6, r.y1}, UiColours[White]), 0);
    const int32_t cursorX = r.x0 + 5 + 2 * GlyphWidth;
    EXPECT_EQ(uitest::Pixel(cursorX, r.y1 - 4), UiColours[Yellow]);
    EXPECT_EQ(uitest::CountPixels({r.x0, r.y1 + 1, 799, 599}, UiColours[White]), 0);  // no hint away from it

    FrameCount = 4;  // cursor off, pointer in the box: the hint shows below it
    MouseX = static_cast<int16_t>(r.x0 + 3);
    MouseY = static_cast<int16_t>(r.y0 + 3);
    DrawTextInput();
    EXPECT_NE(uitest::Pixel(cursorX, r.y1 - 4), UiColours[Yellow]);
    const Rect below = {0, r.y1 + 1, r.x1, r.y1 + 30};
    EXPECT_GT(uitest::CountPixels(below, UiColours[Grey]) + uitest::CountPixels(below, UiColours[White]), 0);
    EXPECT_EQ(uitest::CountPixels({r.x1 + 1, r.y1 + 1, 799, r.y1 + 30}, UiColours[Grey]), 0);

    // Near the bottom the hint goes above the box.
    BeginTextInput(200, 570, 8, Record, nullptr, 0);
    uitest::ClearFrame();
    MouseY = static_cast<int16_t>(TextInput.rect.y0 + 3);
    DrawTextInput();
    const Rect above = {0, TextInput.rect.y0 - 30, TextInput.rect.x1, TextInput.rect.y0 - 1};
    EXPECT_GT(uitest::CountPixels(above, UiColours[Grey]) + uitest::CountPixels(above, UiColours[White]), 0);
}

TEST_F(TextInputTest, ShowingAnotherPageEndsIt) {
    uitest::TestPage view(4, PageKindFull, {0, 0, 799, 543});
    BeginTextInput(10, 10, 8, Record, "Name", 0);
    ShowPage(4, 0);
    EXPECT_FALSE(IsTextInputActive());
    EXPECT_EQ(gResults, std::vector<std::string>{""});
}
