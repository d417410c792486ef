/*
 * Pixels are written straight into a caller's 16-bit buffer, whose rows lie ScreenWidth pixels
 * apart. Two templates do the walking for sloped lines: one hands each position of a line to a
 * lambda, the other splits an anti-aliased line over two neighbouring pixels and lets the lambda
 * blend them. Vertical, horizontal and exact 45-degree lines leave the anti-aliased routines early
 * for simpler loops. Clipping reads CurrentClipView at the moment of the call. Mix masks and glow
 * colours are cached in state shared by all callers and remade when the pixel layout, or for the
 * glow the colour, differs.
 */
#include "engine/lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"

namespace {

// The per-channel masks of the layout for x/2, x/4 and x/8, remade when the layout changes.
struct MixMasks {
    // The channel masks that half, quarter and eighth were made from; CurrentMasks compares them
    // with PixelFormat to notice a new layout.
    uint32_t red = 0, green = 0, blue = 0;
    uint32_t half = 0, quarter = 0, eighth = 0;
};
MixMasks Masks;

// The glow colours of DrawBlendLine: entry i is the colour at strength (8 - i) / 8.
struct GlowTable {
    bool built = false;
    // The colour and layout the entries belong to; a difference in either makes GlowEntries
    // rebuild all eight.
    uint16_t colour = 0;
    uint32_t formatKey = 0;
    uint16_t entries[8] = {};
};
GlowTable Glow;

// The bits of each channel that are still its own after a whole pixel is shifted right by `by`.
// With a green mask of 0x07E0 and a shift of 5, by = 1 gives (0x07E0 >> 6) << 5 = 0x03E0: the top
// green bit is dropped, because a bit of the channel above has moved into it.
uint32_t SurvivingBits(int32_t by) {
    const PixelFormatInfo& f = PixelFormat;
    return ((f.redMask >> (f.redShift + by)) << f.redShift) | ((f.greenMask >> (f.greenShift + by)) << f.greenShift) |
           ((f.blueMask >> (f.blueShift + by)) << f.blueShift);
}

const MixMasks& CurrentMasks() {
    const PixelFormatInfo& f = PixelFormat;
    // A zero half mask means that no masks have been made yet.
    if (Masks.red != f.redMask || Masks.green != f.greenMask || Masks.blue != f.blueMask || Masks.half == 0) {
        Masks.red = f.redMask;
        Masks.green = f.greenMask;
        Masks.blue = f.blueMask;
        Masks.half = SurvivingBits(1);
        Masks.quarter = SurvivingBits(2);
        Masks.eighth = SurvivingBits(3);
    }
    return Masks;
}

// Neither coordinate is checked. The row is widened before the multiplication, so the offset is
// computed at pointer width.
inline uint16_t* PixelAt(uint16_t* buffer, int32_t x, int32_t y) {
    return buffer + static_cast<std::ptrdiff_t>(y) * ScreenWidth + x;
}

// Weighs c against d in eighths using shifted copies: level 0 is all c, level 4 half of each,
// level 7 one eighth c and seven eighths d. The masks keep shifted bits inside their channel, so
// all three channels are computed in one integer. For a channel with c = 31 and d = 0, level 3
// gives 15 + 3 = 18; with c = 0 and d = 31 it gives 15 - 3 = 12.
inline uint16_t Mix(uint32_t c, uint32_t d, int level, const MixMasks& m) {
    const uint32_t c2 = (c >> 1) & m.half, c4 = (c >> 2) & m.quarter, c8 = (c >> 3) & m.eighth;
    const uint32_t d2 = (d >> 1) & m.half, d4 = (d >> 2) & m.quarter, d8 = (d >> 3) & m.eighth;
    uint32_t r;
    switch (level & 7) {
        case 0: r = c; break;
        case 1: r = c - c8 + d8; break;
        case 2: r = c - c4 + d4; break;
        case 3: r = c2 + c8 + d2 - d8; break;
        case 4: r = c2 + d2; break;
        case 5: r = c2 - c8 + d2 + d8; break;
        case 6: r = d - d4 + c4; break;
        default: r = d - d8 + c8; break;
    }
    return static_cast<uint16_t>(r);
}

// The channel is moved to the low bits before adding, so a carry cannot reach its neighbour, and
// max is the limit at that low position. With max 31, 20 + 15 = 35 becomes 31.
inline uint32_t AddChannel(uint32_t d, uint32_t s, uint32_t mask, int32_t shift, uint32_t max) {
    const uint32_t sum = ((d & mask) >> shift) + ((s & mask) >> shift);
    return (sum < max ? sum : max) << shift;
}

// The result points into the one shared table, so a later call with another colour overwrites it;
// use it before asking again.
const uint16_t* GlowEntries(uint16_t colour) {
    const uint32_t key = PixelFormat.redMask ^ (PixelFormat.greenMask << 8) ^ (PixelFormat.blueMask << 16);
    if (!Glow.built || Glow.colour != colour || Glow.formatKey != key) {
        uint32_t r = 0, g = 0, b = 0;
        UnpackPixel(colour, &r, &g, &b);
        const int32_t rs = static_cast<int32_t>(r >> 3), gs = static_cast<int32_t>(g >> 3),
                      bs = static_cast<int32_t>(b >> 3);
        // Each entry takes off one more eighth, rounded down first. A component of 200 gives 200,
        // 175, 150 and so on to 25 at entry 7, so none falls below zero.
        for (int32_t i = 0; i < 8; ++i)
            Glow.entries[i] = ToDisplayPixel(Rgb565(static_cast<int32_t>(r) - i * rs, static_cast<int32_t>(g) - i * gs,
                                                    static_cast<int32_t>(b) - i * bs));
        Glow.built = true;
        Glow.colour = colour;
        Glow.formatKey = key;
    }
    return Glow.entries;
}

// The stepping shared by the dotted and speckled lines.
template <typename Plot>
void StepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
    // One step is taken along the longer axis per plotted position, with i counting from 0 to that
    // axis's distance. The shorter distance collects in error, which decides when to step
    // sideways. Equal ends take the first branch and plot one point. Nothing is clipped here.
    const int32_t adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int32_t x = x0, y = y0, error = 0;
    if (adx <= ady) {
        for (int32_t i = 0; i <= ady; ++i) {
            plot(i, x, y);
            y += sy;
            error += adx;
            if (error > 0) {
                error -= ady;
                x += sx;
            }
        }
    } else {
        for (int32_t i = 0; i <= adx; ++i) {
            plot(i, x, y);
            x += sx;
            error += ady;
            if (error > adx) {
                error -= adx;
                y += sy;
            }
        }
    }
}

// Both anti-aliased lines share their geometry; `put` writes one pixel at a level.
template <typename Put>
void AntiAliasedGeometry(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Put put) {
    // Positions along the shorter axis are 16.16 fixed point. The longer distance is the divisor
    // and must not be zero; both callers handle vertical, horizontal and 45-degree lines before
    // they come here.
    int32_t dx = x1 - x0, dy = y1 - y0;
    if (std::abs(dx) < std::abs(dy)) {
        // The ends are exchanged so that the loop can count upwards, and both differences change
        // sign with them.
        if (dy < 0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dx = -dx;
            dy = -dy;
        }
        const int32_t step = static_cast<int32_t>((static_cast<int64_t>(dx) * 65536) / dy);
        // A left-running line starting on the last column would touch the column past it.
        if (dx < 0 && x0 == ScreenWidth - 1) {
            // The start moves down by the rows the line needs for one column: with dx = -10 and dy
            // = 40 that is 4 rows.
            x0 = ScreenWidth - 2;
            y0 += dy / -dx;
        }
        int32_t x = x0 * 65536;
        uint16_t* row = PixelAt(buffer, 0, y0);
        // The end row is left out. On a right-running line x therefore stays below x1, and the
        // neighbour p + 1 does not pass the end column.
        for (int32_t y = y0; y < y1; ++y, row += ScreenWidth, x += step) {
            // The top three fraction bits choose the level. At x = 10.25 the fraction is 16384,
            // and 16384 >> 13 = 2, so column 10 gets level 2 and column 11 gets level 5. Lower
            // levels are stronger, so the nearer column dominates.
            const int k = (x >> 13) & 7;
            uint16_t* p = row + (x >> 16);
            put(p, k);
            put(p + 1, 7 - k);
        }
    } else {
        if (dx < 0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dx = -dx;
            dy = -dy;
        }
        const int32_t step = static_cast<int32_t>((static_cast<int64_t>(dy) * 65536) / dx);
        // The same guard for rows: an upward line starting on the last row would otherwise touch
        // the row below the screen.
        if (dy < 0 && y0 == ScreenHeight - 1) {
            y0 = ScreenHeight - 2;
            x0 += dx / -dy;
        }
        int32_t y = y0 * 65536;
        for (int32_t x = x0; x < x1; ++x, y += step) {
            const int k = (y >> 13) & 7;
            uint16_t* p = PixelAt(buffer, x, y >> 16);
            put(p, k);
            put(p + ScreenWidth, 7 - k);
        }
    }
}

template <bool Add>
int DiagonalLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // Any other slope is refused before a pixel changes. After the swap the walk goes down one row
    // and sx columns at a time; only the bottom edge is limited, so the caller must keep the other
    // edges in range.
    if (std::abs(x1 - x0) != std::abs(y1 - y0)) return 0;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t last = std::min(y1, ScreenHeight - 1);
    uint16_t* p = PixelAt(buffer, x0, y0);
    for (int32_t y = y0; y <= last; ++y, p += ScreenWidth + sx) *p = Add ? AddSaturate(*p, colour) : colour;
    return 1;
}

template <bool Add>
int HorizontalSpan(uint16_t* buffer, int32_t x0, int32_t y, int32_t x1, uint16_t colour, int unclipped) {
    if (x0 > x1) std::swap(x0, x1);
    // With unclipped set the view is not consulted and may be null; otherwise a null view means
    // that nothing is drawn.
    if (!unclipped) {
        const ClipView* v = CurrentClipView;
        if (!v || y < v->y0 || y > v->y1) return 0;
        x0 = std::max(x0, v->x0);
        x1 = std::min(x1, v->x1);
        if (x0 > x1) return 0;
    }
    uint16_t* p = PixelAt(buffer, x0, y);
    if (Add) {
        for (int32_t i = x0; i <= x1; ++i, ++p) *p = AddSaturate(*p, colour);
    } else {
        // Both ends belong to the span, so 10 to 14 is 5 pixels.
        FillSpan(p, colour, x1 - x0 + 1);
    }
    return 1;
}

template <bool Add>
int VerticalSpan(uint16_t* buffer, int32_t x, int32_t y0, int32_t y1, uint16_t colour, int unclipped) {
    if (y0 > y1) std::swap(y0, y1);
    if (!unclipped) {
        const ClipView* v = CurrentClipView;
        if (!v || x < v->x0 || x > v->x1) return 0;
        y0 = std::max(y0, v->y0);
        y1 = std::min(y1, v->y1);
    }
    // The last screen row limits unclipped calls too; for the other edges those calls depend on
    // the caller.
    y1 = std::min(y1, ScreenHeight - 1);
    if (y0 > y1) return 0;
    uint16_t* p = PixelAt(buffer, x, y0);
    for (int32_t y = y0; y <= y1; ++y, p += ScreenWidth) *p = Add ? AddSaturate(*p, colour) : colour;
    return 1;
}

// ClipLine changes this function's own copies of the ends, so a caller can go on using its
// unclipped points.
void DrawClippedSegment(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(buffer, x0, y0, x1, y1, colour);
}

}  // namespace

uint16_t MixLevel(uint16_t colour, uint16_t pixel, int level) { return Mix(colour, pixel, level, CurrentMasks()); }

uint16_t AddSaturate(uint16_t pixel, uint16_t colour) {
    // The channel limits come from the blend tables, so tables still marked as pending are built
    // first.
    if (BlendTables.pending) BuildBlendTables();
    const PixelFormatInfo& f = PixelFormat;
    const BlendTablesInfo& t = BlendTables;
    return static_cast<uint16_t>(AddChannel(pixel, colour, f.redMask, f.redShift, t.redMax) |
                                 AddChannel(pixel, colour, f.greenMask, f.greenShift, t.greenMax) |
                                 AddChannel(pixel, colour, f.blueMask, f.blueShift, t.blueMax));
}

int LineOutcode(int32_t x, int32_t y, int32_t margin) {
    const ClipView* v = CurrentClipView;
    // Without a view the code is 0, which reads as inside; ClipLine therefore tests for a view
    // itself.
    if (!v) return 0;
    int code = 0;
    // The edges count as inside, and each axis sets at most one bit. With a right edge of 639 and
    // margin 1, x = 638 sets nothing and 639 sets 2; a point above and to the left gets 8 | 1 = 9.
    if (x < v->x0) code |= 1;
    else if (x > v->x1 - margin) code |= 2;
    if (y < v->y0) code |= 8;
    else if (y > v->y1 - margin) code |= 4;
    return code;
}

// Moves one outside end at a time to an edge it lies beyond, until both codes are zero. In a view
// of 0 to 99 both ways, (-50, 0)-(50, 100) becomes (0, 50)-(50, 100) and then (0, 50)-(49, 99).
// The caller's values are written only on success, so a result of 0 leaves them as they were.
int ClipLine(int32_t* px0, int32_t* py0, int32_t* px1, int32_t* py1, int32_t margin) {
    const ClipView* v = CurrentClipView;
    if (!v) return 0;
    // The interpolation multiplies two distances before dividing, and that product can exceed 32
    // bits.
    int64_t x0 = *px0, y0 = *py0, x1 = *px1, y1 = *py1;
    int c0 = LineOutcode(*px0, *py0, margin);
    int c1 = LineOutcode(*px1, *py1, margin);
    // A proper view needs a few moves per end; only a margin wider than the view could go on.
    for (int guard = 0; c0 | c1; ++guard) {
        // A shared bit puts both ends beyond the same edge, so nothing can be visible. This test
        // also protects the divisions below: with x0 equal to x1, an end outside left or right
        // would share its bit with the other.
        if ((c0 & c1) || guard >= 16) return 0;
        const int c = c0 ? c0 : c1;
        int64_t x, y;
        if (c & 1) {
            x = v->x0;
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        } else if (c & 2) {
            x = v->x1 - margin;
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        } else if (c & 4) {
            y = v->y1 - margin;
            x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
        } else {
            y = v->y0;
            x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
        }
        if (c == c0) {
            x0 = x;
            y0 = y;
            c0 = LineOutcode(static_cast<int32_t>(x0), static_cast<int32_t>(y0), margin);
        } else {
            x1 = x;
            y1 = y;
            c1 = LineOutcode(static_cast<int32_t>(x1), static_cast<int32_t>(y1), margin);
        }
    }
    *px0 = static_cast<int32_t>(x0);
    *py0 = static_cast<int32_t>(y0);
    *px1 = static_cast<int32_t>(x1);
    *py1 = static_cast<int32_t>(y1);
    return 1;
}

void DrawLineUnclipped(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int32_t major, minor;
    std::ptrdiff_t straight, diagonal;
    if (dx >= dy) {
        // The ends are ordered so that first moves forward along the longer axis, while second
        // walks back by the same offsets.
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        major = dx;
        minor = dy;
        straight = 1;
        diagonal = 1 + (y1 >= y0 ? ScreenWidth : -ScreenWidth);
    } else {
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        major = dy;
        minor = dx;
        straight = ScreenWidth;
        diagonal = ScreenWidth + (x1 >= x0 ? 1 : -1);
    }
    uint16_t* first = PixelAt(buffer, x0, y0);
    uint16_t* second = PixelAt(buffer, x1, y1);
    *first = colour;
    *second = colour;
    // With a longer distance of 0 or 1, the two ends already are the whole line.
    if (major < 2) return;
    // Drawn from both ends towards the middle, so the line is the same whichever end it starts from.
    int32_t error = 2 * minor - major;
    const int32_t diagonalGain = 2 * (minor - major), straightGain = 2 * minor;
    // Half the distance plus one lets the two pointers meet. From (0, 0) to (4, 2), first draws
    // (0, 0), (1, 1), (2, 1) and second draws (4, 2), (3, 1), (2, 1).
    for (int32_t n = major / 2 + 1; n > 0; --n) {
        *first = colour;
        *second = colour;
        if (error >= 0) {
            first += diagonal;
            second -= diagonal;
            error += diagonalGain;
        } else {
            first += straight;
            second -= straight;
            error += straightGain;
        }
    }
}

void DrawPatternLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t gap) {
    // A gap of 2 gives period 3, so positions 0, 3 and 6 are drawn; a zero or negative gap gives a
    // solid line.
    const int32_t period = gap > 0 ? gap + 1 : 1;
    StepLine(x0, y0, x1, y1, [&](int32_t i, int32_t x, int32_t y) {
        if (i % period == 0) *PixelAt(buffer, x, y) = colour;
    });
}

void DrawBrokenLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint16_t* colours,
                    int32_t size) {
    if (!colours) return;
    StepLine(x0, y0, x1, y1, [&](int32_t, int32_t x, int32_t y) {
        // The line's point is the top-left corner of the square, so the buffer needs size - 1 more
        // pixels to the right and below. A colour is drawn only where the first draw gave 0, so
        // the number of Random calls varies.
        for (int32_t r = 0; r < size; ++r) {
            uint16_t* p = PixelAt(buffer, x, y + r);
            for (int32_t c = 0; c < size; ++c)
                if (Random(3) == 0) p[c] = colours[Random(3)];
        }
    });
}

void DrawLineAA(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // Two equal ends are caught here as well, before the geometry could divide by zero.
    if (x0 == x1) {
        DrawVLine(buffer, x0, y0, y1, colour, 1);
        return;
    }
    if (y0 == y1) {
        DrawHLine(buffer, x0, y0, x1, colour, 1);
        return;
    }
    if (std::abs(x1 - x0) == std::abs(y1 - y0)) {
        DrawDiagonalLine(buffer, x0, y0, x1, y1, colour);
        return;
    }
    const MixMasks& m = CurrentMasks();
    AntiAliasedGeometry(buffer, x0, y0, x1, y1, [&](uint16_t* p, int level) { *p = Mix(colour, *p, level, m); });
}

void DrawBlendLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    if (BlendTables.pending) BuildBlendTables();
    if (x0 == x1) {
        AddVLine(buffer, x0, y0, y1, colour, 1);
        return;
    }
    if (y0 == y1) {
        AddHLine(buffer, x0, y0, x1, colour, 1);
        return;
    }
    if (std::abs(x1 - x0) == std::abs(y1 - y0)) {
        AddDiagonalLine(buffer, x0, y0, x1, y1, colour);
        return;
    }
    // Higher levels add less: at a fraction of one half the two pixels gain 4/8 and 5/8 of the
    // colour. The lines sent off above add the full colour to single pixels.
    const uint16_t* glow = GlowEntries(colour);
    AntiAliasedGeometry(buffer, x0, y0, x1, y1, [&](uint16_t* p, int level) { *p = AddSaturate(*p, glow[level]); });
}

int DrawDiagonalLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    return DiagonalLine<false>(buffer, x0, y0, x1, y1, colour);
}

int AddDiagonalLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    return DiagonalLine<true>(buffer, x0, y0, x1, y1, colour);
}

int DrawHLine(uint16_t* buffer, int32_t x0, int32_t y, int32_t x1, uint16_t colour, int unclipped) {
    return HorizontalSpan<false>(buffer, x0, y, x1, colour, unclipped);
}

int DrawVLine(uint16_t* buffer, int32_t x, int32_t y0, int32_t y1, uint16_t colour, int unclipped) {
    return VerticalSpan<false>(buffer, x, y0, y1, colour, unclipped);
}

int AddHLine(uint16_t* buffer, int32_t x0, int32_t y, int32_t x1, uint16_t colour, int unclipped) {
    return HorizontalSpan<true>(buffer, x0, y, x1, colour, unclipped);
}

int AddVLine(uint16_t* buffer, int32_t x, int32_t y0, int32_t y1, uint16_t colour, int unclipped) {
    return VerticalSpan<true>(buffer, x, y0, y1, colour, unclipped);
}

int DrawRectOutline(uint16_t* buffer, const Rect* rect, uint16_t colour, int unclipped) {
    int drew = DrawHLine(buffer, rect->x0, rect->y0, rect->x1, colour, unclipped);
    drew |= DrawHLine(buffer, rect->x0, rect->y1, rect->x1, colour, unclipped);
    // The sides leave out the rows already drawn. On a one-row rectangle, y0 + 1 and y1 - 1 would
    // be swapped by the vertical span and paint three rows, hence this test. With two rows the
    // swap merely repaints the corners. y0 must not exceed y1.
    if (rect->y0 != rect->y1) {
        drew |= DrawVLine(buffer, rect->x0, rect->y0 + 1, rect->y1 - 1, colour, unclipped);
        drew |= DrawVLine(buffer, rect->x1, rect->y0 + 1, rect->y1 - 1, colour, unclipped);
    }
    return drew;
}

void DrawZigzagLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    int32_t distance = 0;
    const int32_t a = GetDirectionDistance(x0, y0, x1, y1, &distance);
    const int32_t b = WrapDegrees(a + 90);
    // Points in 1/128 pixel: a 16-pixel stride along the spine, 2 pixels to either side.
    const int32_t stepX = CosDeg(a) * 16, stepY = SinDeg(a) * 16;
    const int32_t sideX = CosDeg(b) * 2, sideY = SinDeg(b) * 2;
    int32_t spineX = x0 * 128, spineY = y0 * 128;
    int32_t lastX = x0, lastY = y0;
    int32_t side = 1;
    // One stride is kept back for the closing segment: a distance of 64 gives corners at 16, 32
    // and 48, then a line to the end. Below 32 there is no corner, just one straight segment.
    for (int32_t n = distance / 16 - 1; n > 0; --n) {
        spineX += stepX;
        spineY += stepY;
        // The sideways offset is applied to the corner and not to the spine, so it does not build
        // up from stride to stride.
        const int32_t nextX = (spineX + side * sideX) / 128;
        const int32_t nextY = (spineY + side * sideY) / 128;
        DrawClippedSegment(buffer, lastX, lastY, nextX, nextY, colour);
        lastX = nextX;
        lastY = nextY;
        side = -side;
    }
    DrawClippedSegment(buffer, lastX, lastY, x1, y1, colour);
}

void DrawWrappedImage(uint16_t* buffer, const uint16_t* image, int32_t scrollX, int32_t scrollY) {
    const ClipView* v = CurrentClipView;
    if (!v || !image) return;
    const int32_t width = v->x1 - v->x0 + 1;
    const int32_t rows = v->y1 - v->y0 + 1;
    if (width <= 0 || rows <= 0) return;
    // Masking with 511 wraps negative scroll values as well: -1 becomes 511.
    const int32_t sx = scrollX & 511;
    int32_t imageRow = scrollY & 511;
    uint16_t* destination = PixelAt(buffer, v->x0, v->y0);
    for (int32_t r = 0; r < rows; ++r, destination += ScreenWidth, imageRow = (imageRow + 1) & 511) {
        const uint16_t* source = image + static_cast<std::ptrdiff_t>(imageRow) * 512;
        // Through the library's copy: inlined, a copy of known bound becomes a slow string move.
        int32_t n = std::min(512 - sx, width);
        CopyPixels(destination, source + sx, static_cast<uint32_t>(n) * 2);
        // Later runs start at image column 0. With sx = 500 and a view 640 wide, the runs are 12,
        // 512 and 116 pixels.
        for (int32_t done = n; done < width; done += n) {
            n = std::min(512, width - done);
            CopyPixels(destination + done, source, static_cast<uint32_t>(n) * 2);
        }
    }
}
