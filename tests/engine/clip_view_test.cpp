/*
 * Checks rectangle arithmetic, the dirty rectangle list, fills and copies, canvas modes and clip
 * views, mostly against an 800 by 600 buffer of 16-bit pixels. Rectangles include both of their
 * corners, so a width is x1 - x0 + 1, and many expected counts rest on that. The dirty list and
 * the current and screen views are global, so the steps inside a test build on each other and
 * their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"

namespace {

class ClipViewTest : public ::testing::Test {
protected:
    // The fills and copies take no stride or height, so the configured screen size has to match
    // the buffer's 800 by 600.
    void SetUp() override {
        SetScreenWidth(800);
        SetScreenHeight(600);
    }
    std::vector<uint16_t> buffer = std::vector<uint16_t>(800 * 600, 0);
    uint16_t At(int x, int y) const { return buffer[static_cast<size_t>(y) * 800 + x]; }
    long Count(uint16_t colour) const { return std::count(buffer.begin(), buffer.end(), colour); }
};

// Nothing resets these two. One test uses them and counts on from 0, so a second user would upset
// its totals.
int CalledWith = -1;
int Calls = 0;
void ModeCallback(int32_t argument) {
    CalledWith = argument;
    ++Calls;
}

bool SameRect(const Rect& a, const Rect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

}  // namespace

TEST(Rects, OverlapContainmentPointAndUnion) {
    struct Case {
        Rect a, b;
        int overlap, containment;
    };
    const Case cases[] = {
        {{0, 0, 9, 9}, {9, 9, 20, 20}, 1, 0},  // shared corner pixel
        {{0, 0, 9, 9}, {10, 0, 20, 9}, 0, 0},  // side by side
        {{0, 0, 9, 9}, {0, 0, 9, 9}, 1, -1},   // equal
        {{0, 0, 5, 5}, {2, 2, 3, 3}, 1, 1},    // b inside a
        {{2, 2, 3, 3}, {0, 0, 5, 5}, 1, -1},   // a inside b
        {{0, 0, 5, 5}, {3, 3, 8, 8}, 1, 0},    // overlapping, not nested
        {{0, 0, 5, 5}, {0, 6, 5, 9}, 0, 0},    // one row apart
    };
    // Overlap must not depend on the order of the arguments. Containment does, since its sign
    // tells which rectangle is the inner one, so it is checked one way only.
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(&c.a, &c.b), c.overlap);
        EXPECT_EQ(RectsOverlap(&c.b, &c.a), c.overlap);
        EXPECT_EQ(RectContainment(&c.a, &c.b), c.containment);
    }
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(PointInRect(&r, Point16{10, 20}), 1);
    EXPECT_EQ(PointInRect(&r, Point16{30, 40}), 1);
    EXPECT_EQ(PointInRect(&r, Point16{31, 40}), 0);
    EXPECT_EQ(PointInRect(&r, Point16{10, 19}), 0);
    Rect u{10, 10, 20, 20};
    const Rect other{5, 15, 12, 30};
    // The first rectangle grows in place: the smaller of each low edge, 5 and 10, and the larger
    // of each high edge, 20 and 30.
    RectUnion(&u, &other);
    EXPECT_TRUE(SameRect(u, Rect{5, 10, 20, 30}));
}

TEST_F(ClipViewTest, DirtyListDropsCoveredRectsAndKeepsOrder) {
    const Rect a{0, 0, 9, 9}, b{20, 0, 29, 9}, c{40, 0, 49, 9}, d{100, 100, 110, 110};
    AddDirtyRect(&a);
    // d goes in second so that the covering rectangle later removes entries on both sides of it.
    // What is left is d, moved up to index 0, with the new rectangle appended after it.
    AddDirtyRect(&d);
    AddDirtyRect(&b);
    AddDirtyRect(&c);
    ASSERT_EQ(DirtyRectCount(), 4);
    const Rect inside{2, 2, 3, 3};
    AddDirtyRect(&inside);
    AddDirtyRect(&a);  // equal counts as inside
    AddDirtyRect(nullptr);
    EXPECT_EQ(DirtyRectCount(), 4);
    const Rect cover{0, 0, 60, 20};  // covers a, b and c, not d
    AddDirtyRect(&cover);
    ASSERT_EQ(DirtyRectCount(), 2);
    EXPECT_TRUE(SameRect(DirtyRects()[0], d));
    EXPECT_TRUE(SameRect(DirtyRects()[1], cover));
}

TEST_F(ClipViewTest, SixtyFifthDirtyRectBecomesTheWholeScreen) {
    for (int i = 0; i < 64; ++i) {
        // Each rectangle is 6 pixels wide at a spacing of 10, so none covers another and all 64
        // stay in the list.
        const Rect r{i * 10, 0, i * 10 + 5, 5};
        AddDirtyRect(&r);
    }
    ASSERT_EQ(DirtyRectCount(), 64);
    const Rect extra{0, 100, 5, 105};
    // The list is full, so instead of growing it collapses to a single rectangle covering the
    // screen.
    AddDirtyRect(&extra);
    ASSERT_EQ(DirtyRectCount(), 1);
    EXPECT_TRUE(SameRect(DirtyRects()[0], Rect{0, 0, 799, 599}));
    AddDirtyRect(&extra);  // inside the whole screen: dropped
    EXPECT_EQ(DirtyRectCount(), 1);
}

TEST_F(ClipViewTest, FillBoxStopsAtTheLastScreenRow) {
    // Rows 590 to 700 are cut to 590 to 599, which leaves 5 columns by 10 rows.
    FillBox(buffer.data(), 10, 590, 14, 700, 7);
    EXPECT_EQ(Count(7), 5 * 10);
    EXPECT_EQ(At(10, 599), 7);
    EXPECT_EQ(At(14, 590), 7);
    EXPECT_EQ(At(15, 590), 0);
    EXPECT_EQ(At(9, 590), 0);

    FillBox(buffer.data(), 3, 0, 3, 4, 9);  // one column
    EXPECT_EQ(Count(9), 5);
    EXPECT_EQ(At(3, 4), 9);
    EXPECT_EQ(At(4, 0), 0);

    // With x1 one below x0 the width works out as 0.
    const Rect r{101, 50, 101 - 1, 60};  // zero width writes nothing
    FillRect(buffer.data(), &r, 11);
    EXPECT_EQ(Count(11), 0);
}

TEST_F(ClipViewTest, FillSpanWritesExactlyCountPixelsAtAnyAlignment) {
    // Four starting pixels shift the address by 0, 2, 4 and 6 bytes, and the counts mix odd and
    // even lengths. The pixels just before and just after the span must stay 0, which catches a
    // write that is rounded up to a larger unit.
    for (int offset = 0; offset < 4; ++offset) {
        for (int count : {0, 1, 2, 3, 7, 16, 33, 800}) {
            std::fill(buffer.begin(), buffer.end(), 0);
            FillSpan(buffer.data() + 1000 + offset, 0xABCD, count);
            EXPECT_EQ(Count(0xABCD), count) << "offset " << offset << " count " << count;
            EXPECT_EQ(buffer[999 + offset], 0);
            EXPECT_EQ(buffer[1000 + offset + count], 0);
        }
    }
}

TEST_F(ClipViewTest, CopyRectMovesOnlyTheRect) {
    std::vector<uint16_t> source(800 * 600);
    // The multiplier is odd, so values repeat only after 65536 pixels and a copy shifted by a
    // column or a row shows up.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i * 7 + 1);
    // The whole screen, an odd width from an odd column, a single pixel, and two columns starting
    // at an odd one.
    for (const Rect& r : {Rect{0, 0, 799, 599}, Rect{3, 5, 9, 7}, Rect{4, 4, 4, 4}, Rect{1, 10, 2, 12}}) {
        std::fill(buffer.begin(), buffer.end(), 0);
        CopyRect(buffer.data(), source.data(), &r);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const bool in = x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
                ASSERT_EQ(At(x, y), in ? source[static_cast<size_t>(y) * 800 + x] : 0) << x << "," << y;
            }
    }
    uint8_t bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t out[10] = {};
    // The count is in bytes here; source and destination differ in alignment by one, and out[0]
    // guards the byte before the copy.
    CopyPixels(out + 1, bytes, 9);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[9], 9);
}

TEST_F(ClipViewTest, CanvasModeCallbackRunsOnlyOnAChange) {
    ScreenCanvas canvas;
    ScreenCanvasInit(&canvas, buffer.data(), 800, 600);
    EXPECT_EQ(CanvasFrameBuffer(&canvas), buffer.data());
    ASSERT_NE(CanvasSecondBuffer(&canvas), nullptr);
    EXPECT_EQ(CanvasSecondBuffer(&canvas)[800 * 600 - 1], 0);
    SetCanvasModeCallback(&canvas, 3, ModeCallback);
    // Modes 9 and 0 take no callback. Selecting 9 further down is refused as well, and the call
    // returns the mode still in force, 3.
    SetCanvasModeCallback(&canvas, 9, ModeCallback);  // ignored
    SetCanvasModeCallback(&canvas, 0, ModeCallback);  // ignored

    EXPECT_EQ(SelectCanvasMode(&canvas, 3, 42), 3);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(CalledWith, 42);
    EXPECT_EQ(SelectCanvasMode(&canvas, 3, 43), 3);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(SelectCanvasMode(&canvas, 9, 1), 3);
    EXPECT_EQ(SelectCanvasMode(&canvas, 2, 1), 2);  // no callback: just the mode
    EXPECT_EQ(Calls, 1);
    // Mode 2 is current, so leaving 3 changes nothing. Selecting 3 next is a real change and runs
    // the callback a second time.
    LeaveCanvasMode(&canvas, 3);  // not current: nothing
    EXPECT_EQ(SelectCanvasMode(&canvas, 3, 44), 3);
    EXPECT_EQ(Calls, 2);
    // Leaving the current mode drops back to 0, so selecting 3 once more counts as a change.
    LeaveCanvasMode(&canvas, 3);
    EXPECT_EQ(canvas.currentMode, 0);
    SelectCanvasMode(&canvas, 3, 45);
    EXPECT_EQ(Calls, 3);
    EXPECT_EQ(CalledWith, 45);
}

TEST_F(ClipViewTest, ViewsBecomeCurrentAndReleaseBackToTheScreenView) {
    ClipView screen, popup, empty;
    // The screen view becomes both the screen view and the current one; views made later replace
    // only the current one.
    ClipViewInitScreen(&screen, 0, 0, 799, 599, buffer.data());
    EXPECT_EQ(ClipStride, 800);
    EXPECT_EQ(ScreenClipView, &screen);
    EXPECT_EQ(CurrentClipView, &screen);
    EXPECT_EQ(screen.firstRow, buffer.data());
    EXPECT_EQ(screen.pastLastRow, buffer.data() + 600 * 800);

    const Rect r{100, 50, 199, 149};
    ClipViewInitRect(&popup, &r, buffer.data());
    EXPECT_EQ(CurrentClipView, &popup);
    EXPECT_EQ(ScreenClipView, &screen);
    EXPECT_EQ(popup.firstRow, buffer.data() + 50 * 800);
    // The end pointer is the start of the row after the last one: row 149 is included, so it
    // points at row 150.
    EXPECT_EQ(popup.pastLastRow, buffer.data() + 150 * 800);
    std::vector<uint16_t> second(800 * 600);
    // Changing the buffer keeps the view's rows and moves its pointers to the same offset in the
    // new memory.
    ClipViewSetBuffer(&popup, second.data());
    EXPECT_EQ(popup.firstRow, second.data() + 50 * 800);

    ClipViewRelease(&popup);
    EXPECT_EQ(CurrentClipView, &screen);

    // A view without a buffer has no row pointers but still becomes current.
    ClipViewInit(&empty, 0, 0, 10, 10, nullptr);
    EXPECT_EQ(empty.firstRow, nullptr);
    ClipViewRelease(&screen);  // the screen view goes; the current one stays
    EXPECT_EQ(ScreenClipView, nullptr);
    EXPECT_EQ(CurrentClipView, &empty);
    // The screen view is already gone, so there is nothing to fall back to. The globals point at
    // these local views, so all of them are released before the test ends.
    ClipViewRelease(&empty);
    EXPECT_EQ(CurrentClipView, nullptr);
}
