/*
 * Encodes small sprites in memory with the writers, loads them through the engine's loader and
 * compares what they draw on a 128 x 48 canvas of 16-bit pixels with computed values or a
 * reference draw. Pictures go through WriteRLSprite, while hand-made lists of runs and blend
 * records go through EncodeRLSprite, which lets a test place records where no picture would.
 * Drawing also depends on shared engine state, namely the current clip view, the pixel format and
 * the random seed, so these are set before the draw they concern. Rays and families are built from
 * encoded sprites, and damaged bytes are checked by the text of the fatal message.
 */
#include "engine/rl_sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "support/byte_file.h"
#include "support/test_canvas.h"
#include "writers/byte_buffer.h"
#include "writers/family_writer.h"
#include "writers/ray_writer.h"
#include "writers/rls_writer.h"

using testcanvas::Background;
using testcanvas::Canvas;
using testcanvas::Inside;
using testfiles::ByteFile;
using testfiles::FatalMessage;

namespace {

// W is also the stride the sprites are normally converted for, so an offset of y * W + x addresses
// the same pixel in the sprite's records and on the canvas.
constexpr int32_t W = 128;
constexpr int32_t H = 48;

struct SpriteDeleter {
    void operator()(RLSprite* s) const { FreeRLSprite(s); }
};
using SpritePtr = std::unique_ptr<RLSprite, SpriteDeleter>;

// The ByteFile is destroyed on return while the sprite lives on, so nothing in a loaded sprite may
// depend on the file staying open. A stride of 0 asks for the offsets to be left unconverted.
SpritePtr LoadSprite(const std::vector<uint8_t>& bytes, int32_t stride = W) {
    const ByteFile file(bytes);
    return SpritePtr(LoadRLSprite("test.rls", stride, file.get()));
}

// A sprite that does load is freed at once, because the returned temporary dies at the end of the
// statement.
std::string SpriteFailure(const std::vector<uint8_t>& bytes) {
    return FatalMessage([&] { LoadSprite(bytes); });
}

// 12 x 10: an opaque diamond of varying colours with a half-transparent rim (blend records of
// mode 2) and transparent corners.
writers::Picture Diamond() {
    writers::Picture p(12, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            // Doubling the coordinates puts the centre at 5.5, 4.5 without fractions. Both terms
            // are odd, so d is even and the rim is exactly d = 12: pixel (0, 4) gives 11 + 1 = 12
            // and is half-transparent, (1, 4) gives 9 + 1 = 10 and is opaque, and (0, 0) gives 20
            // and stays unset.
            const int32_t d = std::abs(2 * x - 11) + std::abs(2 * y - 9);
            // Nothing wraps in eight bits: red peaks at 40 + 11 * 17 = 227 and green bottoms out
            // at 200 - 9 * 13 = 83.
            const uint8_t r = static_cast<uint8_t>(40 + x * 17), g = static_cast<uint8_t>(200 - y * 13), b = 90;
            if (d <= 10) p.Set(x, y, r, g, b, 255);
            else if (d <= 12) p.Set(x, y, r, g, b, 128);
        }
    return p;
}

// What drawing the diamond's pixel (px, py) over background d gives.
uint16_t Expected(const writers::Picture& p, int32_t px, int32_t py, uint16_t d) {
    const uint8_t* s = p.At(px, py);
    if (s[3] == 255) return writers::PackRgb565(s[0], s[1], s[2]);
    if (s[3] == 0) return d;
    // One shift more than a plain 565 conversion halves each channel while packing. Pixel (0, 4)
    // is 40, 148, 90, which gives 2, 18 and 5, or 0x1245.
    const uint16_t colour = static_cast<uint16_t>(((s[0] >> 4) << 11) | ((s[1] >> 3) << 5) | (s[2] >> 4));
    // The mask drops the bit that the shift carries from one channel into its neighbour. The two
    // halves cannot overflow: red and blue reach at most 15 + 15 = 30 of 31, green 31 + 31 = 62 of
    // 63.
    return static_cast<uint16_t>(colour + ((d >> 1) & 0x7BEF));
}

// Box edges are inclusive, so a run of 3 has x1 = 2 and fills its box exactly. The damage tests
// rely on this tight fit: moving the run by one pixel or one row is enough to put it outside.
writers::SpriteParts OneRun(int32_t length, uint16_t colour) {
    writers::SpriteParts parts;
    parts.x1 = length - 1;
    parts.runs.push_back({0, 0, std::vector<uint16_t>(static_cast<size_t>(length), colour)});
    return parts;
}

}  // namespace

TEST(RlSprite, LoadsAPictureAndDrawsItWithItsHotSpotAtThePoint) {
    const writers::Picture picture = Diamond();
    const SpritePtr sprite = LoadSprite(writers::WriteRLSprite(picture, 5, 4, {{3, 2, 77}}));
    // The box is relative to the hot spot. Twelve columns with the hot spot at 5 span -5 to 6, and
    // ten rows with it at 4 span -4 to 5.
    EXPECT_EQ(sprite->box.x0, -5);
    EXPECT_EQ(sprite->box.y0, -4);
    EXPECT_EQ(sprite->box.x1, 6);
    EXPECT_EQ(sprite->box.y1, 5);
    // The hot spot is kept as a pixel offset from the box's top left corner, here 4 * 128 + 5 =
    // 517.
    EXPECT_EQ(sprite->hotSpot, 4 * W + 5);
    EXPECT_EQ(SpriteStride, W);
    // The rim has to arrive as blend records; without them the pixel comparison below would not
    // exercise blending.
    EXPECT_FALSE(sprite->blends.empty());
    for (const SpriteRun& r : sprite->runs) EXPECT_EQ(r.offset, r.y * W + r.x);
    ASSERT_EQ(sprite->markerValues.size(), 1u);
    EXPECT_EQ(sprite->markerValues[0], 77);
    // Markers use the same offset rule as runs: x 3, y 2 becomes 2 * 128 + 3 = 259.
    EXPECT_EQ(sprite->markerOffsets[0], 2 * W + 3);

    Canvas canvas(W, H);
    const Rect* box = DrawSprite(canvas.Buffer(), 30, 20, sprite.get(), 0);
    // The result points at the shared SpriteBox rather than at the sprite's own box, and it holds
    // canvas coordinates: 30 - 5 = 25 and 20 - 4 = 16 for the top left corner.
    ASSERT_EQ(box, &SpriteBox);
    EXPECT_EQ(box->x0, 25);
    EXPECT_EQ(box->y0, 16);
    EXPECT_EQ(box->x1, 36);
    EXPECT_EQ(box->y1, 25);
    // The whole canvas is compared, so a pixel written outside the box fails as surely as a wrong
    // one inside. Subtracting 25 and 16 turns canvas coordinates back into picture coordinates.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const bool on = Inside(*box, x, y);
            const uint16_t want = on ? Expected(picture, x - 25, y - 16, Background(x, y)) : Background(x, y);
            ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
}

TEST(RlSprite, ClippedDrawsMatchTheUnclippedDrawInsideTheView) {
    const SpritePtr sprite = LoadSprite(writers::WriteRLSprite(Diamond(), 5, 4));
    Canvas reference(W, H);
    DrawSprite(reference.Buffer(), 30, 20, sprite.get(), 0);  // box 25..36 x 16..25, wholly inside

    const Rect views[] = {
        {31, 0, 127, 47},   // cuts the left side
        {0, 0, 30, 47},     // the right side
        {0, 19, 127, 47},   // the top
        {0, 0, 127, 22},    // the bottom
        {33, 22, 127, 47},  // a corner
        {28, 0, 30, 47},    // a band narrower than the runs: they are cut on both sides
        {28, 18, 33, 23},   // a window in the middle
    };
    for (const Rect& v : views) {
        // A fresh canvas for each view matters because blends mix with what is already there;
        // drawing twice on one canvas would blend the rim twice.
        Canvas canvas(W, H);
        canvas.Clip(v);
        ASSERT_NE(DrawSprite(canvas.Buffer(), 30, 20, sprite.get(), 0), nullptr);
        // Inside the view the clipped draw must equal the reference, and outside it the background
        // must be untouched, even where the sprite's box reaches.
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                ASSERT_EQ(canvas.At(x, y), Inside(v, x, y) ? reference.At(x, y) : Background(x, y))
                    << "view " << v.x0 << "," << v.y0 << "," << v.x1 << "," << v.y1 << " at " << x << "," << y;
    }

    // A sprite converted for another stride is still placed right.
    const SpritePtr other = LoadSprite(writers::WriteRLSprite(Diamond(), 5, 4), 333);
    // Offsets made for 333 pixels a row would land far from their place on a canvas of 128, so the
    // full pixel arrays are compared instead of just the box.
    Canvas canvas(W, H);
    DrawSprite(canvas.Buffer(), 30, 20, other.get(), 0);
    EXPECT_EQ(canvas.pixels, reference.pixels);
}

TEST(RlSprite, BoxTouchingTheViewAtOneCornerDrawsThatPixelOnly) {
    writers::Picture p(3, 3);
    p.Fill(255, 255, 255);
    const SpritePtr sprite = LoadSprite(writers::WriteRLSprite(p, 1, 1));
    Canvas canvas(W, H);
    // On a black canvas a non-zero pixel is a drawn one, which lets the loop below count them.
    canvas.Fill(0);
    canvas.Clip({20, 20, 40, 40});
    ASSERT_NE(DrawSprite(canvas.Buffer(), 19, 19, sprite.get(), 0), nullptr);  // box 18..20
    int drawn = 0;
    for (uint16_t px : canvas.pixels) drawn += px != 0;
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(canvas.At(20, 20), 0xFFFF);

    // One step further the box misses the view: nothing drawn, no box.
    canvas.Fill(0);
    // At x = 18 the box covers 17 to 19 and the view starts at 20, so it misses by one column. The
    // additive draw is tested with the same miss in y.
    EXPECT_EQ(DrawSprite(canvas.Buffer(), 18, 19, sprite.get(), 0), nullptr);
    EXPECT_EQ(DrawSpriteAdditive(canvas.Buffer(), 19, 18, sprite.get(), 1), nullptr);
    for (uint16_t px : canvas.pixels) ASSERT_EQ(px, 0);

    // A view without a buffer and a missing sprite draw nothing either.
    ClipView empty;
    // The edges cover the whole canvas, so the missing buffer is the only reason left for the draw
    // to return null.
    empty.x1 = W - 1;
    empty.y1 = H - 1;
    CurrentClipView = &empty;
    EXPECT_EQ(DrawSprite(canvas.Buffer(), 30, 30, sprite.get(), 0), nullptr);
    // The canvas's own view is put back so that the next null result comes from the missing sprite
    // and not from the empty view.
    CurrentClipView = &canvas.view;
    EXPECT_EQ(DrawSprite(canvas.Buffer(), 30, 30, nullptr, 0), nullptr);
    Rect box;
    EXPECT_EQ(SpriteBoxVisible(30, 30, nullptr, &box), 0);
}

TEST(RlSprite, RunsWithoutPixelsOnlyMoveThePosition) {
    writers::SpriteParts parts;
    parts.x1 = 9;
    parts.y1 = 2;
    // The empty runs before and after the real one must not shift it or survive loading: one run
    // remains, still at (6, 1).
    parts.runs = {{5, 0, {}}, {6, 1, {0xFFFF}}, {2, 2, {}}};
    const SpritePtr sprite = LoadSprite(writers::EncodeRLSprite(parts));
    ASSERT_EQ(sprite->runs.size(), 1u);
    Canvas canvas(W, H);
    canvas.Fill(0);
    DrawSprite(canvas.Buffer(), 20, 10, sprite.get(), 0);
    // The box now spans -3 to 6 and crosses the left edge, yet the pixel at 6 - 3 = 3 is visible.
    // Both draws share one canvas, hence the total of two pixels.
    DrawSprite(canvas.Buffer(), -3, 10, sprite.get(), 0);  // clipped
    int drawn = 0;
    for (uint16_t p : canvas.pixels) drawn += p != 0;
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(canvas.At(26, 11), 0xFFFF);
    EXPECT_EQ(canvas.At(3, 11), 0xFFFF);

    parts.runs = {{5, 0, {}}};  // nothing to draw at all
    const SpritePtr empty = LoadSprite(writers::EncodeRLSprite(parts));
    canvas.Fill(0);
    // The returned box says that the sprite's area is in view, not that a pixel was written, so it
    // is non-null even with no runs.
    EXPECT_NE(DrawSprite(canvas.Buffer(), 20, 10, empty.get(), 0), nullptr);
    DrawSpriteAdditive(canvas.Buffer(), 20, 10, empty.get(), 1);
    for (uint16_t p : canvas.pixels) ASSERT_EQ(p, 0);
}

TEST(RlSprite, BlendModesKeepTheirShareOfTheBackground) {
    struct Case {
        uint16_t mode;
        uint16_t want565, want555;
    };
    // The record's colour is 0, so the result is the background's share alone. From white, the red
    // channel of 31 is left at 24, 15, 7 and 3 for modes 1 to 4, which is about three quarters, a
    // half, a quarter and an eighth. Mode 9 is expected to act like mode 4.
    const Case cases[] = {
        {1, 0xC618, 0x6318}, {2, 0x7BEF, 0x3DEF}, {3, 0x39E7, 0x1CE7}, {4, 0x18E3, 0x0C63}, {9, 0x18E3, 0x0C63}};
    // 565 has to come first, because the 555 pass changes the engine's pixel format and the loop
    // does not set it back.
    for (const bool is555 : {false, true}) {
        if (is555) SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
        for (const Case& c : cases) {
            writers::SpriteParts parts;
            parts.blends.push_back({0, 0, c.mode, 0});
            const SpritePtr sprite = LoadSprite(writers::EncodeRLSprite(parts));
            Canvas canvas(W, H);
            canvas.Fill(is555 ? 0x7FFF : 0xFFFF);
            DrawSprite(canvas.Buffer(), 10, 10, sprite.get(), 0);
            EXPECT_EQ(canvas.At(10, 10), is555 ? c.want555 : c.want565) << "mode " << c.mode << " 555 " << is555;
            // The clipped path applies the record the same way.
            canvas.Fill(is555 ? 0x7FFF : 0xFFFF);
            canvas.Clip({10, 10, 10, 10});
            SpritePtr wide = LoadSprite([&] {
                writers::SpriteParts p = parts;
                // With a box of one pixel the sprite would lie wholly inside the one-pixel view.
                // Widening the box to 0..5 makes it cross the edge, which brings in the clipped
                // path without moving the record.
                p.x1 = 5;
                return writers::EncodeRLSprite(p);
            }());
            DrawSprite(canvas.Buffer(), 10, 10, wide.get(), 0);
            EXPECT_EQ(canvas.At(10, 10), is555 ? c.want555 : c.want565) << "clipped mode " << c.mode;
        }
    }
}

// Whole, a sprite's blends are taken mode by mode; clipped, record by record. Both must leave the
// same pixels, also when two records fall on one pixel and the second mixes what the first left.
TEST(RlSprite, BlendsOfMixedModesLeaveWhatTheirRecordOrderDoes) {
    writers::SpriteParts parts;
    // Drawn at 10 the box reaches 40, past the clipped view's right edge of 20, while the records
    // at 10 to 17 stay visible in both draws.
    parts.x1 = 30;
    const uint16_t modes[] = {3, 1, 4, 2, 1, 3, 9, 2};
    // 0x0821 is one step in each channel, so record i adds i to red, green and blue. The largest,
    // 7, still fits on top of the 24 that mode 1 leaves of a full red channel.
    for (int32_t i = 0; i < 8; ++i) parts.blends.push_back({i, 0, modes[i], static_cast<uint16_t>(0x0821 * i)});
    writers::SpriteParts twice = parts;
    // Both doubled pixels get the higher mode first: pixel 2 has mode 4 and then 2, pixel 5 has
    // mode 3 and then 1. Working through the modes in rising order would swap them and change the
    // result.
    twice.blends.push_back({2, 0, 2, 0x1000});
    twice.blends.push_back({5, 0, 1, 0x0020});
    for (const writers::SpriteParts* p : {&parts, &twice}) {
        const SpritePtr sprite = LoadSprite(writers::EncodeRLSprite(*p));
        Canvas whole(W, H);
        DrawSprite(whole.Buffer(), 10, 10, sprite.get(), 0);
        Canvas clipped(W, H);
        clipped.Clip({10, 0, 20, H - 1});
        DrawSprite(clipped.Buffer(), 10, 10, sprite.get(), 0);
        for (int32_t x = 10; x < 18; ++x) {
            // Guards the comparison below, which would also hold if neither draw had touched the
            // pixel.
            EXPECT_NE(whole.At(x, 10), Background(x, 10)) << x;
            EXPECT_EQ(whole.At(x, 10), clipped.At(x, 10)) << x << (p == &twice ? " twice" : "");
        }
    }
}

TEST(RlSprite, AdditiveDrawsAddOrMixAQuarterAndIgnoreBlendRecords) {
    writers::SpriteParts parts;
    parts.x1 = 19;
    parts.y1 = 1;
    parts.runs.push_back({0, 0, std::vector<uint16_t>(20, 0xFFFF)});
    parts.runs.push_back({0, 1, std::vector<uint16_t>(20, 0x0000)});
    // This record falls at x = 45, inside the clipped view too, so applying it would spoil the
    // expected value of that pixel in all four combinations.
    parts.blends.push_back({5, 0, 2, 0x1234});
    const SpritePtr sprite = LoadSprite(writers::EncodeRLSprite(parts));
    for (const int32_t saturate : {1, 0}) {
        for (const bool clipped : {false, true}) {
            Canvas canvas(W, H);
            // The view keeps 44 to 52 of the runs' 40 to 59, so both ends are cut at once.
            if (clipped) canvas.Clip({44, 0, 52, H - 1});
            ASSERT_EQ(DrawSpriteAdditive(canvas.Buffer(), 40, 10, sprite.get(), saturate), &AdditiveSpriteBox);
            for (int32_t x = 40; x < 60; ++x) {
                const bool on = !clipped || (x >= 44 && x <= 52);
                const uint16_t d0 = Background(x, 10), d1 = Background(x, 11);
                // A quarter of the background is swapped for a quarter of the sprite's colour. The
                // mask 0x39E7 clears the bits that a shift by two carries into the next channel,
                // so the sum cannot spill over: white on white gives 0xC618 + 0x39E7 = 0xFFFF.
                const uint16_t quarterWhite = static_cast<uint16_t>(d0 - ((d0 >> 2) & 0x39E7) + (0xFFFF >> 2 & 0x39E7));
                const uint16_t quarterBlack = static_cast<uint16_t>(d1 - ((d1 >> 2) & 0x39E7));
                // Under saturation white forces full white and black adds nothing, which is why
                // the second row then equals the background.
                EXPECT_EQ(canvas.At(x, 10), !on ? d0 : saturate ? 0xFFFF : quarterWhite) << x;
                EXPECT_EQ(canvas.At(x, 11), !on ? d1 : saturate ? d1 : quarterBlack) << x;
            }
        }
    }
    // The saturated sum clamps each channel on its own, and no channel's overflow reaches another.
    const struct {
        // 0xF7DF is 30, 62, 31, so adding one to each channel gives 31, 63 and a blue held at 31.
        // In the last case nothing is clamped: 15, 31, 15 becomes 16, 32, 16, which is 0x8410.
        uint16_t background, sprite, want;
    } sums[] = {
        {0xF7DF, 0x0821, 0xFFFF}, {0xF800, 0x0801, 0xF801}, {0x07E0, 0x0821, 0x0FE1},
        {0x001F, 0x0821, 0x083F}, {0x8410, 0x8410, 0xFFFF}, {0x7BEF, 0x0821, 0x8410},
    };
    for (const auto& c : sums) {
        const SpritePtr dim = LoadSprite(writers::EncodeRLSprite(OneRun(1, c.sprite)));
        Canvas canvas(W, H);
        canvas.At(3, 3) = c.background;
        // This call takes the address of the hot spot's pixel and no coordinates or view, so the
        // caller must make sure the runs fit on the canvas.
        DrawSpriteAdditiveRuns(&canvas.At(3, 3), dim.get(), 1);
        EXPECT_EQ(canvas.At(3, 3), c.want) << std::hex << c.background << " + " << c.sprite;
    }
}

TEST(RlSprite, ScatterLetsUpToAQuarterOfEachRunShowTheBackground) {
    struct Case {
        int32_t length;
        Rect view;
        int minShown, maxShown;
    };
    const Case cases[] = {
        {3, {0, 0, W - 1, H - 1}, 1, 1},     // 3 / 4 is raised to one position
        {100, {0, 0, W - 1, H - 1}, 1, 16},  // 25 positions are capped at 16
        {100, {0, 0, 49, H - 1}, 1, 10},     // clipped to 40 pixels: 10 positions
    };
    for (const Case& c : cases) {
        const SpritePtr sprite = LoadSprite(writers::EncodeRLSprite(OneRun(c.length, 0xF800)));
        // The seed decides which pixels are left out, so the counts are checked as a range over
        // forty fixed seeds, which keeps a failure repeatable.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SetRandomSeed(seed);
            Canvas canvas(W, H);
            canvas.Fill(0);
            canvas.Clip(c.view);
            DrawSprite(canvas.Buffer(), 10, 5, sprite.get(), 1);
            int shown = 0, drawn = 0;
            for (int32_t x = 10; x < 10 + c.length; ++x) {
                // Pixels past the view's right edge must stay black. They are left out of the
                // counts, where they would pass for background showing through.
                if (x > c.view.x1) {
                    ASSERT_EQ(canvas.At(x, 5), 0);
                    continue;
                }
                shown += canvas.At(x, 5) == 0;
                drawn += canvas.At(x, 5) == 0xF800;
            }
            EXPECT_GE(shown, c.minShown) << c.length << " seed " << seed;
            EXPECT_LE(shown, c.maxShown) << c.length << " seed " << seed;
            // No pixel may hold a third value. The visible length is the run cut at the view: with
            // x1 = 49 and a start of 10 it is 40, and otherwise it is the full run.
            EXPECT_EQ(shown + drawn, std::min(c.length, c.view.x1 - 9));
        }
    }
}

TEST(RlSprite, StrideZeroLoadsUnconvertedAndConvertsLater) {
    const std::vector<uint8_t> bytes = writers::WriteRLSprite(Diamond(), 5, 4);
    const SpritePtr sprite = LoadSprite(bytes, 0);
    EXPECT_EQ(sprite->stride, 0);
    EXPECT_EQ(sprite->hotSpot, 0);
    // Converting later must give the same sprite as converting during the load, which the two
    // canvases below compare.
    RLSpriteToScreen(sprite.get(), W);
    Canvas a(W, H), b(W, H);
    DrawSprite(a.Buffer(), 30, 20, sprite.get(), 0);
    DrawSprite(b.Buffer(), 30, 20, LoadSprite(bytes).get(), 0);
    EXPECT_EQ(a.pixels, b.pixels);
    // DrawSpriteRuns draws the same at the hot spot's address.
    Canvas c(W, H);
    // No view is passed here, so the whole box has to lie on the canvas, as 25..36 by 16..25 does.
    DrawSpriteRuns(&c.At(30, 20), sprite.get());
    EXPECT_EQ(c.pixels, a.pixels);
}

TEST(RlSprite, NamedFilesAreOpenedAndRays) {
    const std::string path = testing::TempDir() + "rl_sprite_test.sh";
    std::vector<std::vector<uint8_t>> frames;
    // The widths 1, 2 and 3 give x1 values of 0, 1 and 2, so a frame's box tells which one it is.
    for (int i = 1; i <= 3; ++i) {
        writers::Picture p(i, 1);
        p.Fill(255, 255, 255);
        frames.push_back(writers::WriteRLSprite(p, 0, 0));
    }
    ASSERT_TRUE(writers::WriteFileAtomic(path, writers::WriteRlsRay(frames)));
    RlsRay* ray = LoadRlsRay(path.c_str(), W, nullptr);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->frameCount, 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RlsRayFrame(ray, i)->box.x1, i);
    EXPECT_EQ(RlsRayFrame(ray, 3), nullptr);
    EXPECT_EQ(RlsRayFrame(ray, -1), nullptr);
    FreeRlsRay(ray);

    // The same path now holds a single sprite, the three-pixel frame, instead of a ray.
    ASSERT_TRUE(writers::WriteFileAtomic(path, frames[2]));
    RLSprite* sprite = LoadRLSprite(path.c_str(), W, nullptr);
    EXPECT_EQ(sprite->box.x1, 2);
    FreeRLSprite(sprite);
    std::remove(path.c_str());

    // A fresh ray has its slots but no frames, so a valid index also yields null, and freeing must
    // cope with the empty slots.
    RlsRay* empty = RlsRayInit(2);
    EXPECT_EQ(empty->frameCount, 2u);
    EXPECT_EQ(RlsRayFrame(empty, 1), nullptr);
    FreeRlsRay(empty);
}

TEST(RlSprite, FamilySlotTablesShareRaysAndRestoreNames) {
    // The number of frames serves as the ray's identity in the checks below.
    const auto rayOf = [](int frames) {
        std::vector<std::vector<uint8_t>> f;
        for (int i = 0; i < frames; ++i) f.push_back(writers::EncodeRLSprite(OneRun(1, 0xFFFF)));
        return writers::WriteRlsRay(f);
    };
    // A slot that names itself takes the next ray in the file and one that names another slot
    // shares that slot's ray. Three rays therefore serve four slots: slot 2 repeats slot 1, and
    // the third ray goes to slot 3.
    const ByteFile file(writers::WriteRlsFamily({0, 1, 1, 3}, {rayOf(1), rayOf(2), rayOf(3)}, {"Alpha", "", "Beta"}));
    RlsFamily* family = RlsFamilyLoad("test.shp", W, file.get());
    ASSERT_EQ(family->rays.count, 16);
    // The lambda captures the family pointer by reference, so it keeps working after the variable
    // is pointed at the next family.
    const auto ray = [&](int slot) { return static_cast<RlsRay*>(PtrArrayGetAt(&family->rays, slot)); };
    EXPECT_EQ(ray(0)->frameCount, 1u);
    EXPECT_EQ(ray(1)->frameCount, 2u);
    EXPECT_EQ(ray(1), ray(2));
    EXPECT_EQ(ray(3)->frameCount, 3u);
    EXPECT_EQ(ray(4), nullptr);
    ASSERT_EQ(family->names.count, 3);
    EXPECT_STREQ(PtrListGetPtr<char>(&family->names, 0), "Alpha");
    // An empty name keeps its place, so the names after it do not move down.
    EXPECT_STREQ(PtrListGetPtr<char>(&family->names, 1), "");
    EXPECT_STREQ(PtrListGetPtr<char>(&family->names, 2), "Beta");
    FreeRlsFamily(family);

    // A table naming a later slot: slot 0's read ray is used by no slot, both slots get the next.
    const ByteFile odd(writers::WriteRlsFamily({1, 1}, {rayOf(1), rayOf(2)}, {}));
    family = RlsFamilyLoad("odd.shp", W, odd.get());
    EXPECT_EQ(ray(0), ray(1));
    EXPECT_EQ(ray(0)->frameCount, 2u);
    FreeRlsFamily(family);

    // Names end at the end of the file as well.
    std::vector<uint8_t> cut = writers::WriteRlsFamily({0}, {rayOf(1)}, {"Gamma"});
    // The byte removed is the terminator of the last name.
    cut.pop_back();
    const ByteFile cutFile(cut);
    family = RlsFamilyLoad("cut.shp", W, cutFile.get());
    EXPECT_STREQ(PtrListGetPtr<char>(&family->names, 0), "Gamma");
    FreeRlsFamily(family);
}

TEST(RlSprite, DamagedFilesEndTheGameWithTheLoadersMessage) {
    const std::vector<uint8_t> good = writers::EncodeRLSprite(OneRun(3, 0xFFFF));
    // Overwrites four bytes, lowest first, in a copy of the good file, so the cases do not affect
    // one another. It reaches sizes that the writer would always make consistent.
    const auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    // Edits the parts before encoding, so the file's structure stays whole and just the chosen
    // value is wrong.
    const auto parts = [](auto edit) {
        writers::SpriteParts p = OneRun(3, 0xFFFF);
        edit(p);
        return writers::EncodeRLSprite(p);
    };
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 47), "LoadRLSprite: Unable to read file"},
        {patched(0, 1000), "LoadRLSprite: Unable to read file"},  // run block past the end
        {patched(0, 0xFFFFFFFF), "LoadRLSprite: Unable to read file"},
        {patched(4, 2), "LoadRLSprite: Unable to read file"},    // blend block past the end
        {patched(8, 100), "LoadRLSprite: Unable to read file"},  // markers past the end
        {patched(52, 1000), "LoadRLSprite: Bad run data"},       // pixels past the run block
        {patched(0, 1), "LoadRLSprite: Bad run data"},           // half a run header
        {parts([](auto& p) { p.runs[0].x = 1; }), "LoadRLSprite: Run outside the sprite's box"},
        {parts([](auto& p) { p.runs[0].x = -1; }), "LoadRLSprite: Run outside the sprite's box"},
        {parts([](auto& p) { p.runs[0].y = 1; }), "LoadRLSprite: Run outside the sprite's box"},
        {parts([](auto& p) {
             // A run without pixels draws nothing, yet its position is still checked against the
             // box.
             p.runs.push_back({0, -300, {}});
         }),
         "LoadRLSprite: Run outside the sprite's box"},
        {parts([](auto& p) { p.hotX = 1; }), "LoadRLSprite: Run outside the sprite's box"},
        {parts([](auto& p) {
             // The box ends at x = 2, so this record is one pixel too far right.
             p.blends.push_back({3, 0, 1, 0});
         }),
         "LoadRLSprite: Blend record outside the sprite's box"},
        {parts([](auto& p) { p.x1 = -1; }), "LoadRLSprite: Bad bounding box"},
        {parts([](auto& p) { p.y0 = -70000; }), "LoadRLSprite: Bad bounding box"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_EQ(SpriteFailure(bytes), message);
    EXPECT_EQ(FatalMessage([] { LoadRLSprite("/nonexistent/a.rls", W, nullptr); }),
              "LoadRLSprite: Unable to open file");
}

TEST(RlSprite, DamagedRaysAndFamiliesEndTheGameWithTheLoadersMessage) {
    const std::vector<uint8_t> frame = writers::EncodeRLSprite(OneRun(1, 0xFFFF));
    const std::vector<uint8_t> ray = writers::WriteRlsRay({frame, frame});
    const std::vector<uint8_t> family = writers::WriteRlsFamily({0}, {ray}, {"x"});
    // The file is opened inside the guarded call, and the loader is a parameter so that rays and
    // families share the same steps.
    const auto run = [](auto load, const std::vector<uint8_t>& bytes) {
        return FatalMessage([&] {
            const ByteFile file(bytes);
            load(file.get());
        });
    };
    const auto loadRay = [](FILE* f) { FreeRlsRay(LoadRlsRay("t.sh", W, f)); };
    const auto loadFamily = [](FILE* f) { FreeRlsFamily(RlsFamilyLoad("t.shp", W, f)); };

    EXPECT_EQ(run(loadRay, family), "LoadRlsRay: Not a RlsRay file");
    EXPECT_EQ(run(loadRay, {0x01}), "LoadRlsRay: Unable to read file");
    EXPECT_EQ(run(loadRay, {0x01, 0xAE, 0x02}), "LoadRlsRay: Unable to read file");
    // Losing the last byte damages the second frame, so the message comes from the sprite loader
    // that the ray loader calls.
    EXPECT_EQ(run(loadRay, std::vector<uint8_t>(ray.begin(), ray.end() - 1)), "LoadRLSprite: Unable to read file");
    EXPECT_EQ(FatalMessage([] { LoadRlsRay("/nonexistent/a.sh", W, nullptr); }), "LoadRlsRay: Unable to open file");

    EXPECT_EQ(run(loadFamily, ray), "RlsFamilyLoad: Not a RlsFamily file");
    EXPECT_EQ(run(loadFamily, {0x02}), "RlsFamilyLoad: Unable to read file");
    EXPECT_EQ(run(loadFamily, {0x02, 0xAE, 0x01, 0x00}), "RlsFamily: Unable to read file");
    EXPECT_EQ(run(loadFamily, {0x02, 0xAE, 0x02, 0x00, 0x00, 0x00, 0x00}), "RlsFamily: Unable to read file");
    // Six bytes cannot hold a table for 53 slots, so this message shows that the count is checked
    // before the table is read.
    EXPECT_EQ(run(loadFamily, {0x02, 0xAE, 53, 0x00, 0x00, 0x00}), "RlsFamilyLoad: Too many slots (53)");
    EXPECT_EQ(run(loadFamily, std::vector<uint8_t>(family.begin(), family.begin() + 12)),
              "LoadRLSprite: Unable to read file");
    // A name of 1027 characters is expected to load, and one more is expected to fail.
    std::vector<uint8_t> longName = writers::WriteRlsFamily({0}, {ray}, {std::string(1027, 'n')});
    EXPECT_EQ(run(loadFamily, longName), "");
    // Stored names are XORed with the key, so the extra character is encoded the same way. It goes
    // in before the last byte, which is the terminator.
    longName.insert(longName.end() - 1, static_cast<uint8_t>('n' ^ RlsFamilyNameKey));
    EXPECT_EQ(run(loadFamily, longName), "RlsFamilyLoad: Name too long");
    EXPECT_EQ(FatalMessage([] { RlsFamilyLoad("/nonexistent/a.shp", W, nullptr); }), "RlsFamily: Unable to open file");
}
