/*
 * Draws circles, arcs, rings and ellipses into an 800 by 600 buffer of 16-bit pixels and reads the
 * pixels back. The fixture sets the screen size, trig tables, round aspect and screen view that
 * the drawing routines take from global state. Expected points come from the same tables the
 * circles use, and expected outlines are built from plain lines, so shapes can be compared pixel
 * by pixel. A test that draws more than once clears or refills the buffer wherever old pixels
 * would spoil the next check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/trig.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

class CirclesTest : public ::testing::Test {
protected:
    // The aspect is global and one test flattens it, so it is set back to 1:1 before each test.
    // The view keeps working on the buffer's memory, so the vector must not be resized afterwards.
    void SetUp() override {
        SetScreenWidth(800);
        SetScreenHeight(600);
        BuildTrigTables();
        SetCircleAspect(1, 1);
        ClipViewInitScreen(&screen, 0, 0, 799, 599, buffer.data());
    }
    uint16_t* fb() { return buffer.data(); }
    // There is no bounds check: x = 800 would read the first pixel of the next row.
    uint16_t At(int x, int y) const { return buffer[static_cast<size_t>(y) * 800 + x]; }
    void Clear() { std::fill(buffer.begin(), buffer.end(), 0); }
    long Count(uint16_t c) const { return std::count(buffer.begin(), buffer.end(), c); }
    // Lit means non-zero, so black pixels a routine draws are not seen here; tests that look for
    // them fill the background with 0x0101 first.
    PixelSet Lit() const {
        PixelSet s;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (At(x, y)) s.insert({x, y});
        return s;
    }
    // Cosines are scaled by 128 and the y table by 16384, which also carries the aspect. With
    // radius 100 and a y entry of 8192, 100 * 8192 >> 14 gives 50 rows. Angle 0 points right and
    // 90 points down the screen.
    std::pair<int, int> PointAt(int cx, int cy, int r, int a) const {
        return {cx + ((r * CosTable[a]) >> 7), cy + ((r * CircleYTable[a]) >> 14)};
    }
    // The polygon a circle of this step should be: chords between its points.
    PixelSet Polygon(int cx, int cy, int r, int step) {
        // Wipes the buffer before and after, so it has to run before the drawing under test. The
        // step must divide 360: with 20 the last chord runs from 340 back to 0 and closes the
        // outline.
        Clear();
        for (int a = 0; a < 360; a += step) {
            const auto p = PointAt(cx, cy, r, a), q = PointAt(cx, cy, r, (a + step) % 360);
            DrawLineUnclipped(fb(), p.first, p.second, q.first, q.second, 1);
        }
        const PixelSet s = Lit();
        Clear();
        return s;
    }
    std::vector<uint16_t> buffer = std::vector<uint16_t>(800 * 600, 0);
    ClipView screen;
};

}  // namespace

// The result is the root in 1/128 units, so 100 gives 10 * 128 = 1280; a negative argument gives
// 0.
TEST_F(CirclesTest, IntSqrtMatchesTheRoundedRootOverEveryRange) {
    EXPECT_EQ(IntSqrt(0), 0);
    EXPECT_EQ(IntSqrt(1), 128);
    EXPECT_EQ(IntSqrt(100), 1280);
    EXPECT_EQ(IntSqrt(10000), 12800);
    EXPECT_EQ(IntSqrt(-5), 0);
    // Interpolated ranges lose a little precision as they widen: well under 0.04 percent.
    auto near = [](int n) {
        // The allowance is one unit plus 0.04 percent: for 1000000 the exact value is 128000 and
        // the result may be off by 52.
        const double exact = std::sqrt(double(n)) * 128;
        return std::fabs(IntSqrt(n) - exact) <= 1 + exact * 0.0004;
    };
    // Most of these sit on either side of 128, 512, 2048 and so on, each four times the last, up
    // to one below 2097152.
    for (int n : {127, 128, 129, 511, 512, 2047, 2048, 8191, 8192, 32767, 32768, 131071, 131072, 524287, 524288,
                  1000000, 2097151})
        EXPECT_TRUE(near(n)) << n;
    for (int n = 0; n < 2097152; n += 97) ASSERT_TRUE(near(n)) << n;
    EXPECT_EQ(IntSqrt(4000000), 256000);  // beyond the table: computed
    EXPECT_EQ(IntSqrt(2147483647), static_cast<int32_t>(std::floor(std::sqrt(2147483647.0) * 128 + 0.5)));
}

TEST_F(CirclesTest, DotRingsStepByRadius) {
    struct Case {
        int r, dots;
    };
    // The dot count is 360 divided by the angle step: 15 degrees at radius 10, then 10, 5, 2 and 1
    // at radius 250, and 2 again from 280. It holds only while no dot is overwritten by another or
    // by its black neighbour.
    const Case cases[] = {{10, 24}, {20, 36}, {50, 72}, {100, 180}, {250, 360}, {280, 180}, {290, 180}};
    for (const Case& c : cases) {
        Clear();
        DrawCircleDots(fb(), 400, 300, c.r, 0x1234, 0);
        EXPECT_EQ(Count(0x1234), c.dots) << "radius " << c.r;
    }
    Clear();
    DrawCircleDots(fb(), 400, 300, 0, 0x1234, 0);
    EXPECT_EQ(Count(0x1234), 0);

    // Each dot has a black pixel to its right, drawn over what was there.
    std::fill(buffer.begin(), buffer.end(), 0x0101);
    DrawCircleDots(fb(), 400, 300, 20, 0x1234, 0);
    EXPECT_EQ(At(420, 300), 0x1234);
    EXPECT_EQ(At(421, 300), 0);

    // Near the view's edge only dots well inside it are drawn.
    ClipView box;
    // Initialising a view makes it the current one, which is how the clipping area reaches the
    // drawing call. The ring's centre lies on the left edge, so about half of its 72 dots remain,
    // and the count check keeps the loop from passing on an empty picture.
    ClipViewInit(&box, 100, 100, 299, 299, fb());
    Clear();
    DrawCircleDots(fb(), 100, 200, 50, 0x1234, 0);
    for (const auto& [x, y] : Lit()) EXPECT_TRUE(x >= 102 && x <= 298 && y >= 102 && y <= 297) << x << "," << y;
    EXPECT_GT(Count(0x1234), 20);
}

TEST_F(CirclesTest, ArcDotsCarryARunningBlackMarker) {
    std::fill(buffer.begin(), buffer.end(), 0x0101);
    FrameCount = 5;
    ArcMarkerAngle = 0;
    // The arc is centred on angle 0 and leaves out its far end, giving 20 dots; the one at the
    // marker's angle is black, so 19 are coloured. The marker then moves on by one step, from 0 to
    // 2.
    DrawArcDots(fb(), 400, 300, 100, 0, 40, 0x1234);  // step 2: dots at -20 .. 18
    EXPECT_EQ(Count(0x1234), 19);
    const auto marker = PointAt(400, 300, 100, 0);
    EXPECT_EQ(At(marker.first, marker.second), 0);
    EXPECT_EQ(ArcMarkerAngle, 2);
    DrawArcDots(fb(), 400, 300, 100, 0, 40, 0x1234);  // same frame: the marker stays
    EXPECT_EQ(ArcMarkerAngle, 2);

    ArcMarkerAngle = 180;  // off the arc: every dot coloured
    // A new frame number lets the marker move again, and it moves even when it lies outside the
    // arc.
    FrameCount = 6;
    std::fill(buffer.begin(), buffer.end(), 0x0101);
    DrawArcDots(fb(), 400, 300, 100, 0, 40, 0x1234);
    EXPECT_EQ(Count(0x1234), 20);
    EXPECT_EQ(ArcMarkerAngle, 182);

    // 359 + 2 wraps past 360 to 1.
    ArcMarkerAngle = 359;
    FrameCount = 7;
    DrawArcDots(fb(), 400, 300, 100, 0, 40, 0x1234);
    EXPECT_EQ(ArcMarkerAngle, 1);
}

TEST_F(CirclesTest, AngleInArcWraps) {
    // The arguments are the angle, the start and the end, with both ends included. A start above
    // the end means the arc passes through 0, so 350 to 20 holds 5 but not 30.
    EXPECT_EQ(AngleInArc(5, 350, 20), 1);
    EXPECT_EQ(AngleInArc(350, 350, 20), 1);
    EXPECT_EQ(AngleInArc(20, 350, 20), 1);
    EXPECT_EQ(AngleInArc(30, 350, 20), 0);
    EXPECT_EQ(AngleInArc(30, 10, 40), 1);
    EXPECT_EQ(AngleInArc(50, 10, 40), 0);
    // Equal start and end mean the full circle.
    EXPECT_EQ(AngleInArc(200, 90, 90), 1);
}

TEST_F(CirclesTest, PolygonCirclesChooseTheirStepByRadius) {
    struct Case {
        int r, step, wrongStep;
        void (*draw)(uint16_t*, int32_t, int32_t, int32_t, uint16_t, int32_t, int32_t);
    };
    // The step changes between radius 71 and 72. The two candidate polygons must differ at each
    // radius, or a match would not show which step was used.
    const Case cases[] = {{71, 20, 10, DrawPolyCircle},
                          {72, 10, 20, DrawPolyCircle},
                          {71, 15, 10, DrawPolyCircleFine},
                          {72, 10, 15, DrawPolyCircleFine}};
    for (const Case& c : cases) {
        const PixelSet expected = Polygon(400, 300, c.r, c.step);
        ASSERT_NE(expected, Polygon(400, 300, c.r, c.wrongStep));
        c.draw(fb(), 400, 300, c.r, 1, 0, KeepAspect);
        EXPECT_EQ(Lit(), expected) << "radius " << c.r << " step " << c.step;
        Clear();
    }

    // Crossing the view's edge, every segment is clipped to it.
    ClipView box;
    // The circles span x 40 to 200 and 200 to 360, so one crosses the left edge of the box and the
    // other the right.
    ClipViewInit(&box, 100, 100, 299, 299, fb());
    DrawPolyCircle(fb(), 120, 200, 80, 1, 0, KeepAspect);
    DrawPolyCircleAA(fb(), 280, 200, 80, 1, 0, KeepAspect);
    const PixelSet s = Lit();
    EXPECT_FALSE(s.empty());
    for (const auto& [x, y] : s) EXPECT_TRUE(x >= 100 && x <= 299 && y >= 100 && y <= 299) << x << "," << y;
}

TEST_F(CirclesTest, AspectFlattensEveryLaterCircle) {
    DrawPolyCircle(nullptr, 0, 0, 0, 0, 2, 1);  // no buffer: only the aspect
    EXPECT_TRUE(Lit().empty());
    // A 2:1 aspect halves the full scale of 16384 to 8192, so the radius of 100 below reaches only
    // 50 rows up and down.
    EXPECT_EQ(CircleYTable[90], 64 * 128);
    DrawPolyCircle(fb(), 400, 300, 100, 1, 0, KeepAspect);
    const PixelSet s = Lit();
    int x0 = 800, x1 = 0, y0 = 600, y1 = 0;
    for (const auto& [x, y] : s) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    EXPECT_EQ(x0, 300);
    EXPECT_EQ(x1, 500);
    EXPECT_EQ(y0, 250);
    EXPECT_EQ(y1, 350);
    Clear();
    DrawPolyCircleFine(fb(), 400, 300, 100, 1, 1, 1);  // back to round
    EXPECT_EQ(At(400, 200), 1);
}

TEST_F(CirclesTest, ArcsAreSlicesUnlessTheirRadiiAreLeftOut) {
    // The arc is given by its middle angle and its span: 0 and 90 run from 315 to 45.
    DrawPolyArc(fb(), 400, 300, 100, 0, 90, 1, 0, KeepAspect);
    const auto from = PointAt(400, 300, 100, 315), to = PointAt(400, 300, 100, 45);
    EXPECT_EQ(At(400, 300), 1);  // the radii meet at the centre
    EXPECT_EQ(At(from.first, from.second), 1);
    EXPECT_EQ(At(to.first, to.second), 1);
    EXPECT_EQ(At(450, 300), 0);
    EXPECT_EQ(At(500, 300), 1);
    for (const auto& [x, y] : Lit()) EXPECT_GE(x, 400);

    Clear();
    // The flag is combined with the span in one argument. Without radii the leftmost points are
    // the ends at 45 degrees, near x = 470, and the bound leaves a pixel to spare.
    DrawPolyArcAA(fb(), 400, 300, 100, 0, 90 | ArcNoRadii, 0xFFFF, 0, KeepAspect);
    EXPECT_EQ(At(400, 300), 0);
    EXPECT_EQ(At(470, 300), 0);
    for (const auto& [x, y] : Lit()) EXPECT_GE(x, 469);

    Clear();  // a span across 0 degrees and one of odd size (rounded up)
    DrawPolyArc(fb(), 400, 300, 50, 180, 31 | ArcNoRadii, 1, 0, KeepAspect);
    for (const auto& [x, y] : Lit()) EXPECT_LE(x, 400 - 45);
    // The span of 31 becomes 32, so the arc ends 16 degrees past 180.
    const auto end = PointAt(400, 300, 50, 196);
    EXPECT_EQ(At(end.first, end.second), 1);
}

TEST_F(CirclesTest, RingArcsOutlineTheBand) {
    DrawPolyRingArc(fb(), 400, 300, 50, 100, 90, 60, 1, 0, KeepAspect);
    const PixelSet s = Lit();
    EXPECT_FALSE(s.empty());
    for (const auto& [x, y] : s) {
        const double d = std::hypot(x - 400, y - 300);
        // Chords cut inside the true circle and points are rounded, hence the slack around 50 and
        // 100. The band runs from 60 to 120 degrees, wholly below the centre.
        EXPECT_TRUE(d >= 47 && d <= 102) << x << "," << y;
        EXPECT_GT(y, 300);
    }
    EXPECT_EQ(At(PointAt(400, 300, 50, 90).first, PointAt(400, 300, 50, 90).second), 1);
    EXPECT_EQ(At(PointAt(400, 300, 100, 90).first, PointAt(400, 300, 100, 90).second), 1);

    Clear();
    DrawPolyRingArcAA(fb(), 400, 300, 100, 50, 90, 60, 1, 0, KeepAspect);  // inner not below outer
    DrawPolyRingArc(fb(), 400, 300, 0, 50, 90, 60, 1, 0, KeepAspect);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(CirclesTest, DashedCircleKeepsItsBandInsideTheView) {
    // No colour is 0, so dashes of each colour count as lit.
    const uint16_t colours[3] = {1, 2, 3};
    ClipView box;
    ClipViewInit(&box, 100, 100, 299, 299, fb());
    DrawPolyCircleDashed(fb(), 150, 200, 100, colours, 3, 0, KeepAspect);
    const PixelSet s = Lit();
    EXPECT_FALSE(s.empty());
    for (const auto& [x, y] : s) EXPECT_TRUE(x >= 100 && x <= 299 && y >= 100 && y <= 299) << x << "," << y;
}

TEST_F(CirclesTest, EllipseOutlines) {
    DrawEllipse(fb(), 400, 300, 0, 0, 1);
    EXPECT_TRUE(Lit().empty());
    DrawEllipse(fb(), 400, 300, 0, 5, 1);
    PixelSet stroke;
    for (int y = 295; y <= 305; ++y) stroke.insert({400, y});
    EXPECT_EQ(Lit(), stroke);

    Clear();
    DrawEllipse(fb(), 400, 300, 60, 30, 1);
    const PixelSet s = Lit();
    EXPECT_TRUE(s.count({460, 300}) && s.count({340, 300}) && s.count({400, 270}) && s.count({400, 330}));
    for (const auto& [x, y] : s) {
        EXPECT_TRUE(s.count({800 - x, y}) && s.count({x, 600 - y}));  // mirrored four ways
        const double e = std::pow((x - 400) / 60.0, 2) + std::pow((y - 300) / 30.0, 2);
        // One pixel too far at the top gives (31/30) squared, about 1.07, and passes; two pixels
        // give about 1.14 and fail.
        EXPECT_NEAR(e, 1.0, 0.08) << x << "," << y;
    }
}
