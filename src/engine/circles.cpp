/*
 * Turns whole-degree angles into pixel positions and joins or dots them into circles, pie slices
 * and ring arcs. Polygon routines pass their vertices through WalkPolyCircle or WalkArc to a
 * callback, which clips each side and hands it to a line routine; the dot routines plot the points
 * directly. Both kinds get their vertical offsets from CircleYTable, which starts as zeros, so
 * SetCircleAspect must have run before a dot routine or a KeepAspect call, or the shape collapses
 * to a horizontal line. DrawEllipse and IntSqrt stand apart and use neither the aspect nor the
 * view.
 */
#include "engine/circles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/trig.h"

int32_t CircleYTable[360];
int32_t ArcMarkerAngle = 0;

namespace {

// The frame in which ArcMarkerAngle last moved, so that several arcs drawn in one frame advance it
// once.
uint32_t ArcMarkerFrame = 0;

inline uint16_t* PixelAt(uint16_t* buffer, int32_t x, int32_t y) {
    return buffer + static_cast<std::ptrdiff_t>(y) * ScreenWidth + x;
}

struct Point {
    int32_t x, y;
};

// The horizontal factor is in 1/128 units and the vertical one in 1/16384, as it already holds the
// aspect factor times the sine. The products are 64-bit so a large radius cannot overflow them.
// Increasing angles turn from +x towards +y.
inline Point CirclePoint(int32_t cx, int32_t cy, int32_t r, int32_t angle) {
    const int32_t a = WrapDegrees(angle);
    return {cx + static_cast<int32_t>((static_cast<int64_t>(r) * CosTable[a]) >> 7),
            cy + static_cast<int32_t>((static_cast<int64_t>(r) * CircleYTable[a]) >> 14)};
}

// Degrees between dots, chosen by radius to keep the gaps a few pixels wide: radius 14 at 15
// degrees gives about 3.7 pixels, radius 64 at 5 degrees about 5.6. Each value divides 360, so a
// full ring closes without an uneven gap.
int32_t DotStep(int32_t r) {
    if (r < 15) return 15;
    if (r < 30) return 10;
    if (r < 65) return 5;
    if (r < 210) return 2;
    if (r < 280) return 1;
    return 2;
}

// A coloured dot with a black pixel to its right; near the view's edges only dots well inside it.
inline void PutDot(uint16_t* buffer, const ClipView* v, bool inside, Point p, uint16_t colour) {
    if (!inside && !(p.x - 1 > v->x0 && p.x + 1 < v->x1 && p.y - 1 > v->y0 && p.y + 1 < v->y1)) return;
    uint16_t* q = PixelAt(buffer, p.x, p.y);
    q[0] = colour;
    q[1] = 0;
}

// Tests the whole ring once, with a pixel to spare for the black neighbour, so PutDot can skip its
// own test for each dot.
bool DotBoxInside(const ClipView* v, int32_t cx, int32_t cy, int32_t r) {
    return cx - r - 1 > v->x0 && cx + r + 1 < v->x1 && cy - r - 1 > v->y0 && cy + r + 1 < v->y1;
}

enum class Stroke { Plain, AntiAliased };

// The points are copies: ClipLine may move their ends without disturbing the vertices the walkers
// carry on to the next side. With clip false the caller guarantees that both ends lie in the view.
void DrawSegment(uint16_t* buffer, Point a, Point b, uint16_t colour, Stroke stroke, bool clip) {
    if (clip && !ClipLine(&a.x, &a.y, &b.x, &b.y, 0)) return;
    if (stroke == Stroke::AntiAliased) DrawLineAA(buffer, a.x, a.y, b.x, b.y, colour);
    else DrawLineUnclipped(buffer, a.x, a.y, b.x, b.y, colour);
}

// Walks the closed polygon of a circle; `segment` gets each side and whether it needs clipping.
template <typename Segment>
void WalkPolyCircle(int32_t cx, int32_t cy, int32_t r, int32_t step, int32_t margin, Segment segment) {
    const ClipView* v = CurrentClipView;
    // The vertical radius after the aspect factor, taken from the table's entry for 90 degrees.
    const int32_t ry = static_cast<int32_t>((static_cast<int64_t>(r) * CircleYTable[90]) >> 14);
    // Without a current view this is false, so each side goes through clipping. The margin counts
    // only at the right and bottom limits.
    const bool inside = v && cx - r > v->x0 && cx + r + margin < v->x1 && cy - ry > v->y0 && cy + ry + margin < v->y1;
    const Point first = CirclePoint(cx, cy, r, 0);
    Point previous = first;
    for (int32_t a = step; a < 360; a += step) {
        const Point next = CirclePoint(cx, cy, r, a);
        segment(previous, next, !inside);
        previous = next;
    }
    // The closing side returns to the stored first vertex, so the polygon closes even with a step
    // that does not divide 360.
    segment(previous, first, !inside);
}

void PolyCircle(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                int32_t numerator, int32_t smallStep, Stroke stroke) {
    if (numerator != KeepAspect) SetCircleAspect(divisor, numerator);
    if (!buffer) return;
    // The caller's step matters only for small circles: below radius 72, 20 degrees gives 18 sides
    // and 15 gives 24; from 72 up all variants have 36.
    const int32_t step = r < 72 ? smallStep : 10;
    WalkPolyCircle(cx, cy, r, step, 0,
                   [&](Point a, Point b, bool clip) { DrawSegment(buffer, a, b, colour, stroke, clip); });
}

// The points of an arc: first at `from`, then every t degrees below `to`, then at `to`.
template <typename Segment>
void WalkArc(int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord, Point* start, Point* end,
             Segment segment) {
    int32_t span = spanWord & 0x1FF;
    // The mask drops the ArcNoRadii bit, then an odd span is rounded up to even so that it halves
    // exactly about the centre angle: 45 becomes 46, 23 degrees each way.
    span = (span + 1) & ~1;
    const int32_t from = centreAngle - span / 2;
    const int32_t to = from + span;
    // Sides of about 5 degrees, and at least two of them for short spans. Span 46 gives 46 / 9 =
    // 5, with a last side of 1 degree; span 6 gives 6 / 2 = 3. Span 0 gives t = 0, which must skip
    // the loop below since it would never advance.
    const int32_t t = span / std::max(span / 5, 2);
    Point previous = CirclePoint(cx, cy, r, from < 0 ? from + 360 : from);
    *start = previous;
    if (t > 0) {
        for (int32_t a = from + t; a < to; a += t) {
            const Point next = CirclePoint(cx, cy, r, a);
            segment(previous, next);
            previous = next;
        }
    }
    *end = CirclePoint(cx, cy, r, to > 359 ? to - 360 : to);
    segment(previous, *end);
}

void PolyArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord,
             uint16_t colour, int32_t divisor, int32_t numerator, Stroke stroke) {
    if (numerator != KeepAspect) SetCircleAspect(divisor, numerator);
    if (!buffer) return;
    const bool radii = (spanWord & ArcNoRadii) == 0;
    const Point centre{cx, cy};
    // WalkArc makes at least one call, its final side, so the first radius is drawn even for a
    // span of 0.
    bool firstSegment = true;
    Point start{}, end{};
    WalkArc(cx, cy, r, centreAngle, spanWord, &start, &end, [&](Point a, Point b) {
        // The radius to the first point comes before the first side of the arc.
        if (firstSegment && radii) DrawSegment(buffer, a, centre, colour, stroke, true);
        firstSegment = false;
        DrawSegment(buffer, a, b, colour, stroke, true);
    });
    if (radii) DrawSegment(buffer, centre, end, colour, stroke, true);
}

void PolyRingArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t innerR, int32_t outerR, int32_t centreAngle,
                 int32_t spanWord, uint16_t colour, int32_t divisor, int32_t numerator, Stroke stroke) {
    if (numerator != KeepAspect) SetCircleAspect(divisor, numerator);
    if (!buffer || !(innerR > 0 && innerR < outerR)) return;
    auto side = [&](Point a, Point b) { DrawSegment(buffer, a, b, colour, stroke, true); };
    Point innerStart{}, innerEnd{}, outerStart{}, outerEnd{};
    WalkArc(cx, cy, innerR, centreAngle, spanWord, &innerStart, &innerEnd, side);
    WalkArc(cx, cy, outerR, centreAngle, spanWord, &outerStart, &outerEnd, side);
    // Both arcs were walked with the same centre and span, so their starts share one angle and
    // their ends another, and these two lines run radially.
    if ((spanWord & ArcNoRadii) == 0) {
        side(innerStart, outerStart);
        side(innerEnd, outerEnd);
    }
}

}  // namespace

void SetCircleAspect(int32_t divisor, int32_t numerator) {
    // The aspect in 1/128 units, rounded towards zero: numerator 3 over divisor 4 gives 96, and a
    // sine entry of 128 then becomes 12288, which puts a radius of 100 at 100 * 12288 >> 14 = 75
    // rows.
    const int32_t factor = (numerator * 128) / divisor;
    for (int32_t a = 0; a < 360; ++a) CircleYTable[a] = factor * SinTable[a];
}

int32_t IntSqrt(int32_t n) {
    if (n < 0) return 0;
    const int32_t* t = SqrtTable;
    // Table entries are 16 times finer than the result, so small n needs only a rounded shift.
    if (n < 128) return (t[n] + 8) >> 4;
    // Past the table's reach: the same rounded value, computed.
    if (n >= 2097152) return static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(n)) * 128.0 + 0.5));
    int32_t shift;  // log2 of the table step for this range
    // Each range quadruples n, so i below stays within 32 to 127 and the table must reach index
    // 128 for t[i + 1].
    if (n < 512) shift = 2;
    else if (n < 2048) shift = 4;
    else if (n < 8192) shift = 6;
    else if (n < 32768) shift = 8;
    else if (n < 131072) shift = 10;
    else if (n < 524288) shift = 12;
    else shift = 14;
    const int32_t i = n >> shift;
    const int32_t d = t[i + 1] - t[i];
    // The rounding term grows by one per range: 1 for the first table step, 7 for the last.
    const int32_t round = shift / 2;
    // Linear interpolation between neighbouring entries. The switch then scales by 2^(shift / 2) /
    // 16, as the root of n is that of i times 2^(shift / 2). For n = 1024, shift is 4 and i is 64;
    // an entry of 16384 gives v = 16384 and (16384 + 2) >> 2 = 4096, which is 128 * 32.
    const int32_t v = ((n - (i << shift)) * d + (t[i] << shift) + round) >> shift;
    switch (shift) {
        case 2: return (v + 4) >> 3;
        case 4: return (v + 2) >> 2;
        case 6: return (v + 1) >> 1;
        case 8: return v;
        case 10: return v << 1;
        case 12: return v << 2;
        default: return v << 3;
    }
}

void DrawEllipse(uint16_t* buffer, int32_t cx, int32_t cy, int32_t a, int32_t b, uint16_t colour) {
    if (a == 0 && b == 0) return;
    const int64_t A = int64_t(a) * a, B = int64_t(b) * b;
    int64_t x = 0, y = b;
    // With f = B*x*x + A*y*y - A*B, negative inside the ellipse, d1 is f(x+1, y) + f(x+1, y-1) and
    // d2 is f(x, y-1) + f(x+1, y-1). Their signs choose a step sideways, diagonal or down.
    // Half-axes 3 and 2 start with d1 = -19, d2 = -50 and visit (0,2), (1,2), (2,1), (3,0).
    int64_t d1 = A * (1 - 2 * int64_t(b)) + 2 * B;
    int64_t d2 = B - 2 * A * (2 * int64_t(b) - 1);
    *PixelAt(buffer, cx, cy + b) = colour;
    *PixelAt(buffer, cx, cy - b) = colour;
    while (y > 0) {
        // The increments use x and y from before the step, so both sums must be updated before the
        // coordinates move.
        if (d1 < 0) {
            d1 += 2 * B * (2 * x + 3);
            d2 += 4 * B * (x + 1);
            ++x;
        } else if (d2 < 0) {
            d1 += 2 * B * (2 * x + 3) - 4 * A * (y - 1);
            d2 += 4 * B * (x + 1) - 2 * A * (2 * y - 3);
            ++x;
            --y;
        } else {
            d1 -= 4 * A * (y - 1);
            d2 -= 2 * A * (2 * y - 3);
            --y;
        }
        const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
        *PixelAt(buffer, cx + px, cy + py) = colour;
        *PixelAt(buffer, cx - px, cy + py) = colour;
        *PixelAt(buffer, cx + px, cy - py) = colour;
        *PixelAt(buffer, cx - px, cy - py) = colour;
    }
}

void DrawCircleDots(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t startAngle) {
    const ClipView* v = CurrentClipView;
    if (r == 0 || !v || !buffer) return;
    const int32_t step = DotStep(r);
    const bool inside = DotBoxInside(v, cx, cy, r);
    for (int32_t k = 0; k < 360; k += step) PutDot(buffer, v, inside, CirclePoint(cx, cy, r, startAngle + k), colour);
}

void DrawArcDots(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t span,
                 uint16_t colour) {
    const ClipView* v = CurrentClipView;
    const int32_t s = DotStep(r);
    if (v && buffer) {
        // Half the span, cut to whole dot steps: span 48 at step 5 gives 20, so dots run from
        // centre - 20 to centre + 15, the far end being left out.
        const int32_t h = (((span + 1) & ~1) / 2 / s) * s;
        const int32_t from = centreAngle - h, to = centreAngle + h;
        const bool marked = AngleInArc(ArcMarkerAngle, WrapDegrees(from), WrapDegrees(to)) != 0;
        int32_t markedAngle = -1;
        if (marked) {
            // Dots sit at the centre angle plus multiples of s, so the marker is shifted onto that
            // grid or no dot would match it. Centre 93 at step 5 gives m = 3, then -2, and marker
            // 90 becomes 88, a dot of this arc. This works while ArcMarkerAngle is a multiple of
            // s.
            int32_t m = centreAngle % s;
            if (m >= s / 2) m -= s;
            markedAngle = WrapDegrees(ArcMarkerAngle + m);
        }
        const bool inside = DotBoxInside(v, cx, cy, r);
        for (int32_t a = from; a < to; a += s) {
            const int32_t angle = WrapDegrees(a);
            PutDot(buffer, v, inside, CirclePoint(cx, cy, r, angle), angle == markedAngle ? 0 : colour);
        }
    }
    // Runs even when nothing could be drawn. The first arc of a frame sets the stride of the
    // shared marker; 355 plus 5 wraps to 0.
    if (FrameCount != ArcMarkerFrame) {
        ArcMarkerAngle += s;
        if (ArcMarkerAngle > 359) ArcMarkerAngle -= 360;
        ArcMarkerFrame = FrameCount;
    }
}

int AngleInArc(int32_t angle, int32_t from, int32_t to) {
    if (from == to) return 1;
    if (from < to) return angle >= from && angle <= to;
    // The arc passes through 0: from 350 to 10 takes in 355 and 5 but not 180. Angles are expected
    // in 0 to 359.
    return angle >= from || angle <= to;
}

void DrawPolyCircle(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                    int32_t numerator) {
    PolyCircle(buffer, cx, cy, r, colour, divisor, numerator, 20, Stroke::Plain);
}

void DrawPolyCircleFine(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                        int32_t numerator) {
    PolyCircle(buffer, cx, cy, r, colour, divisor, numerator, 15, Stroke::Plain);
}

void DrawPolyCircleAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                      int32_t numerator) {
    PolyCircle(buffer, cx, cy, r, colour, divisor, numerator, 15, Stroke::AntiAliased);
}

void DrawPolyCircleDashed(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, const uint16_t* colours, int32_t size,
                          int32_t divisor, int32_t numerator) {
    if (numerator != KeepAspect) SetCircleAspect(divisor, numerator);
    if (!buffer) return;
    // The band size goes into both the inside test and ClipLine, so a band near the right or
    // bottom edge is not drawn as if it were a thin line.
    WalkPolyCircle(cx, cy, r, r < 72 ? 20 : 10, size, [&](Point a, Point b, bool clip) {
        if (clip && !ClipLine(&a.x, &a.y, &b.x, &b.y, size)) return;
        DrawBrokenLine(buffer, a.x, a.y, b.x, b.y, colours, size);
    });
}

void DrawPolyArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord,
                 uint16_t colour, int32_t divisor, int32_t numerator) {
    PolyArc(buffer, cx, cy, r, centreAngle, spanWord, colour, divisor, numerator, Stroke::Plain);
}

// Has the same vertices and radii as DrawPolyArc; only the line routine differs.
void DrawPolyArcAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord,
                   uint16_t colour, int32_t divisor, int32_t numerator) {
    PolyArc(buffer, cx, cy, r, centreAngle, spanWord, colour, divisor, numerator, Stroke::AntiAliased);
}

void DrawPolyRingArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t innerR, int32_t outerR, int32_t centreAngle,
                     int32_t spanWord, uint16_t colour, int32_t divisor, int32_t numerator) {
    PolyRingArc(buffer, cx, cy, innerR, outerR, centreAngle, spanWord, colour, divisor, numerator, Stroke::Plain);
}

void DrawPolyRingArcAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t innerR, int32_t outerR, int32_t centreAngle,
                       int32_t spanWord, uint16_t colour, int32_t divisor, int32_t numerator) {
    PolyRingArc(buffer, cx, cy, innerR, outerR, centreAngle, spanWord, colour, divisor, numerator, Stroke::AntiAliased);
}
