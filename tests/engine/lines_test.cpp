/*
 * Draws lines, spans, outlines and a wrapped image into an 800 by 600 buffer of 16-bit pixels and
 * checks which pixels changed and to what. The fixture sets the screen size, the 5-6-5 pixel
 * format, the trigonometry tables and a full-screen clip view before each test. The drawing calls
 * take no view argument, so a test narrows the clipping by initialising another ClipView, which
 * then governs the calls after it. Lit collects the changed pixels as a set, and the tests compare
 * its contents, size or symmetry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

class LinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenWidth(800);
        SetScreenHeight(600);
        SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
        BuildTrigTables();
        ClipViewInitScreen(&screen, 0, 0, 799, 599, buffer.data());
    }
    uint16_t* fb() { return buffer.data(); }
    uint16_t At(int x, int y) const { return buffer[static_cast<size_t>(y) * 800 + x]; }
    uint16_t& Ref(int x, int y) { return buffer[static_cast<size_t>(y) * 800 + x]; }
    void Clear(uint16_t c = 0) { std::fill(buffer.begin(), buffer.end(), c); }
    // Pixels count by difference from the background, so one drawn in the background colour goes
    // unseen, and one drawn twice counts once.
    PixelSet Lit(uint16_t background = 0) const {
        PixelSet s;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (At(x, y) != background) s.insert({x, y});
        return s;
    }
    // The clip view keeps a pointer into this buffer. Clear refills it in place and it is never
    // resized, so the pointer stays valid through a test.
    std::vector<uint16_t> buffer = std::vector<uint16_t>(800 * 600, 0);
    ClipView screen;
};

}  // namespace

TEST_F(LinesTest, ClipLineCutsToTheViewAndItsMargin) {
    ClipView box;
    ClipViewInit(&box, 100, 100, 199, 199, fb());
    int32_t x0 = 10, y0 = 120, x1 = 50, y1 = 180;  // wholly left
    EXPECT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 0);
    // A rejected line keeps its original end points.
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(y1, 180);

    x0 = 0, y0 = 150, x1 = 300, y1 = 150;
    ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 199);
    x0 = 300, y0 = 150, x1 = 0, y1 = 150;
    // The margin pulls in the right edge, 199 - 4 = 195, but not the left one, which stays at 100.
    // The ends also keep their order when the line runs right to left.
    ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1, 4), 1);
    EXPECT_EQ(x0, 195);
    EXPECT_EQ(x1, 100);

    x0 = 150, y0 = 0, x1 = 150, y1 = 400;  // crossing top and bottom
    ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 1);
    EXPECT_EQ(y0, 100);
    EXPECT_EQ(y1, 199);

    x0 = 50, y0 = 50, x1 = 250, y1 = 250;  // diagonal through both corners
    ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(y0, 100);
    EXPECT_EQ(x1, 199);
    EXPECT_EQ(y1, 199);

    x0 = 0, y0 = 0, x1 = 300, y1 = 90;  // passes above the corner
    EXPECT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 0);
    x0 = 120, y0 = 120, x1 = 130, y1 = 130;  // inside: untouched
    EXPECT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0), 1);
    EXPECT_EQ(x0, 120);
    EXPECT_EQ(y1, 130);

    // A margin wider than the view leaves nothing and does not loop.
    x0 = 0, y0 = 150, x1 = 300, y1 = 160;
    // The right limit becomes 199 - 150 = 49, left of the left limit 100, so no x can satisfy both
    // and the clipper has to give up.
    EXPECT_EQ(ClipLine(&x0, &y0, &x1, &y1, 150), 0);

    // The bits are 1 for left, 2 for right, 4 for below and 8 for above, and a corner region
    // combines two of them. With a margin of 4, x = 196 already counts as right, since the limit
    // is 195.
    EXPECT_EQ(LineOutcode(99, 150, 0), 1);
    EXPECT_EQ(LineOutcode(200, 150, 0), 2);
    EXPECT_EQ(LineOutcode(196, 150, 4), 2);
    EXPECT_EQ(LineOutcode(150, 99, 0), 8);
    EXPECT_EQ(LineOutcode(150, 200, 0), 4);
    EXPECT_EQ(LineOutcode(50, 250, 0), 1 | 4);
}

TEST_F(LinesTest, PlainLineIsTheSameFromEitherEndAndSymmetric) {
    DrawLineUnclipped(fb(), 0, 0, 4, 2, 5);
    // The line mirrors about its middle pixel (2, 1): (1, 1) pairs with (3, 1). That makes it
    // independent of the end it is drawn from.
    EXPECT_EQ(Lit(), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}}));
    Clear();
    DrawLineUnclipped(fb(), 4, 2, 0, 0, 5);
    EXPECT_EQ(Lit(), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}}));
    Clear();
    DrawLineUnclipped(fb(), 3, 3, 3, 3, 5);
    EXPECT_EQ(Lit(), (PixelSet{{3, 3}}));

    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{10, 10, 57, 27},  {300, 200, 289, 260}, {5, 100, 80, 25}, {40, 40, 41, 41},
                          {50, 50, 150, 50}, {60, 300, 60, 211},   {7, 7, 107, 107}};
    for (const Case& c : cases) {
        Clear();
        DrawLineUnclipped(fb(), c.x0, c.y0, c.x1, c.y1, 5);
        const PixelSet forward = Lit();
        Clear();
        DrawLineUnclipped(fb(), c.x1, c.y1, c.x0, c.y0, 5);
        EXPECT_EQ(Lit(), forward);
        const int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
        const int major = std::max(dx, dy), minor = std::min(dx, dy);
        // An even run with an odd rise has no middle pixel: both halves end beside each other.
        const int extra = major % 2 == 0 && minor % 2 == 1 ? 1 : 0;
        EXPECT_EQ(static_cast<int>(forward.size()), major + 1 + extra);
        EXPECT_TRUE(forward.count({c.x0, c.y0}) && forward.count({c.x1, c.y1}));
        // Turning the line half a turn about its centre must map each pixel to another pixel of
        // the line.
        for (const auto& [x, y] : forward) EXPECT_TRUE(forward.count({c.x0 + c.x1 - x, c.y0 + c.y1 - y}));
    }
}

TEST_F(LinesTest, PatternLineSkipsGapPositions) {
    // The last argument is the number of positions skipped after each drawn one, so a gap of 2
    // draws every third pixel and a gap of 0 draws a solid line.
    DrawPatternLine(fb(), 0, 0, 9, 0, 3, 2);
    EXPECT_EQ(Lit(), (PixelSet{{0, 0}, {3, 0}, {6, 0}, {9, 0}}));
    Clear();
    DrawPatternLine(fb(), 20, 30, 20, 39, 3, 0);
    EXPECT_EQ(Lit().size(), 10u);
    Clear();
    DrawPatternLine(fb(), 0, 50, 3, 59, 3, 1);  // y-major: one position a row
    const PixelSet s = Lit();
    // Ten rows with a gap of 1 leave rows 50, 52, 54, 56 and 58. The end point in row 59 falls in
    // a gap.
    EXPECT_EQ(s.size(), 5u);
    for (const auto& [x, y] : s) EXPECT_EQ((y - 50) % 2, 0);
    EXPECT_TRUE(s.count({3, 58}));
}

TEST_F(LinesTest, BrokenLineSpecklesInsideItsBandWithTheThreeColours) {
    const uint16_t colours[3] = {0x1111, 0x2222, 0x3333};
    // The speckles are random, so a fixed seed makes the run repeatable.
    SetRandomSeed(77);
    DrawBrokenLine(fb(), 100, 100, 200, 140, colours, 3);
    const PixelSet s = Lit();
    EXPECT_GT(s.size(), 50u);
    for (const auto& [x, y] : s) {
        // Speckles may land up to two pixels right of or below the end point, but not left of or
        // above the start.
        EXPECT_TRUE(x >= 100 && x <= 202 && y >= 100 && y <= 142);
        const uint16_t c = At(x, y);
        EXPECT_TRUE(c == colours[0] || c == colours[1] || c == colours[2]);
    }
    Clear();
    // With no colour table nothing is drawn.
    DrawBrokenLine(fb(), 100, 100, 200, 140, nullptr, 3);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(LinesTest, MixLevelsWeighColourAgainstPixel) {
    // Level k leaves the colour about (8 - k) / 8 of the weight and gives the rest to the pixel.
    // White over black at level 7 keeps one eighth of each channel: 31 / 8 = 3 and 63 / 8 = 7,
    // which packs to 0x18E3.
    const uint16_t expected[8] = {0xFFFF, 0xE71C, 0xC618, 0x94D2, 0x7BEF, 0x630C, 0x39E7, 0x18E3};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(MixLevel(0xFFFF, 0x0000, k), expected[k]) << k;
    // With the colours swapped the pixel carries the weight, so level 7 here matches level 1
    // above.
    EXPECT_EQ(MixLevel(0x0000, 0xFFFF, 7), expected[1]);
    EXPECT_EQ(MixLevel(0x0000, 0xFFFF, 4), expected[4]);
    // Channels never bleed into each other.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(MixLevel(0xF800, 0x001F, k) & 0x07E0, 0);
        EXPECT_EQ(MixLevel(0x07E0, 0x0000, k) & 0xF81F, 0);
    }
}

TEST_F(LinesTest, AntiAliasedLineDrawsPairsAndLeavesTheLastColumn) {
    DrawLineAA(fb(), 10, 10, 10, 20, 0xFFFF);
    // A vertical line needs no blending and includes both ends: rows 10 to 20 are 11 pixels.
    EXPECT_EQ(Lit().size(), 11u);
    for (int y = 10; y <= 20; ++y) EXPECT_EQ(At(10, y), 0xFFFF);

    Clear();
    DrawLineAA(fb(), 0, 0, 10, 3, 0xFFFF);
    const PixelSet s = Lit();
    // Ten columns with two pixels each; the column of the right end point, x = 10, is left out.
    EXPECT_EQ(s.size(), 20u);
    for (int x = 0; x < 10; ++x) {
        int inColumn = 0;
        for (const auto& p : s) inColumn += p.first == x;
        EXPECT_EQ(inColumn, 2) << x;
    }
    for (const auto& p : s) EXPECT_NE(p.first, 10);
    EXPECT_EQ(At(0, 0), 0xFFFF);  // fraction 0: full colour above, one eighth below
    EXPECT_EQ(At(0, 1), 0x18E3);

    // Drawn from the other end it is the same line.
    const std::vector<uint16_t> forward = buffer;
    Clear();
    DrawLineAA(fb(), 10, 3, 0, 0, 0xFFFF);
    EXPECT_EQ(buffer, forward);

    // A left-running steep line from the last column stays on the screen.
    Clear(0x0001);
    // In this buffer x = 800 is the same address as column 0 of the next row, so the check watches
    // column 0 for a stray second pixel. The background is nonzero so that writing black there
    // would show too.
    DrawLineAA(fb(), 799, 100, 795, 120, 0xFFFF);
    EXPECT_FALSE(Lit(0x0001).empty());
    for (int y = 0; y < 600; ++y) EXPECT_EQ(At(0, y), 0x0001);  // no wrap into the next row
}

TEST_F(LinesTest, BlendLineGlowsWithSaturation) {
    Clear(0xFFFF);
    // Adding white to white must stay at the channel maximum; a wrapped sum would darken the pixel
    // and appear in the set.
    DrawBlendLine(fb(), 0, 0, 10, 3, 0xFFFF);
    EXPECT_TRUE(Lit(0xFFFF).empty());

    Clear();
    DrawBlendLine(fb(), 0, 0, 10, 3, 0xFFFF);
    EXPECT_EQ(At(0, 0), 0xFFFF);
    // The fainter pixel of the pair loses 31 per level from each channel, and 7 levels take off
    // 217, which leaves (31, 35, 31).
    EXPECT_EQ(At(0, 1), Rgb565(248 - 7 * 31, 252 - 7 * 31, 248 - 7 * 31));
    for (const auto& [x, y] : Lit()) EXPECT_LT(x, 10);

    Clear(Rgb565(0, 200, 0));
    DrawBlendLine(fb(), 50, 50, 50, 60, Rgb565(255, 200, 0));  // vertical: the full colour added
    // Green would be 200 + 200 = 400 and is held at its 6-bit maximum, which 252 stands for.
    EXPECT_EQ(At(50, 55), Rgb565(255, 252, 0));
    Clear(Rgb565(0, 0, 100));
    DrawBlendLine(fb(), 50, 50, 60, 60, Rgb565(0, 0, 200));
    EXPECT_EQ(At(55, 55), 0x001F);
}

TEST_F(LinesTest, DiagonalOnlyForFortyFiveDegrees) {
    // The run of 5 and the rise of 6 differ, so the call draws nothing and returns 0.
    EXPECT_EQ(DrawDiagonalLine(fb(), 0, 0, 5, 6, 3), 0);
    EXPECT_TRUE(Lit().empty());
    EXPECT_EQ(DrawDiagonalLine(fb(), 20, 10, 10, 20, 3), 1);
    EXPECT_EQ(Lit().size(), 11u);
    EXPECT_EQ(At(15, 15), 3);
    Clear();
    EXPECT_EQ(DrawDiagonalLine(fb(), 100, 590, 120, 610, 3), 1);  // stops at the last row
    // Rows 590 to 599 are drawn, and the remaining 11 points would lie below the screen.
    EXPECT_EQ(Lit().size(), 10u);
    Clear(0x0800);
    AddDiagonalLine(fb(), 0, 0, 3, 3, 0xF800);
    // Red is 1 + 31 = 32, one above the 5-bit maximum, and is held at 31 instead of carrying out
    // of the field.
    EXPECT_EQ(At(2, 2), 0xF800);
}

TEST_F(LinesTest, SpansClipToTheViewUnlessToldNot) {
    ClipView box;
    ClipViewInit(&box, 100, 100, 199, 199, fb());
    EXPECT_EQ(DrawHLine(fb(), 250, 150, 50, 4, 0), 1);  // ends in any order, cut to the view
    // Columns 50 to 250 are cut to 100 to 199. A return of 1 means something was drawn, and 0 that
    // the span missed the view.
    EXPECT_EQ(Lit().size(), 100u);
    EXPECT_EQ(At(100, 150), 4);
    EXPECT_EQ(At(99, 150), 0);
    EXPECT_EQ(DrawHLine(fb(), 0, 99, 799, 4, 0), 0);
    EXPECT_EQ(DrawHLine(fb(), 0, 150, 50, 4, 0), 0);
    EXPECT_EQ(DrawVLine(fb(), 250, 0, 599, 4, 0), 0);
    EXPECT_EQ(DrawVLine(fb(), 120, 599, 0, 4, 0), 1);
    EXPECT_EQ(At(120, 199), 4);
    EXPECT_EQ(At(120, 200), 0);

    Clear();
    // A last argument of 1 ignores the view, so row 50 is drawn although the box starts at row
    // 100.
    EXPECT_EQ(DrawHLine(fb(), 0, 50, 9, 4, 1), 1);
    EXPECT_EQ(DrawVLine(fb(), 300, 590, 700, 4, 1), 1);  // unclipped still stops at the last row
    EXPECT_EQ(DrawVLine(fb(), 300, 600, 700, 4, 1), 0);
    // Ten pixels come from the horizontal span and ten from rows 590 to 599 of the vertical one.
    EXPECT_EQ(Lit().size(), 20u);

    Clear(Rgb565(0, 128, 0));
    EXPECT_EQ(AddHLine(fb(), 0, 10, 4, Rgb565(0, 200, 255), 1), 1);
    EXPECT_EQ(At(2, 10), Rgb565(0, 255, 255));
    EXPECT_EQ(AddVLine(fb(), 110, 150, 160, Rgb565(128, 0, 0), 0), 1);
    // This call is clipped, and the box set up earlier is still in force; column 110 and rows 150
    // to 160 lie inside it.
    EXPECT_EQ(At(110, 155), Rgb565(128, 128, 0));
}

TEST_F(LinesTest, RectOutline) {
    const Rect r{10, 20, 19, 29};
    EXPECT_EQ(DrawRectOutline(fb(), &r, 6, 1), 1);
    // Edges are inclusive, so the sides are 10 pixels long and the four corners are shared: 4 * 10
    // - 4 = 36.
    EXPECT_EQ(Lit().size(), 36u);
    EXPECT_EQ(At(10, 20), 6);
    EXPECT_EQ(At(19, 29), 6);
    EXPECT_EQ(At(15, 25), 0);

    Clear();
    // Top and bottom coincide, so the outline collapses to one row of 60 - 30 + 1 = 31 pixels.
    const Rect row{30, 40, 60, 40};
    EXPECT_EQ(DrawRectOutline(fb(), &row, 6, 0), 1);
    EXPECT_EQ(Lit().size(), 31u);
    ClipView box;
    ClipViewInit(&box, 100, 100, 199, 199, fb());
    EXPECT_EQ(DrawRectOutline(fb(), &row, 6, 0), 0);
    const Rect overlapping{150, 150, 300, 300};  // only its top and left edges show
    Clear();
    EXPECT_EQ(DrawRectOutline(fb(), &overlapping, 6, 0), 1);
    // Both visible edges run from 150 to 199, 50 pixels, and share the corner at (150, 150), which
    // the set holds once.
    EXPECT_EQ(Lit().size(), 50u + 49u);
}

TEST_F(LinesTest, ZigzagRunsBesideTheStraightLine) {
    DrawZigzagLine(fb(), 100, 100, 120, 110, 9);  // under 32 pixels: one segment
    const PixelSet zig = Lit();
    Clear();
    DrawLineUnclipped(fb(), 100, 100, 120, 110, 9);
    EXPECT_EQ(zig, Lit());

    Clear();
    DrawZigzagLine(fb(), 100, 300, 500, 300, 9);
    const PixelSet s = Lit();
    EXPECT_TRUE(s.count({100, 300}) && s.count({500, 300}));
    int above = 0, below = 0;
    for (const auto& [x, y] : s) {
        // The line is horizontal, so the distance from row 300 is its sideways swing. At most two
        // rows are allowed, and both sides must be used, while the end points stay exact.
        EXPECT_LE(std::abs(y - 300), 2);
        above += y < 300;
        below += y > 300;
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);

    ClipView box;  // segments are clipped
    ClipViewInit(&box, 200, 0, 299, 599, fb());
    Clear();
    DrawZigzagLine(fb(), 100, 300, 500, 300, 9);
    for (const auto& [x, y] : Lit()) EXPECT_TRUE(x >= 200 && x <= 299);
}

TEST_F(LinesTest, WrappedImageRepeatsBothWays) {
    std::vector<uint16_t> image(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            image[static_cast<size_t>(y) * 512 + x] = static_cast<uint16_t>(x | ((y & 127) << 9));
    // Image point (300, 510) lands at the top left of the screen. Columns wrap after 212 pixels
    // and again after 512 more, at 724, and rows wrap after two.
    DrawWrappedImage(fb(), image.data(), 300, 510);
    auto column = [&](int x, int y) { return At(x, y) & 511; };
    auto row = [&](int x, int y) { return At(x, y) >> 9; };
    for (int y : {0, 1, 2, 599}) {
        EXPECT_EQ(column(0, y), 300);
        EXPECT_EQ(column(211, y), 511);
        EXPECT_EQ(column(212, y), 0);
        EXPECT_EQ(column(723, y), 511);
        EXPECT_EQ(column(724, y), 0);
        EXPECT_EQ(column(799, y), 75);
    }
    EXPECT_EQ(row(5, 0), 510 & 127);
    EXPECT_EQ(row(5, 1), 511 & 127);
    EXPECT_EQ(row(5, 2), 0);
    // 510 + 599 = 1109, which is row 85 of the image after two wraps.
    EXPECT_EQ(row(5, 599), (510 + 599) % 512 & 127);

    ClipView band;  // a band of rows; rows outside it stay untouched
    ClipViewInit(&band, 0, 100, 799, 109, fb());
    Clear();
    DrawWrappedImage(fb(), image.data(), 0, 0);
    EXPECT_EQ(At(0, 99), 0);
    // Image row 0 appears at screen row 100, so the offsets count from the top of the view and not
    // of the screen.
    EXPECT_EQ(At(5, 100), 5);
    EXPECT_EQ(At(513, 109), 1 | (9 << 9));
    EXPECT_EQ(At(5, 110), 0);
}
