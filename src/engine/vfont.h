// Vfont bitmap fonts: 128 fixed-width glyphs, each a walk of pixel offsets, loaded from a font
// file or a "vft" archive item and drawn by the text routines. The archive loader and the game's
// resource loading create fonts; the font slots and DrawString draw with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// One glyph: the walk as read ({dx, dy} pairs) and, once converted, as offsets in pixels for the
// row stride of the target buffers.
struct VfontGlyph {
    uint32_t entryCount = 0;
    std::vector<int16_t> steps;      // dx, dy pairs exactly as in the file
    std::vector<ptrdiff_t> offsets;  // dy * stride + dx per entry, after VfontToScreen
    // Span of the pixels the walk stores, relative to the pen at the glyph's start, so a glyph
    // that would leave its buffer is caught with one test instead of one per pixel.
    ptrdiff_t minPixel = 0;
    ptrdiff_t maxPixel = 0;
    ptrdiff_t advance = 0;  // pen movement of the whole glyph
    // The same pixels as runs of neighbours in memory, stored whole: a run of 2 to 15 is two
    // overlapping stores of 2, 4 or 8 pixels (first and last), a lone pixel one store. Only
    // pixels of the glyph are written, all in one colour, so the order does not matter.
    // runs: the lone pixels, then for runs of 2-3, 4-7 and 8-15 where their first and last
    // stores go, in pairs; runCounts: the number of entries of each of the four.
    bool runsBuilt = false;
    std::vector<ptrdiff_t> runs;
    uint32_t runCounts[4] = {};
};

struct Vfont {
    VfontGlyph glyphs[128];
    int32_t glyphWidth = 0;
    int32_t glyphHeight = 0;
    int32_t stride = 0;  // 0 until converted
};

// A glyph draws at most this many pixels; longer walks only move the pen by their first step.
constexpr uint32_t MaxGlyphPixels = 64;
// Cell sizes beyond this are a damaged file, not a font.
constexpr uint32_t MaxGlyphCellSize = 256;

// Text drawing state shared with the font slots.
extern Vfont* CurrentVfont;
extern int32_t GlyphWidth;
extern int32_t GlyphHeight;
extern uint16_t* TextPen;
extern uint16_t TextColour;
// Counts the changes to loaded glyphs (conversions, releases): what was kept of a drawing is
// stale once it moves.
extern uint32_t VfontChanges;

// Reads a font from the file's current position (or opens `name` when file is null). With a
// non-zero screenWidth the font is converted for that stride and made current. The font lives
// for the rest of the run; failures end the program through FatalError.
Vfont* LoadVfont(const char* name, int32_t screenWidth, FILE* file);
void VfontToScreen(Vfont* font, int32_t stride);
// Frees every loaded font (the end of the run, and fuzz targets between inputs); the font slots
// and CurrentVfont must not be used afterwards until fonts are loaded again.
void ReleaseLoadedFonts();
void MakeFontCurrent(Vfont* font);

// The buffer the glyph walks may store into. DrawStringEx sets it to its target; a glyph that
// would store outside it draws only its pixels that fall inside.
void SetTextBuffer(uint16_t* buffer, size_t pixelCount);
// Puts TextPen at (x, y) of the text buffer, rows `stride` pixels apart.
void PlaceTextPen(int32_t x, int32_t y, int32_t stride);
// TextPen as a pixel index into the text buffer (tests and callers that continue a line).
intptr_t TextPenIndex();
void SetTextPenIndex(intptr_t index);

void DrawGlyphRuns(const char* text);
void DrawGlyphRunsColoured(const char* text, int32_t raw);
// What DrawGlyphRuns (coloured: DrawGlyphRunsColoured with raw 0) would do with the current font
// from a pen at 0: lo and hi are widened to hold every pixel index it may store at; returns the
// pen after the text.
intptr_t GlyphRunsExtent(const char* text, int32_t coloured, intptr_t* lo, intptr_t* hi);

struct Rect;
int32_t CentreTextX(const Rect* rect, const char* text);
// Copies at most outSize - 1 characters of the text without backspaces and colour codes.
char* StripColourCodes(const char* text, char* out, size_t outSize);
