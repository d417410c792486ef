/*
 * Builds three archives for the "skin" target: one with the full ray of pieces, one whose ray
 * stops after four, and one without a skin entry.
 */
#include "seeds/seed_registry.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/ray_writer.h"
#include "writers/rls_writer.h"

namespace {

// Eleven pieces: 15 x 15 squares (the two fillers 15 x 3), hot spot at the centre.
std::vector<uint8_t> SkinRay(int32_t pieces) {
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t i = 0; i < pieces; ++i) {
        // Pieces 9 and 10 are the low ones, so the four-piece ray has none of them.
        const int32_t h = i >= 9 ? 3 : 15;
        writers::Picture p(15, h);
        p.Fill(static_cast<uint8_t>(20 * i), 90, 160);
        p.Set(0, 0, 0, 0, 0, 0);
        // Whole division finds the middle row: 15 / 2 is 7 and 3 / 2 is 1.
        frames.push_back(writers::WriteRLSprite(p, 7, h / 2));
    }
    return writers::WriteRlsRay(frames);
}

SeedList SkinSeeds() {
    writers::GaWriter full;
    full.AddRaw("ui", "skin", "sh", SkinRay(11));
    writers::GaWriter shortRay;
    shortRay.AddRaw("ui", "other", "txt", {0, 0, 0, 0});
    shortRay.AddRaw("ui", "skin", "sh", SkinRay(4));
    writers::GaWriter none;
    none.AddRaw("ui", "other", "txt", {0, 0, 0, 0});
    return {full.Build(), shortRay.Build(), none.Build()};
}

}  // namespace

QUORVANE_SEEDS(skin, SkinSeeds);
