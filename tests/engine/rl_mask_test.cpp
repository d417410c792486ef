/*
 * Tests run-length masks from encoded bytes to drawn pixels. The writers produce a file image,
 * LoadMask passes it to the loader, and DrawRLMask fills the runs in one colour on a Canvas that
 * is compared pixel by pixel. Clipping comes from a global view that Canvas sets up, so the canvas
 * has to be made or clipped before the draw. The remaining tests cover odd entry counts, runs too
 * long or too far apart for one entry, and damaged files that must end in a fatal error.
 */
#include "engine/rl_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/byte_file.h"
#include "support/test_canvas.h"
#include "writers/rlm_writer.h"

using testcanvas::Background;
using testcanvas::Canvas;
using testcanvas::Inside;
using testfiles::ByteFile;
using testfiles::FatalMessage;

namespace {

constexpr int32_t W = 400;
constexpr int32_t H = 200;
constexpr uint16_t Ink = 0xF81F;

// Lets MaskPtr return a mask through FreeRLMask, the loader's counterpart, instead of a plain
// delete.
struct MaskDeleter {
    void operator()(RLMask* m) const { FreeRLMask(m); }
};
using MaskPtr = std::unique_ptr<RLMask, MaskDeleter>;

// The ByteFile ends with this function, so the returned mask may not depend on it.
MaskPtr LoadMask(const std::vector<uint8_t>& bytes, int32_t stride = W) {
    const ByteFile file(bytes);
    return MaskPtr(LoadRLMask("test.rlm", stride, file.get()));
}

// A ring: set where the distance from the centre lies between 3 and 7.
writers::Picture Ring() {
    writers::Picture p(16, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            // Coordinates are doubled to keep the centre, 7.5, in whole numbers; radii 3 and 7
            // become 6 and 14, squared 36 and 196. Pixel (4, 7) gives 49 + 1 = 50 and is set,
            // while (7, 7) gives 2 and stays in the hole.
            const int32_t d = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            if (d >= 36 && d <= 196) p.Set(x, y, 0, 0, 0, 255);
        }
    return p;
}

}  // namespace

TEST(RlMask, FillsItsShapeInTheColourWithTheHotSpotAtThePoint) {
    const writers::Picture ring = Ring();
    const MaskPtr mask = LoadMask(writers::WriteRLMask(ring, 8, 8));
    // The hot spot is stored as one pixel offset for the load stride: 8 rows of 400 plus 8 is
    // 3208.
    EXPECT_EQ(mask->hotSpot, 8 * W + 8);
    EXPECT_EQ(MaskStride, W);
    Canvas canvas(W, H);
    const Rect* box = DrawRLMask(canvas.Buffer(), 50, 40, mask.get(), Ink);
    ASSERT_EQ(box, &MaskBox);
    // The box starts at the point less the hot spot, 50 - 8 = 42, and its edges are inclusive: the
    // last row is 40 - 8 + 15 = 47.
    EXPECT_EQ(box->x0, 42);
    EXPECT_EQ(box->y1, 47);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Inside must come first, as it keeps ring.At from being asked for pixels beyond the
            // 16 by 16 picture.
            const bool set = Inside(*box, x, y) && ring.At(x - 42, y - 32)[3] == 255;
            ASSERT_EQ(canvas.At(x, y), set ? Ink : Background(x, y)) << x << "," << y;
        }
    // DrawRLMaskRuns at the hot spot's address draws the same.
    Canvas direct(W, H);
    DrawRLMaskRuns(&direct.At(50, 40), mask.get(), Ink);
    EXPECT_EQ(direct.pixels, canvas.pixels);
}

TEST(RlMask, ClippedDrawsMatchTheUnclippedDrawInsideTheView) {
    const MaskPtr mask = LoadMask(writers::WriteRLMask(Ring(), 8, 8));
    Canvas reference(W, H);
    DrawRLMask(reference.Buffer(), 50, 40, mask.get(), Ink);  // box 42..57 x 32..47
    // The views cut the box at the left, right, top and bottom, then on four sides at once, and
    // the last leaves only its bottom row.
    const Rect views[] = {{46, 0, W - 1, H - 1}, {0, 0, 53, H - 1}, {0, 36, W - 1, H - 1},
                          {0, 0, W - 1, 44},     {44, 34, 47, 45},  {0, 47, W - 1, 47}};
    for (const Rect& v : views) {
        Canvas canvas(W, H);
        canvas.Clip(v);
        ASSERT_NE(DrawRLMask(canvas.Buffer(), 50, 40, mask.get(), Ink), nullptr);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                ASSERT_EQ(canvas.At(x, y), Inside(v, x, y) ? reference.At(x, y) : Background(x, y))
                    << "view " << v.x0 << "," << v.y0 << " at " << x << "," << y;
    }
    // Outside the view, with no buffer in the view, or a mask made for another stride.
    Canvas canvas(W, H);
    canvas.Clip({100, 100, 120, 120});
    EXPECT_EQ(DrawRLMask(canvas.Buffer(), 50, 40, mask.get(), Ink), nullptr);
    // Has valid bounds but no buffer, so the refusal cannot be blamed on the box lying outside.
    ClipView empty;
    empty.x1 = W - 1;
    empty.y1 = H - 1;
    CurrentClipView = &empty;
    EXPECT_EQ(DrawRLMask(canvas.Buffer(), 50, 40, mask.get(), Ink), nullptr);
    canvas.Clip({0, 0, W - 1, H - 1});
    Rect box;
    EXPECT_EQ(RLMaskBoxVisible(50, 40, nullptr, &box), 0);
    // A mask loaded for stride 77 must still draw the same ring on a canvas 400 wide. The
    // comparison also shows that the refused draws before it left no pixels behind.
    DrawRLMask(canvas.Buffer(), 50, 40, LoadMask(writers::WriteRLMask(Ring(), 8, 8), 77).get(), Ink);
    EXPECT_EQ(canvas.pixels, reference.pixels);
}

TEST(RlMask, EmptyAndOddEntryCountsDrawOnlyCompletePairs) {
    writers::MaskParts parts;
    parts.x1 = 9;
    parts.y1 = 1;
    parts.runs = {{0, 0, 4}, {2, 1, 5}};
    struct Case {
        int64_t entries;
        int wantPixels;
    };
    // Two entries make one run, so three entries draw just the first run's 4 pixels and the odd
    // one is ignored; four draw 4 + 5 = 9.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 4}, Case{4, 9}}) {
        parts.entryCountOverride = c.entries;
        const MaskPtr mask = LoadMask(writers::EncodeRLMask(parts));
        EXPECT_EQ(mask->entryCount, static_cast<uint32_t>(c.entries));
        Canvas canvas(W, H);
        canvas.Fill(0);
        // The box is visible even when no run is drawn, so the result is not null for zero
        // entries.
        EXPECT_NE(DrawRLMask(canvas.Buffer(), 5, 5, mask.get(), Ink), nullptr);
        int drawn = 0;
        for (uint16_t p : canvas.pixels) drawn += p == Ink;
        EXPECT_EQ(drawn, c.wantPixels) << c.entries << " entries";
    }
}

TEST(RlMask, RunCrossingTheViewIsFilledBetweenItsEdgesOnly) {
    writers::MaskParts parts;
    parts.x1 = 99;
    parts.runs = {{0, 0, 100}};
    const MaskPtr mask = LoadMask(writers::EncodeRLMask(parts));
    Canvas canvas(W, H);
    canvas.Fill(0);
    canvas.Clip({30, 0, 39, H - 1});
    DrawRLMask(canvas.Buffer(), 0, 7, mask.get(), Ink);
    // The run starts left of the view and ends right of it, so both ends are trimmed and 10 of its
    // 100 pixels remain.
    for (int32_t x = 0; x < 120; ++x) EXPECT_EQ(canvas.At(x, 7), x >= 30 && x <= 39 ? Ink : 0) << x;
}

TEST(RlMask, FarApartRunsSurviveTheEightBitSteps) {
    // Runs 380 pixels and 150 rows apart need stepping-stone entries; long runs need splitting.
    writers::Picture p(390, 160);
    p.Set(0, 0, 0, 0, 0);
    p.Set(385, 0, 0, 0, 0);
    p.Set(3, 155, 0, 0, 0);
    p.Set(389, 159, 0, 0, 0);
    const MaskPtr mask = LoadMask(writers::WriteRLMask(p, 0, 0));
    Canvas canvas(W, H);
    canvas.Fill(0);
    DrawRLMask(canvas.Buffer(), 2, 1, mask.get(), Ink);
    int drawn = 0;
    for (uint16_t px : canvas.pixels) drawn += px == Ink;
    // Exactly four pixels: the stepping-stone entries move the position without painting.
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(canvas.At(2, 1), Ink);
    EXPECT_EQ(canvas.At(387, 1), Ink);
    EXPECT_EQ(canvas.At(5, 156), Ink);
    EXPECT_EQ(canvas.At(391, 160), Ink);

    writers::MaskParts longRun;
    longRun.x1 = 65536;
    longRun.runs = {{0, 0, 65537}};
    const MaskPtr split = LoadMask(writers::EncodeRLMask(longRun));
    // Zero-length runs are left out, since they only carry the position. The 65537 pixels are
    // split at 65535, leaving a second run of 2.
    std::vector<MaskRun> filled;
    for (const MaskRun& r : split->runs)
        if (r.length > 0) filled.push_back(r);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[1].x, 65535);
    EXPECT_EQ(filled[0].length + filled[1].length, 65537u);
}

TEST(RlMask, DamagedFilesEndTheGameWithTheLoadersMessage) {
    writers::MaskParts parts;
    parts.x1 = 3;
    parts.runs = {{0, 0, 4}};
    const std::vector<uint8_t> good = writers::EncodeRLMask(parts);
    // Edits a fresh copy of the good parts, so a case differs from a loadable mask only by its own
    // edit.
    const auto with = [&](auto edit) {
        writers::MaskParts p = parts;
        edit(p);
        return writers::EncodeRLMask(p);
    };
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 27), "LoadRLMask: Unable to read from file"},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), "LoadRLMask: Unable to read to file"},
        {with([](auto& p) { p.entryCountOverride = 0xFFFFFFFF; }), "LoadRLMask: Unable to read to file"},
        {with([](auto& p) { p.runs[0].length = 5; }), "LoadRLMask: Run outside the mask's box"},
        {with([](auto& p) { p.runs[0].x = -1; }), "LoadRLMask: Run outside the mask's box"},
        {with([](auto& p) { p.hotY = 1; }), "LoadRLMask: Run outside the mask's box"},
        {with([](auto& p) {
             // Even a run of length 0 is checked against the box, although it would draw nothing.
             p.runs.push_back({0, -5, 0});
         }),
         "LoadRLMask: Run outside the mask's box"},
        {with([](auto& p) { p.x1 = -1; }), "LoadRLMask: Bad bounding box"},
        {with([](auto& p) { p.y1 = 1 << 20; }), "LoadRLMask: Bad bounding box"},
    };
    for (const auto& c : cases) EXPECT_EQ(FatalMessage([&] { LoadMask(c.first); }), c.second);
    // With no file passed in, the loader has to open the path itself, and this is the failure
    // reported when it cannot.
    EXPECT_EQ(FatalMessage([] { LoadRLMask("/nonexistent/a.rlm", W, nullptr); }), "LoadRLMask: Unable to open file");
}
