/*
 * Keeps each of 128 glyphs as a chain of relative pen steps and writes a table of counts, the cell
 * size, then all the steps in glyph order. The setters replace whatever a code held before, and
 * Build only reads the state, so it can be called again after further changes. The cell width
 * enters a glyph's steps when SetGlyph runs, not when the font is built.
 */
#include "writers/vfont_writer.h"

namespace writers {

namespace {
constexpr size_t MaxPixels = 64;  // the loader's and drawer's limit per glyph
}

VfontWriter::VfontWriter(uint32_t glyphWidth, uint32_t glyphHeight)
    : glyphWidth_(glyphWidth), glyphHeight_(glyphHeight) {}

// Glyphs already made by SetGlyph keep a closing step based on the old width, so set the size
// before them if the pen is to advance by the new one.
void VfontWriter::SetCellSize(uint32_t glyphWidth, uint32_t glyphHeight) {
    glyphWidth_ = glyphWidth;
    glyphHeight_ = glyphHeight;
}

bool VfontWriter::SetGlyph(uint8_t code, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels) {
    if (code >= 128 || pixels.size() < static_cast<size_t>(width) * height) return false;
    std::vector<std::pair<int16_t, int16_t>> steps;
    // The walk starts at the pen (left end of the bottom row) and visits the set pixels top row
    // first; dy is negative upwards.
    int32_t atX = 0, atY = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (!pixels[static_cast<size_t>(y) * width + x]) continue;
            const int32_t px = static_cast<int32_t>(x);
            // The bottom row is 0 and rows above it are negative: in a bitmap 8 rows high, y = 0
            // gives -7.
            const int32_t py = -static_cast<int32_t>(height - 1 - y);
            steps.emplace_back(static_cast<int16_t>(px - atX), static_cast<int16_t>(py - atY));
            atX = px;
            atY = py;
        }
    }
    if (steps.size() > MaxPixels) return false;
    // Moves the pen from the last pixel to the next character's start. With a cell width of 8 and
    // the last pixel at (3, -2) it is {5, 2}. It comes after the limit check, so a glyph of 64
    // pixels has 65 steps.
    steps.emplace_back(static_cast<int16_t>(static_cast<int32_t>(glyphWidth_) - atX), static_cast<int16_t>(-atY));
    glyphs_[code].steps = std::move(steps);
    glyphs_[code].countOverridden = false;
    return true;
}

bool VfontWriter::SetGlyphRows(uint8_t code, const std::vector<std::string>& rows) {
    const uint32_t height = static_cast<uint32_t>(rows.size());
    uint32_t width = 0;
    // The widest row sets the width; shorter rows are filled with clear pixels on the right.
    for (const std::string& row : rows) width = row.size() > width ? static_cast<uint32_t>(row.size()) : width;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < rows[y].size(); ++x)
            pixels[static_cast<size_t>(y) * width + x] = rows[y][x] != '.' && rows[y][x] != ' ';
    return SetGlyph(code, width, height, pixels);
}

void VfontWriter::SetGlyphSteps(uint8_t code, const std::vector<std::pair<int16_t, int16_t>>& steps) {
    if (code >= 128) return;
    glyphs_[code].steps = steps;
    glyphs_[code].countOverridden = false;
}

void VfontWriter::ClearGlyph(uint8_t code) { SetGlyphSteps(code, {}); }

// Setting the glyph again drops the override, so call this afterwards. Build still writes all the
// real steps, whatever the count says.
void VfontWriter::OverrideEntryCount(uint8_t code, uint32_t count) {
    if (code >= 128) return;
    glyphs_[code].countOverridden = true;
    glyphs_[code].count = count;
}

ByteBuffer VfontWriter::Build() const {
    ByteBuffer out;
    for (const Glyph& glyph : glyphs_) {
        out.U32(glyph.countOverridden ? glyph.count : static_cast<uint32_t>(glyph.steps.size()));
        out.U32(0);
    }
    out.U32(glyphWidth_);
    out.U32(glyphHeight_);
    for (const Glyph& glyph : glyphs_) {
        for (const auto& [dx, dy] : glyph.steps) {
            out.U16(static_cast<uint16_t>(dx));
            out.U16(static_cast<uint16_t>(dy));
        }
    }
    return out;
}

}  // namespace writers
