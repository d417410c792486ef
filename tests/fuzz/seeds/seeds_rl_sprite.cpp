/*
 * Draws discs of two sizes, writes them as sprites, then wraps those bytes into rays and the rays
 * into a family, so one target sees all three levels of nesting.
 */
#include "seeds/seed_registry.h"
#include "writers/family_writer.h"
#include "writers/ray_writer.h"
#include "writers/rls_writer.h"

namespace {

// A disc with a translucent rim and a marker, so every block of the format is present.
writers::Picture Disc(int32_t size) {
    writers::Picture p(size, size);
    const int32_t c = size - 1;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // Distances are doubled and squared to stay whole. At size 9, c is 8: (4, 0) gives 64
            // and is solid, (1, 1) gives 72 and is rim, (0, 0) gives 128 and stays empty.
            const int32_t d = (2 * x - c) * (2 * x - c) + (2 * y - c) * (2 * y - c);
            const uint8_t shade = static_cast<uint8_t>(60 + 10 * x);
            if (d <= c * c) p.Set(x, y, shade, 200, 255 - shade, 255);
            else if (d <= (c + 2) * (c + 2)) p.Set(x, y, 255, 255, 255, 128);
        }
    return p;
}

SeedList SpriteSeeds() {
    const std::vector<uint8_t> disc = writers::WriteRLSprite(Disc(9), 4, 4, {{2, 2, 7}});
    const std::vector<uint8_t> small = writers::WriteRLSprite(Disc(4), 0, 3);
    const std::vector<uint8_t> ray = writers::WriteRlsRay({disc, small, disc});
    return {disc, small, ray,
            writers::WriteRlsFamily({0, 1, 1, 3}, {ray, writers::WriteRlsRay({small}), ray}, {"Alpha", "Beta"})};
}

}  // namespace

QUORVANE_SEEDS(rl_sprite, SpriteSeeds);
