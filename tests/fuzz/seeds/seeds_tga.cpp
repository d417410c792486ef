/*
 * Writes one 5 x 3 picture as four TGA files, at 24, 16 and 32 bits, with 24 bits under both
 * values of the last flag.
 */
#include "seeds/seed_registry.h"
#include "writers/tga_writer.h"

namespace {

SeedList TgaSeeds() {
    writers::Picture p(5, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            p.Set(x, y, static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 77, 200);
    return {writers::WriteTga(p, 24, true), writers::WriteTga(p, 24, false), writers::WriteTga(p, 16, false),
            writers::WriteTga(p, 32, true)};
}

}  // namespace

QUORVANE_SEEDS(tga, TgaSeeds);
