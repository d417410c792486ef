/*
 * Builds four GIF inputs from computed palettes and pixel indexes, from a 6 x 6 image without a
 * palette to a 40 x 30 one with 256 colours.
 */
#include "seeds/seed_registry.h"
#include "writers/gif_writer.h"

namespace {

std::vector<uint8_t> Palette(int entries) {
    std::vector<uint8_t> p;
    // Three bytes per entry; the second wraps past 85, so entry 100 gets 300 - 256 = 44.
    for (int i = 0; i < entries; ++i) p.insert(p.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 9});
    return p;
}

std::vector<uint8_t> Indices(int w, int h, int colours) {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h);
    // The remainder keeps each index below colours: i = 10 with 4 colours gives 101 % 4 = 1.
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * i + i / 7) % colours);
    return v;
}

SeedList GifSeeds() {
    writers::GifWriter mixed("89a", 8, 8, Palette(4));
    mixed.Extension(0xFE, {{'s', 'e', 'e', 'd', '\r'}});
    mixed.GraphicControl(2, 5, 1);
    mixed.Image(0, 0, 8, 4, Indices(8, 4, 4), true);
    // This image needs its own 16 colours, as the shared palette has just 4.
    mixed.Image(2, 2, 3, 3, Indices(3, 3, 16), false, Palette(16));
    writers::GifWriter old("87a", 6, 6, {});
    old.Image(0, 0, 6, 6, Indices(6, 6, 4), false, {}, 2);
    return {writers::WriteGif(16, 16, Indices(16, 16, 16), Palette(16)), mixed.Finish(), old.Finish(),
            writers::WriteGif(40, 30, Indices(40, 30, 256), Palette(256), 7)};
}

}  // namespace

QUORVANE_SEEDS(gif, GifSeeds);
