/*
 * Builds three fonts: five glyphs of uneven sizes with an empty space, one box shape for many
 * codes, and no glyphs at all.
 */
#include "seeds/seed_registry.h"
#include "writers/vfont_writer.h"

namespace {
SeedList VfontSeeds() {
    writers::VfontWriter letters(8, 10);
    letters.SetGlyph(' ', 0, 0, {});
    letters.SetGlyphRows('A', {".#.", "#.#", "###", "#.#"});
    letters.SetGlyphRows('b', {"#..", "##.", "#.#", "##."});
    letters.SetGlyphRows('C', {".##", "#..", ".##"});
    letters.SetGlyphRows('T', {"###", ".#.", ".#."});

    writers::VfontWriter blocks(6, 8);
    // Codes 33 to 126 are the printable ASCII characters without the space.
    for (int code = 33; code < 127; ++code)
        blocks.SetGlyphRows(static_cast<uint8_t>(code), {"#####", "#...#", "#...#", "#####"});

    writers::VfontWriter empty(8, 8);
    return {letters.Build().Data(), blocks.Build().Data(), empty.Build().Data()};
}
}  // namespace

QUORVANE_SEEDS(vfont, VfontSeeds);
