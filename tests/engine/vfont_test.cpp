#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clip_view.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/vfont.h"
#include "support/byte_file.h"
#include "support/test_fonts.h"
#include "writers/vfont_writer.h"

namespace {

constexpr int32_t W = 64;
constexpr int32_t H = 32;

// A small target buffer the glyph walks draw into.
struct Canvas {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(W * H, 0);
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * W + x]; }
    int Count(uint16_t colour) const {
        int n = 0;
        for (uint16_t p : pixels) n += p == colour;
        return n;
    }
    void Draw(const char* text, int x, int y, uint16_t colour, bool coded = false) {
        SetTextBuffer(pixels.data(), pixels.size());
        TextColour = colour;
        PlaceTextPen(x, y, W);
        if (coded) DrawGlyphRunsColoured(text, 0);
        else DrawGlyphRuns(text);
    }
};

std::string LoadFailure(const std::vector<uint8_t>& bytes) {
    return testfiles::FatalMessage([&] { testfonts::LoadFromBytes(bytes, W); });
}

}  // namespace

TEST(Vfont, LoadsWriterFontConvertsAndMakesItCurrent) {
    writers::VfontWriter writer(8, 10);
    writer.SetGlyphRows('A', {"#.#", ".#."});
    Vfont* font = testfonts::LoadFromBytes(writer.Build().Data(), W);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphWidth, 8);
    EXPECT_EQ(font->glyphHeight, 10);
    EXPECT_EQ(CurrentVfont, font);
    EXPECT_EQ(GlyphWidth, 8);
    EXPECT_EQ(GlyphHeight, 10);
    // Three pixels and the step to the next pen: four entries; the first one goes up a row.
    ASSERT_EQ(font->glyphs[65].entryCount, 4u);
    EXPECT_EQ(font->glyphs[65].offsets[0], -W);

    // Bottom row of the bitmap on the pen row, left column on the pen column.
    Canvas canvas;
    canvas.Draw("AA", 10, 20, 0x1234);
    EXPECT_EQ(canvas.Count(0x1234), 6);
    EXPECT_EQ(canvas.At(10, 19), 0x1234);
    EXPECT_EQ(canvas.At(12, 19), 0x1234);
    EXPECT_EQ(canvas.At(11, 20), 0x1234);
    EXPECT_EQ(canvas.At(18, 19), 0x1234);
    EXPECT_EQ(TextPenIndex(), 20 * W + 26);

    // Unconverted when the stride is 0: loaded but not made current.
    Vfont* raw = testfonts::LoadFromBytes(writer.Build().Data(), 0);
    EXPECT_EQ(raw->stride, 0);
    EXPECT_EQ(CurrentVfont, font);
    // Converting again rebuilds the offsets from the steps instead of corrupting them.
    VfontToScreen(font, W);
    EXPECT_EQ(font->glyphs[65].offsets[0], -W);
}

TEST(Vfont, BlankEmptyAndHighCharacters) {
    writers::VfontWriter writer(8, 8);
    writer.SetGlyphSteps(' ', {{8, 0}});
    writer.SetGlyphRows('H', {"#..#", "####", "#..#"});
    writer.SetGlyphRows('I', {"#", "#", "#"});
    MakeFontCurrent(testfonts::LoadFromBytes(writer.Build().Data(), W));

    Canvas blank;
    blank.Draw(" ", 4, 10, 0xFFFF);
    EXPECT_EQ(blank.Count(0xFFFF), 0);
    EXPECT_EQ(TextPenIndex(), 10 * W + 12);

    Canvas empty;  // code 1 has no entries: no drawing, no movement
    empty.Draw("\x01", 4, 10, 0xFFFF);
    EXPECT_EQ(TextPenIndex(), 10 * W + 4);

    Canvas high, plain, other;
    high.Draw("\xC8", 4, 10, 0xFFFF);  // 200 mod 128 = 72 = 'H'
    plain.Draw("H", 4, 10, 0xFFFF);
    other.Draw("I", 4, 10, 0xFFFF);
    EXPECT_EQ(high.pixels, plain.pixels);
    EXPECT_EQ(high.Count(0xFFFF), 8);
    EXPECT_NE(high.pixels, other.pixels);
}

TEST(Vfont, GlyphOfMoreThan64PixelsOnlyMovesByItsFirstStep) {
    writers::VfontWriter writer(8, 8);
    std::vector<std::pair<int16_t, int16_t>> steps(66, {1, 0});  // 65 pixels
    steps[0] = {3, 0};
    writer.SetGlyphSteps('X', steps);
    std::vector<std::pair<int16_t, int16_t>> full(65, {0, 0});  // exactly 64 pixels
    full[0] = {0, -1};
    for (size_t i = 1; i < 64; ++i) full[i] = {1, 0};
    full[64] = {-55, 1};
    writer.SetGlyphSteps('Y', full);
    MakeFontCurrent(testfonts::LoadFromBytes(writer.Build().Data(), W));

    Canvas canvas;
    canvas.Draw("X", 0, 5, 0xFFFF);
    EXPECT_EQ(canvas.Count(0xFFFF), 0);
    EXPECT_EQ(TextPenIndex(), 5 * W + 3);
    canvas.Draw("Y", 0, 5, 0xFFFF);
    EXPECT_EQ(canvas.Count(0xFFFF), 64);
    EXPECT_EQ(TextPenIndex(), 5 * W + 8);
}

TEST(Vfont, ColourCodesSelectInterfaceColours) {
    BuildUiColours();
    writers::VfontWriter writer(4, 4);
    writer.SetGlyphRows('A', {"#"});
    MakeFontCurrent(testfonts::LoadFromBytes(writer.Build().Data(), W));
    const uint16_t base = 0x0101;

    struct Case {
        const char* text;
        std::vector<uint16_t> colours;  // of the pixels drawn, left to right
    };
    const Case cases[] = {
        {"\t009AA", {UiColours[Yellow], UiColours[Yellow]}},
        {"\t099A", {UiColours[White]}},
        {"\t-05A", {UiColours[White]}},
        {"\t 12A", {UiColours[Aqua]}},
        {"A\t007A\bA", {base, UiColours[Red], base}},
        {"\x89"
         "010A",
         {UiColours[Blue]}},  // a tab with the high bit set is still a tab
        {"A\t0", {base}},     // text ending inside the number
        {"A\t", {base}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.Draw(c.text, 0, 2, base, true);
        std::vector<uint16_t> drawn;
        for (int x = 0; x < W; ++x)
            if (canvas.At(x, 2)) drawn.push_back(canvas.At(x, 2));
        EXPECT_EQ(drawn, c.colours) << c.text;
    }
}

TEST(Vfont, StripColourCodesAndCentring) {
    const std::pair<const char*, const char*> cases[] = {
        {"\t012AB", "AB"}, {"A\bB", "AB"}, {"x\t1", "x"}, {"plain", "plain"}, {"\t\t001Z", "1Z"},
    };
    char out[16];
    for (const auto& [in, expected] : cases) EXPECT_STREQ(StripColourCodes(in, out, sizeof out), expected) << in;
    // Over-long input is cut to the buffer.
    char small[4];
    EXPECT_STREQ(StripColourCodes("abcdefgh", small, sizeof small), "abc");

    GlyphWidth = 8;
    const Rect rect{0, 0, 99, 9};
    EXPECT_EQ(CentreTextX(&rect, "abcd"), 35);
    // A text wider than its Rect: the halving rounds towards minus infinity.
    const Rect narrow{10, 0, 14, 9};
    EXPECT_EQ(CentreTextX(&narrow, "ab"), 10 + (5 - 14 - 1) / 2);
}

TEST(Vfont, DamagedFilesStopWithTheLoadersMessage) {
    writers::VfontWriter good(8, 8);
    good.SetGlyphRows('A', {"##", "##"});
    const std::vector<uint8_t> bytes = good.Build().Data();

    std::vector<uint8_t> hundredRecords(bytes.begin(), bytes.begin() + 100 * 8);
    std::vector<uint8_t> noEntries(bytes.begin(), bytes.begin() + 129 * 8 + 4);
    writers::VfontWriter hugeCount = good;
    hugeCount.OverrideEntryCount('B', 0xFFFFFFFFu);
    writers::VfontWriter hugeCell = good;
    hugeCell.SetCellSize(8, 1u << 30);

    EXPECT_EQ(LoadFailure(hundredRecords), "LoadVfont: Unable to read from file");
    EXPECT_EQ(LoadFailure(noEntries), "LoadVfont: Unable to read from file");
    EXPECT_EQ(LoadFailure(hugeCount.Build().Data()), "LoadVfont: Unable to read from file");
    EXPECT_EQ(LoadFailure(hugeCell.Build().Data()), "LoadVfont: Invalid glyph size");

    EXPECT_EQ(testfiles::FatalMessage([] { LoadVfont("/nonexistent/folder/font.vft", W, nullptr); }),
              "LoadVfont: Unable to open file");
}

TEST(Vfont, WalksLeavingTheBufferStoreOnlyInsideIt) {
    // A hostile glyph that jumps far outside, then back; and a normal glyph at the buffer's edge.
    writers::VfontWriter writer(8, 8);
    writer.SetGlyphSteps('Z', {{0, 0}, {30000, 30000}, {-30000, -30000}, {1, 0}, {0, 0}});
    writer.SetGlyphRows('B', {"###", "###"});
    MakeFontCurrent(testfonts::LoadFromBytes(writer.Build().Data(), W));

    Canvas canvas;
    canvas.Draw("Z", 5, 5, 0xFFFF);
    EXPECT_EQ(canvas.At(5, 5), 0xFFFF);
    EXPECT_EQ(canvas.At(6, 5), 0xFFFF);
    EXPECT_EQ(canvas.Count(0xFFFF), 2);

    Canvas edge;
    edge.Draw("B", W - 2, 0, 0xFFFF);  // the top row lies above the buffer
    // Of its six pixels two lie before the buffer; the rest land in memory of the buffer.
    EXPECT_EQ(edge.Count(0xFFFF), 4);
    Canvas end;
    end.Draw("BBBB", W - 4, H - 1, 0xFFFF);  // runs past the last pixel
    EXPECT_EQ(end.At(W - 4, H - 1), 0xFFFF);
    EXPECT_EQ(end.At(W - 2, H - 2), 0xFFFF);
}

// Runs of every length class, one longer than a store pair can cover, land exactly on the glyph's
// pixels, before and after the font is converted again for another stride.
TEST(Vfont, RunsOfEveryLengthDrawExactlyTheGlyphAtEachStride) {
    const std::vector<std::string> rows = {"#.###.#####.#########", "###############.#################",
                                           "#"};
    writers::VfontWriter writer(40, 8);
    writer.SetGlyphRows('R', rows);
    Vfont* const font = testfonts::LoadFromBytes(writer.Build().Data(), W);
    for (const int32_t stride : {W, 3 * W, W}) {
        VfontToScreen(font, stride);
        MakeFontCurrent(font);
        std::vector<uint16_t> pixels(static_cast<size_t>(stride) * H, 0x0101);
        SetTextBuffer(pixels.data(), pixels.size());
        TextColour = 0xBEEF;
        PlaceTextPen(2, 10, stride);
        DrawGlyphRuns("R");
        // The bottom row of the bitmap on the pen row.
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < stride; ++x) {
                const int32_t row = y - (10 - static_cast<int32_t>(rows.size()) + 1), col = x - 2;
                const bool ink = row >= 0 && row < static_cast<int32_t>(rows.size()) && col >= 0 &&
                                 col < static_cast<int32_t>(rows[static_cast<size_t>(row)].size()) &&
                                 rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == '#';
                ASSERT_EQ(pixels[static_cast<size_t>(y) * stride + x], ink ? 0xBEEF : 0x0101)
                    << "stride " << stride << " at " << x << "," << y;
            }
    }
}
