// Writer of Vfont font files: builds the 128 glyph walks from small 1-bit glyph bitmaps (or from
// raw steps) and produces the exact bytes LoadVfont reads. The archive builder makes the game's
// fonts with it; the tests and the fuzz seed maker build small fonts in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writers/byte_buffer.h"

namespace writers {

class VfontWriter {
public:
    // Every glyph cell is glyphWidth x glyphHeight pixels; the pen moves glyphWidth per character.
    VfontWriter(uint32_t glyphWidth, uint32_t glyphHeight);

    // A glyph from a bitmap of width x height pixels, row-major from the top row, one byte per
    // pixel (non-zero = set). The bitmap's bottom row sits on the pen's row and its left column on
    // the pen's column. A bitmap with no set pixel makes a blank that only moves the pen. False
    // when the glyph has more pixels than a Vfont glyph may hold or the bitmap is too small.
    bool SetGlyph(uint8_t code, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels);
    // The same from text rows, '#' (or any character but '.' and ' ') for a set pixel.
    bool SetGlyphRows(uint8_t code, const std::vector<std::string>& rows);
    // Raw walk steps {dx, dy}, written as given: for odd or damaged fonts in tests.
    void SetGlyphSteps(uint8_t code, const std::vector<std::pair<int16_t, int16_t>>& steps);
    // No entries at all: the character neither draws nor moves the pen.
    void ClearGlyph(uint8_t code);

    // The count field written for a glyph; by default the number of its steps.
    void OverrideEntryCount(uint8_t code, uint32_t count);
    void SetCellSize(uint32_t glyphWidth, uint32_t glyphHeight);

    ByteBuffer Build() const;

private:
    struct Glyph {
        std::vector<std::pair<int16_t, int16_t>> steps;
        bool countOverridden = false;
        uint32_t count = 0;
    };
    uint32_t glyphWidth_;
    uint32_t glyphHeight_;
    Glyph glyphs_[128];
};

}  // namespace writers
