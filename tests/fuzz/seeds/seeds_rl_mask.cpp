/*
 * Builds three masks: a ring, two far corners of a large picture, and a mask whose stated entry
 * count is 3 for two runs.
 */
#include "seeds/seed_registry.h"
#include "writers/rlm_writer.h"

namespace {

SeedList MaskSeeds() {
    writers::Picture ring(12, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            // Doubling the coordinates puts the centre at 5.5 without fractions: pixel (1, 5)
            // gives 81 + 1 = 82 and is set, (5, 5) gives 2 and stays in the hole.
            const int32_t d = (2 * x - 11) * (2 * x - 11) + (2 * y - 11) * (2 * y - 11);
            if (d >= 25 && d <= 121) ring.Set(x, y, 0, 0, 0, 255);
        }
    writers::Picture sparse(200, 140);  // steps beyond one entry's reach
    sparse.Set(0, 0, 0, 0, 0);
    sparse.Set(199, 139, 0, 0, 0);
    writers::MaskParts odd;
    odd.x1 = 5;
    odd.y1 = 1;
    odd.runs = {{0, 0, 6}, {1, 1, 3}};
    odd.entryCountOverride = 3;
    return {writers::WriteRLMask(ring, 6, 6), writers::WriteRLMask(sparse, 100, 0), writers::EncodeRLMask(odd)};
}

}  // namespace

QUORVANE_SEEDS(rl_mask, MaskSeeds);
