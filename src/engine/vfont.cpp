/*
 * Loads bitmap fonts and draws text with them by walking a pen over a buffer of 16-bit pixels.
 * LoadVfont reads the {dx, dy} steps, VfontToScreen turns them into offsets for one row stride and
 * measures their span, and BuildRuns sorts the pixels into wide stores for DrawGlyph. The draw
 * calls share the text buffer, TextPen, TextColour and CurrentVfont. The pen is read as an index
 * against the buffer, so SetTextBuffer has to come before PlaceTextPen. A font not yet converted
 * has no offsets, and drawing with it neither stores pixels nor moves the pen.
 */
#include "engine/vfont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/binary_io.h"
#include "engine/clip_view.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"

Vfont* CurrentVfont = nullptr;
int32_t GlyphWidth = 0;
int32_t GlyphHeight = 0;
uint16_t* TextPen = nullptr;
uint16_t TextColour = 0;
uint32_t VfontChanges = 0;

namespace {

// Fonts are kept for the whole run; the registry owns them, callers hold plain pointers.
std::vector<std::unique_ptr<Vfont>> gLoadedFonts;

uint16_t* gTextBuffer = nullptr;
size_t gTextBufferPixels = 0;

// 128 glyph records of a count and a pointer slot, then one record of the same size holding the
// cell width and height: 129 * 8 = 1032 bytes.
constexpr uint32_t GlyphRecordCount = 129;

// The pen is tracked as a pixel index relative to the text buffer, so a walk that leaves the
// buffer is only ever compared, never dereferenced.
intptr_t PenIndex() {
    // Integer arithmetic, because subtracting pointers is defined only within one array and the
    // pen may stand outside the buffer.
    return (reinterpret_cast<intptr_t>(TextPen) - reinterpret_cast<intptr_t>(gTextBuffer)) /
           static_cast<intptr_t>(sizeof(uint16_t));
}

void SetPenIndex(intptr_t index) {
    TextPen = reinterpret_cast<uint16_t*>(reinterpret_cast<intptr_t>(gTextBuffer) +
                                          index * static_cast<intptr_t>(sizeof(uint16_t)));
}

// Draws one glyph at the pen index in the colour and returns the index after it.
intptr_t DrawGlyph(const VfontGlyph& glyph, intptr_t pen, uint16_t colour) {
    const uint32_t n = glyph.entryCount;
    if (n == 0 || glyph.offsets.empty()) return pen;
    const ptrdiff_t* offsets = glyph.offsets.data();
    // Entry 0 leads to the first pixel and the last entry leaves the last one, so n entries store
    // n - 1 pixels.
    if (n - 1 > MaxGlyphPixels) return pen + offsets[0];
    const intptr_t limit = static_cast<intptr_t>(gTextBufferPixels);
    // One test of the span covers the whole glyph, so the stores below need no check of their own.
    if (gTextBuffer && glyph.runsBuilt && pen + glyph.minPixel >= 0 && pen + glyph.maxPixel < limit) {
        uint16_t* const base = gTextBuffer + pen;
        // Both halves hold the same colour, so byte order does not matter: 0x1234 becomes
        // 0x12341234.
        const uint32_t two = colour | static_cast<uint32_t>(colour) << 16;
        const uint64_t four = two | static_cast<uint64_t>(two) << 32;
        const uint64_t eight[2] = {four, four};
        const ptrdiff_t* at = glyph.runs.data();
        for (const ptrdiff_t* const end = at + glyph.runCounts[0]; at != end; ++at) base[*at] = colour;
        // The cursor `at` is shared with the loop above and moves on through runs, so the calls
        // below must follow the order in which BuildRuns joined the four groups.
        const auto store = [base, &at](uint32_t count, const void* ink, size_t bytes) {
            for (const ptrdiff_t* const end = at + count; at != end; at += 2) {
                // memcpy, since a run may start at any pixel and need not be aligned for a 4, 8 or
                // 16 byte store.
                std::memcpy(base + at[0], ink, bytes);
                std::memcpy(base + at[1], ink, bytes);
            }
        };
        store(glyph.runCounts[1], &two, 4);
        store(glyph.runCounts[2], &four, 8);
        store(glyph.runCounts[3], eight, 16);
        return pen + glyph.advance;
    }
    if (gTextBuffer && pen + glyph.minPixel >= 0 && pen + glyph.maxPixel < limit) {
        uint16_t* p = gTextBuffer + pen + offsets[0];
        for (uint32_t i = 1; i < n; ++i) {
            *p = colour;
            p += offsets[i];
        }
        return pen + glyph.advance;
    }
    // Part of the glyph falls outside the buffer: store only what lands inside.
    intptr_t at = pen + offsets[0];
    // The same walk with a test per pixel. Without a buffer nothing is stored, but the pen still
    // ends where the whole glyph would leave it.
    for (uint32_t i = 1; i < n; ++i) {
        if (gTextBuffer && at >= 0 && at < limit) gTextBuffer[at] = colour;
        at += offsets[i];
    }
    return at;
}

// The glyph's pixels, once each, as runs of neighbours in memory (see VfontGlyph).
void BuildRuns(VfontGlyph& glyph) {
    glyph.runs.clear();
    for (uint32_t& count : glyph.runCounts) count = 0;
    glyph.runsBuilt = false;
    const uint32_t n = glyph.entryCount;
    // Leaves runsBuilt false, which keeps DrawGlyph away from the empty run list.
    if (n == 0 || n - 1 > MaxGlyphPixels || glyph.offsets.size() < n) return;
    std::vector<ptrdiff_t> pixels;
    ptrdiff_t at = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) pixels.push_back(at += glyph.offsets[i]);
    std::sort(pixels.begin(), pixels.end());
    // A walk may cross a pixel twice. A repeated index would break the comparison with pixels[i] +
    // count below and cut a run short.
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    std::vector<ptrdiff_t> kinds[4];
    for (size_t i = 0; i < pixels.size();) {
        size_t count = 1;
        // Two stores of 8 pixels reach no further than 16, and runs are capped at 15: 20
        // neighbours become a run of 15 and one of 5.
        while (i + count < pixels.size() && count < 15 && pixels[i + count] == pixels[i] + static_cast<ptrdiff_t>(count))
            ++count;
        const ptrdiff_t first = pixels[i];
        if (count == 1) kinds[0].push_back(first);
        else {
            // The store width is the largest of 2, 4 or 8 that fits the run. Five pixels from
            // index 10 give kind 2 and width 4, stored at 10 and 10 + 5 - 4 = 11, which together
            // cover 10 to 14. A run of exactly 2 or 4 stores the same place twice.
            const int kind = count < 4 ? 1 : count < 8 ? 2 : 3;
            const ptrdiff_t width = ptrdiff_t{1} << kind;
            kinds[kind].push_back(first);
            kinds[kind].push_back(first + static_cast<ptrdiff_t>(count) - width);
        }
        i += count;
    }
    for (int kind = 0; kind < 4; ++kind) {
        glyph.runCounts[kind] = static_cast<uint32_t>(kinds[kind].size());
        glyph.runs.insert(glyph.runs.end(), kinds[kind].begin(), kinds[kind].end());
    }
    glyph.runsBuilt = true;
}

[[noreturn]] void ReadFailure() { FatalError("LoadVfont: Unable to read from file"); }

}  // namespace

void SetTextBuffer(uint16_t* buffer, size_t pixelCount) {
    // Keep the pen where it points in memory while its reference buffer changes.
    uint16_t* const pen = TextPen;
    gTextBuffer = buffer;
    // A size of 0 goes with a null buffer, so no index passes the limit test.
    gTextBufferPixels = buffer ? pixelCount : 0;
    TextPen = pen;
}

// y is widened before the multiplication so that a large row does not overflow 32 bits. At stride
// 640, (5, 2) gives index 1285.
void PlaceTextPen(int32_t x, int32_t y, int32_t stride) { SetPenIndex(static_cast<intptr_t>(y) * stride + x); }

intptr_t TextPenIndex() { return PenIndex(); }

void SetTextPenIndex(intptr_t index) { SetPenIndex(index); }

// Closes the file only if it was opened here; a file passed in stays open, positioned after the
// font data, for the caller to go on reading.
Vfont* LoadVfont(const char* name, int32_t screenWidth, FILE* file) {
    FILE* opened = nullptr;
    if (!file) {
        opened = name ? std::fopen(name, "rb") : nullptr;
        if (!opened) FatalError("LoadVfont: Unable to open file");
        file = opened;
    }
    std::unique_ptr<Vfont> font;
    try {
        font = std::make_unique<Vfont>();
    } catch (const std::bad_alloc&) {
        if (opened) std::fclose(opened);
        FatalError("LoadVfont: Unable to allocate memory");
    }

    FileReader reader(file);
    // The opened file has to be closed first, because neither branch comes back.
    const auto fail = [&](bool readError) {
        if (opened) std::fclose(opened);
        if (readError) ReadFailure();
        FatalError("LoadVfont: Unable to allocate memory");
    };

    if (!reader.Has(GlyphRecordCount * 8)) fail(true);
    for (VfontGlyph& glyph : font->glyphs) {
        glyph.entryCount = reader.U32();
        reader.U32();  // the pointer slot, meaningless on disk
    }
    const uint32_t width = reader.U32();
    const uint32_t height = reader.U32();
    if (reader.Failed()) fail(true);
    // Compared while still unsigned, so a value with the top bit set is refused here instead of
    // turning negative in the cast.
    if (width > MaxGlyphCellSize || height > MaxGlyphCellSize) {
        if (opened) std::fclose(opened);
        FatalError("LoadVfont: Invalid glyph size");
    }
    font->glyphWidth = static_cast<int32_t>(width);
    font->glyphHeight = static_cast<int32_t>(height);

    for (VfontGlyph& glyph : font->glyphs) {
        const uint32_t n = glyph.entryCount;
        if (n == 0) continue;
        // The count is only believed once the data for it is known to be there.
        if (!reader.Has(static_cast<uint64_t>(n) * 4)) fail(true);
        try {
            glyph.steps.resize(static_cast<size_t>(n) * 2);
        } catch (const std::bad_alloc&) {
            fail(false);
        }
        // Read unsigned and reinterpreted, so 0xFFFF is a step of -1, to the left or up.
        for (uint32_t i = 0; i < n * 2; ++i) glyph.steps[i] = static_cast<int16_t>(reader.U16());
        if (reader.Failed()) fail(true);
    }
    if (opened) std::fclose(opened);

    Vfont* const result = font.get();
    ++VfontChanges;
    // The registry may move its unique_ptrs as it grows, but the Vfont itself stays put, so the
    // plain pointer taken above remains valid.
    gLoadedFonts.push_back(std::move(font));
    // With a width of 0 the font stays unconverted and the current font is left alone; the caller
    // must run VfontToScreen before drawing with it.
    if (screenWidth != 0) {
        VfontToScreen(result, screenWidth);
        MakeFontCurrent(result);
    }
    return result;
}

void ReleaseLoadedFonts() {
    ++VfontChanges;
    // Cleared before the fonts go, so the draw calls return early instead of following a dangling
    // pointer.
    CurrentVfont = nullptr;
    GlyphWidth = 0;
    GlyphHeight = 0;
    gLoadedFonts.clear();
}

// A font holds the offsets of one stride at a time. Drawing into a buffer with another row length
// needs a new conversion, which replaces the old offsets.
void VfontToScreen(Vfont* font, int32_t stride) {
    if (!font) return;
    ++VfontChanges;
    // The offsets are always rebuilt from the steps as read, so a second conversion is harmless.
    font->stride = stride;
    for (VfontGlyph& glyph : font->glyphs) {
        const uint32_t n = glyph.entryCount;
        glyph.offsets.assign(n, 0);
        glyph.minPixel = 0;
        glyph.maxPixel = 0;
        glyph.advance = 0;
        glyph.runsBuilt = false;
        if (n == 0 || glyph.steps.size() < static_cast<size_t>(n) * 2) {
            glyph.offsets.clear();
            continue;
        }
        ptrdiff_t at = 0;
        bool first = true;
        for (uint32_t i = 0; i < n; ++i) {
            // At stride 640 a step of dx -2, dy 1 becomes 638: one row down and two pixels back.
            const ptrdiff_t offset = static_cast<ptrdiff_t>(glyph.steps[2 * i + 1]) * stride + glyph.steps[2 * i];
            glyph.offsets[i] = offset;
            at += offset;
            if (i + 1 < n) {  // every step but the last lands on a pixel
                // The span starts from the first pixel, not from 0, because the pen's own place
                // need not be drawn. Offsets 3, 1, 4 put pixels at 3 and 4, so the span is 3 to 4
                // and the advance 8.
                if (first || at < glyph.minPixel) glyph.minPixel = at;
                if (first || at > glyph.maxPixel) glyph.maxPixel = at;
                first = false;
            }
        }
        glyph.advance = at;
        BuildRuns(glyph);
    }
}

void MakeFontCurrent(Vfont* font) {
    if (!font) return;
    CurrentVfont = font;
    GlyphWidth = font->glyphWidth;
    GlyphHeight = font->glyphHeight;
}

void DrawGlyphRuns(const char* text) {
    if (!text || !CurrentVfont) return;
    intptr_t pen = PenIndex();
    const Vfont& font = *CurrentVfont;
    // Bytes are read unsigned and masked to 0..127, which keeps the index inside glyphs: byte 0xC1
    // draws glyph 65. Codes 8 and 9 are ordinary glyphs here.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        pen = DrawGlyph(font.glyphs[*p & 127], pen, TextColour);
    SetPenIndex(pen);
}

namespace {

// Calls draw(glyph, colour) for each glyph of a coded text in order, the colour codes applied.
template <class Draw>
void ForEachColouredGlyph(const Vfont& font, const char* text, int32_t raw, Draw draw) {
    uint16_t colour = TextColour;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char code = *p & 127;
        if (code == 9) {
            // Three characters of number; a text that ends inside them ends the drawing.
            char digits[4] = {};
            int taken = 0;
            // The loop leaves p on the character after the number, and the fourth element of
            // digits stays zero to end the string for strtol.
            for (++p; taken < 3 && *p; ++taken, ++p) digits[taken] = static_cast<char>(*p);
            // Text that is not a number gives 0. Raw takes the number itself as the pixel value;
            // otherwise it indexes UiColours, with entry 0 for an index out of range.
            const long number = std::strtol(digits, nullptr, 10);
            if (raw) colour = static_cast<uint16_t>(number);
            else colour = UiColours[(number < 0 || number >= UiColourCount) ? 0 : number];
            continue;
        }
        if (code == 8) {
            // Back to the colour the text began with; TextColour itself is not changed by colour
            // codes.
            colour = TextColour;
            ++p;
            continue;
        }
        draw(font.glyphs[code], colour);
        ++p;
    }
}

// Where DrawGlyph may store for a glyph at pen, widened into lo..hi; the pen after it.
intptr_t GlyphExtent(const VfontGlyph& glyph, intptr_t pen, intptr_t* lo, intptr_t* hi) {
    // Follows the same cases as DrawGlyph, and has to be changed together with it. A glyph of one
    // entry stores nothing, yet widens the range by the pen itself.
    const uint32_t n = glyph.entryCount;
    if (n == 0 || glyph.offsets.empty()) return pen;
    if (n - 1 > MaxGlyphPixels) return pen + glyph.offsets[0];
    *lo = std::min(*lo, pen + glyph.minPixel);
    *hi = std::max(*hi, pen + glyph.maxPixel);
    return pen + glyph.advance;
}

}  // namespace

void DrawGlyphRunsColoured(const char* text, int32_t raw) {
    if (!text || !CurrentVfont) return;
    intptr_t pen = PenIndex();
    ForEachColouredGlyph(*CurrentVfont, text, raw,
                         [&pen](const VfontGlyph& glyph, uint16_t colour) { pen = DrawGlyph(glyph, pen, colour); });
    SetPenIndex(pen);
}

intptr_t GlyphRunsExtent(const char* text, int32_t coloured, intptr_t* lo, intptr_t* hi) {
    intptr_t pen = 0;
    // lo and hi are left untouched here, so the caller must have set them beforehand.
    if (!text || !CurrentVfont) return pen;
    if (coloured)
        ForEachColouredGlyph(*CurrentVfont, text, 0,
                             [&](const VfontGlyph& glyph, uint16_t) { pen = GlyphExtent(glyph, pen, lo, hi); });
    else
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            pen = GlyphExtent(CurrentVfont->glyphs[*p & 127], pen, lo, hi);
    return pen;
}

int32_t CentreTextX(const Rect* rect, const char* text) {
    const int64_t length = text ? static_cast<int64_t>(std::strlen(text)) : 0;
    // x1 belongs to the rectangle, hence the + 1. For x 0 to 99, glyph width 8 and 5 characters,
    // room is 100, spare is 100 - (40 - 2) = 62 and the text starts at 31. The length counts
    // colour codes too.
    const int64_t room = static_cast<int64_t>(rect->x1) - rect->x0 + 1;
    const int64_t spare = room - (static_cast<int64_t>(GlyphWidth) * length - 2);
    // Halving rounds towards minus infinity.
    const int64_t half = spare >= 0 ? spare / 2 : -((-spare + 1) / 2);
    const int64_t x = rect->x0 + half;
    if (x < INT32_MIN) return INT32_MIN;
    if (x > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(x);
}

char* StripColourCodes(const char* text, char* out, size_t outSize) {
    if (!out || outSize == 0) return out;
    size_t used = 0;
    if (text) {
        const char* p = text;
        // Keeps one place for the terminator: an outSize of 4 takes 3 characters.
        while (*p && used + 1 < outSize) {
            if (*p == 8) {
                ++p;
                continue;
            }
            if (*p == 9) {
                ++p;
                // Stops at the terminator when the text ends inside the colour number.
                for (int i = 0; i < 3 && *p; ++i) ++p;
                continue;
            }
            out[used++] = *p++;
        }
    }
    out[used] = '\0';
    return out;
}
