// The glyph tables of the game's bitmap fonts, read from data/fonts/*.txt: 1-bit glyph bitmaps
// with the cell metrics, the emboldened "fat" derivation and the outline rings. The font items
// are built from them, and the picture generators letter their buttons and tabs with them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace builder {

// One glyph: `rows` rows of `width` pixels from the top of the glyph box; the last row sits on
// the pen's row. Unset entries are 0.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;
    uint8_t At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < rows ? bits[y * width + x] : 0; }
};

struct GlyphTable {
    int advance = 0;  // the font's fixed glyph width
    int height = 0;   // the font's cell height
    int rows = 0;     // rows of every glyph bitmap
    std::array<GlyphBitmap, 128> glyphs;
};

// Reads data/fonts/<name>.txt (following "@from" to its base table); throws std::runtime_error
// with the file and line on a malformed table.
GlyphTable LoadGlyphTable(const std::string& dataDir, const std::string& name);

// The ring around each glyph: the pixels next to it (eight neighbours) that it does not cover.
// The bitmaps grow by one pixel on every side, so the ring's pen position moves with them.
GlyphTable OutlineTable(const GlyphTable& table);

}  // namespace builder
