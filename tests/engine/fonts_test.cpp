#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/vfont.h"
#include "support/test_fonts.h"
#include "writers/vfont_writer.h"

namespace {

constexpr uint16_t Paper = 0x5555;
constexpr uint16_t Ink = 0xF00F;

// Every printable character is one pixel at its pen position, so positions read off directly.
Vfont* MarkerFont(uint32_t width, uint32_t height) {
    writers::VfontWriter writer(width, height);
    for (int code = 32; code < 127; ++code) writer.SetGlyphRows(static_cast<uint8_t>(code), {"#"});
    return testfonts::LoadFromBytes(writer.Build().Data(), ScreenWidth);
}

class Fonts : public ::testing::Test {
protected:
    std::vector<uint16_t> screen;
    void SetUp() override {
        SetScreenHeight(40);
        SetScreenWidth(200);
        screen.assign(200 * 40, Paper);
        BuildUiColours();
    }
    uint16_t At(int x, int y) const { return screen[static_cast<size_t>(y) * 200 + x]; }
    // Columns of the given row that hold the colour.
    std::vector<int> Columns(int y, uint16_t colour) const {
        std::vector<int> xs;
        for (int x = 0; x < 200; ++x)
            if (At(x, y) == colour) xs.push_back(x);
        return xs;
    }
};

}  // namespace

TEST_F(Fonts, PenRowAndAlignment) {
    SetFontSlot(1, MarkerFont(7, 8));
    const Rect rect{0, 0, 99, 19};
    DrawStringEx(screen.data(), &rect, Ink, 1, -1, "ab");
    EXPECT_EQ(Columns(13, Ink), (std::vector<int>{0, 7}));  // ((19 + 8 + 1) >> 1) + 0 - 1

    struct Case {
        int align;
        Rect rect;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {1, {100, 0, 199, 9}, {164, 171, 178, 185, 192}},  // right: 199 - 5 x 7
        {5, {100, 0, 199, 9}, {100, 107, 114, 121, 128}},  // any other value: left
        {0, {100, 0, 199, 9}, {133, 140, 147, 154, 161}},  // centre: 100 + (100 - 33) / 2
    };
    for (const Case& c : cases) {
        screen.assign(screen.size(), Paper);
        EXPECT_EQ(DrawStringEx(screen.data(), &c.rect, Ink, 1, c.align, "hello"), 35);
        EXPECT_EQ(Columns(8, Ink), c.columns) << "align " << c.align;
    }
}

TEST_F(Fonts, ShadowIsADropShadowOrTheOutlineFont) {
    SetFontSlot(0, MarkerFont(8, 8));
    const Rect rect{10, 0, 100, 9};  // pen row ((9 + 8 + 1) >> 1) - 1 = 8
    DrawStringEx(screen.data(), &rect, Ink, 0, -1, "A", 1);
    EXPECT_EQ(At(10, 8), Ink);
    EXPECT_EQ(At(11, 9), 0);  // black copy one right, one down

    writers::VfontWriter outline(8, 8);
    outline.SetGlyphRows('A', {"###", "###"});
    SetFontSlotOutline(0, testfonts::LoadFromBytes(outline.Build().Data(), ScreenWidth));
    EXPECT_EQ(SelectOutlineFont(), 1);
    screen.assign(screen.size(), Paper);
    DrawStringEx(screen.data(), &rect, Ink, 0, -1, "A", 1);
    EXPECT_EQ(At(10, 8), Ink);
    EXPECT_EQ(At(11, 8), 0);
    EXPECT_EQ(At(10, 7), 0);
    EXPECT_EQ(At(11, 9), Paper);
    EXPECT_EQ(CurrentVfont, FontSlots[0]);  // the slot's own font is current again
}

TEST_F(Fonts, CursorUnderlineAndRedrawnCharacter) {
    SetFontSlot(0, MarkerFont(8, 8));
    const Rect rect{10, 0, 150, 9};
    DrawStringEx(screen.data(), &rect, Ink, 0, -1, "abcd", 0, 0, 0xFFFFFFFFu, 2);
    std::vector<int> underline;
    for (int x = 25; x <= 32; ++x) underline.push_back(x);
    EXPECT_EQ(Columns(10, Ink), underline);  // row y + 2

    screen.assign(screen.size(), Paper);
    DrawStringEx(screen.data(), &rect, Ink, 0, -1, "abcd", 0, 0, 0x07E0, 1);
    EXPECT_EQ(At(18, 8), 0x07E0);
    EXPECT_EQ(Columns(8, Ink), (std::vector<int>{10, 26, 34}));

    // At the text's length the NUL draws nothing; beyond it nothing is read or drawn.
    for (int index : {4, 40, -3}) {
        screen.assign(screen.size(), Paper);
        DrawStringEx(screen.data(), &rect, Ink, 0, -1, "abcd", 0, 0, 0x07E0, index);
        EXPECT_TRUE(Columns(8, 0x07E0).empty()) << index;
    }
}

TEST_F(Fonts, ColourCodesAreLeftOutOfTheMeasure) {
    SetFontSlot(0, MarkerFont(8, 8));
    const Rect rect{0, 0, 199, 9};
    EXPECT_EQ(DrawStringEx(screen.data(), &rect, Ink, 0, 1, "\t012Hi", 0, 0, 0, 0, 1), 16);
    EXPECT_EQ(Columns(8, UiColours[Aqua]), (std::vector<int>{183, 191}));
    // Without the flag the codes are measured (and drawn) like characters.
    EXPECT_EQ(StringWidth(0, "\t012Hi"), 48);

    // A coded text longer than the work buffer is measured by its first 259 characters.
    const std::string longText = "\t001" + std::string(400, 'x');
    EXPECT_EQ(DrawStringEx(screen.data(), &rect, Ink, 0, -1, longText.c_str(), 0, 0, 0, 0, 1), 259 * 8);
}

TEST_F(Fonts, SlotsWidthsAndDashes) {
    Vfont* narrow = MarkerFont(6, 9);
    Vfont* wide = MarkerFont(8, 12);
    SetFontSlot(2, narrow);
    SetFontSlot(3, wide);
    EXPECT_EQ(CurrentFontSlot, 3);
    int32_t height = 0;
    EXPECT_EQ(StringWidth(2, "abc", &height), 18);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(CurrentVfont, wide);  // the previous slot is selected again

    SelectFont(7);   // empty: keeps the font
    SelectFont(12);  // outside the slots: ignored
    SelectFont(-1);
    EXPECT_EQ(CurrentVfont, wide);
    EXPECT_EQ(SelectOutlineFont(), 0);
    SetFontSlot(10, narrow);
    EXPECT_EQ(CurrentVfont, wide);

    char dashes[40];
    const Rect title{0, 0, 299, 9};
    EXPECT_EQ(std::string(PadWithDashes(&title, 3, "0123456789", dashes, sizeof dashes)), std::string(12, '-'));
    char few[5];
    EXPECT_STREQ(PadWithDashes(&title, 3, "0123456789", few, sizeof few), "----");
    const Rect tight{0, 0, 50, 9};
    EXPECT_STREQ(PadWithDashes(&tight, 3, "0123456789", dashes, sizeof dashes), "");
    EXPECT_EQ(CurrentVfont, wide);
}

// A text drawn often is kept as the pixels it left: drawn again it must leave what the glyph
// walks leave, over any paper, wherever it lands (partly off the buffer too), with either shadow
// and with colour codes, and put the pen where they put it.
TEST_F(Fonts, TextDrawnAgainAndAgainLeavesWhatTheGlyphsLeave) {
    Vfont* const font = testfonts::LoadFromBytes(testfonts::PatternFont(7, 9).Build().Data(), ScreenWidth);
    Vfont* const outline = testfonts::LoadFromBytes(testfonts::PatternFont(8, 10).Build().Data(), ScreenWidth);
    struct Case {
        const char* text;
        Vfont* outline;
        int32_t shadow, codes;
    };
    const Case cases[] = {
        {"Hull \t003 12%\b Beam", nullptr, 1, 1},  // drop shadow under recoloured glyphs
        {"Laser Cannon  100%", outline, 1, 0},      // the outline font under the text
        {"no shadow at all", nullptr, 0, 0},
    };
    const Rect places[] = {{3, 2, 199, 13}, {41, 17, 199, 28}, {-9, 33, 90, 44}};  // the last runs off the bottom
    const uint16_t papers[] = {Paper, 0};
    for (const Case& c : cases) {
        SetFontSlot(4, font);
        SetFontSlotOutline(4, c.outline);
        struct Drawn {
            std::vector<uint16_t> pixels;
            intptr_t pen;
        };
        std::vector<Drawn> first;
        const auto draw = [&](const Rect& place, uint16_t paper) {
            for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint16_t>(paper + i % 7);
            DrawStringEx(screen.data(), &place, Ink, 4, -1, c.text, c.shadow, 0, 0, 0, c.codes);
            return Drawn{screen, TextPenIndex()};
        };
        for (const Rect& place : places)
            for (uint16_t paper : papers) {
                // A conversion drops what was kept: each of these is drawn glyph by glyph.
                VfontToScreen(font, ScreenWidth);
                VfontToScreen(outline, ScreenWidth);
                first.push_back(draw(place, paper));
            }
        for (int round = 0; round < 3; ++round) {
            size_t at = 0;
            for (const Rect& place : places)
                for (uint16_t paper : papers) {
                    const Drawn again = draw(place, paper);
                    EXPECT_EQ(again.pixels, first[at].pixels) << c.text << " round " << round << " place " << at;
                    EXPECT_EQ(again.pen, first[at].pen) << c.text;
                    ++at;
                }
        }
    }
    SetFontSlotOutline(4, nullptr);
}
