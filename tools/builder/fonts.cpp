#include "builder/fonts.h"

#include <stdexcept>

#include "builder/glyphs.h"
#include "writers/vfont_writer.h"

namespace builder {

namespace {

constexpr size_t MaxGlyphPixels = 64;

// The walk of one glyph whose bitmap's bottom-left pixel sits at (originX, originY) from the
// pen (dy negative upwards), ending at the next character's pen.
std::vector<std::pair<int16_t, int16_t>> GlyphWalk(const GlyphBitmap& g, int originX, int originY, int advance) {
    std::vector<std::pair<int16_t, int16_t>> steps;
    int atX = 0, atY = 0;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (!g.At(x, y)) continue;
            const int px = originX + x, py = originY - (g.rows - 1 - y);
            steps.emplace_back(static_cast<int16_t>(px - atX), static_cast<int16_t>(py - atY));
            atX = px;
            atY = py;
        }
    steps.emplace_back(static_cast<int16_t>(advance - atX), static_cast<int16_t>(-atY));
    return steps;
}

}  // namespace

std::vector<uint8_t> BuildFont(const std::string& dataDir, const std::string& name) {
    const bool outline = name.size() > 1 && name.back() == 'o';
    const std::string base = outline ? name.substr(0, name.size() - 1) : name;
    const GlyphTable plain = LoadGlyphTable(dataDir, base);
    const GlyphTable table = outline ? OutlineTable(plain) : plain;
    // The ring's bitmap is one pixel larger on every side than the glyph it surrounds.
    const int shift = outline ? 1 : 0;

    writers::VfontWriter font(static_cast<uint32_t>(table.advance), static_cast<uint32_t>(table.height));
    for (int c = 0; c < 128; ++c) {
        const GlyphBitmap& g = table.glyphs[c];
        // Control codes neither draw nor move the pen; colour codes are read by the text routines.
        if (g.width == 0 || c < 32 || c == 127) {
            font.ClearGlyph(static_cast<uint8_t>(c));
            continue;
        }
        auto steps = GlyphWalk(g, -shift, shift, table.advance);
        if (steps.size() - 1 > MaxGlyphPixels)
            throw std::runtime_error("font " + name + ": glyph '" + std::string(1, char(c)) + "' has " +
                                     std::to_string(steps.size() - 1) + " pixels, more than 64");
        font.SetGlyphSteps(static_cast<uint8_t>(c), steps);
    }
    return font.Build().Data();
}

}  // namespace builder
