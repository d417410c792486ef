/*
 * Builds whole archives for the "ga_archive" target. Block paints small pictures, the format
 * writers turn them into item bytes, and GaWriter gathers the items under a folder, a name and a
 * type. Sprites are nested into a ray, and that ray into a family, so the inner bytes must be made
 * first. The result is one archive with many types, one that ends in a picture entry, and one with
 * no entries.
 */
#include "seeds/seed_registry.h"
#include "writers/family_writer.h"
#include "writers/ga_writer.h"
#include "writers/gif_writer.h"
#include "writers/ray_writer.h"
#include "writers/rlm_writer.h"
#include "writers/rls_writer.h"
#include "writers/tga_writer.h"
#include "writers/txt_writer.h"
#include "writers/vfont_writer.h"
#include "writers/wave_writer.h"

namespace {

writers::Picture Block(int32_t w, int32_t h, uint8_t shade) {
    writers::Picture p(w, h);
    p.Fill(shade, 255 - shade, 90);
    // A fully transparent corner, and below a half transparent one on wider pictures; at width 1
    // both would be the same pixel, so the second is left out.
    p.Set(0, 0, 0, 0, 0, 0);
    if (w > 1) p.Set(w - 1, 0, 255, 255, 255, 128);
    return p;
}

SeedList ArchiveSeeds() {
    const std::vector<uint8_t> sprite = writers::WriteRLSprite(Block(6, 4, 40), 3, 2);
    const std::vector<uint8_t> ray = writers::WriteRlsRay({sprite, writers::WriteRLSprite(Block(2, 2, 200), 1, 1)});
    writers::VfontWriter font(6, 8);
    font.SetGlyphRows('A', {".#.", "#.#", "###"});

    writers::GaWriter all;
    all.AddEntry("ui", "spr", "rls", {sprite, sprite});
    all.AddEntry("ui", "msk", "rlm", {writers::WriteRLMask(Block(5, 3, 0), 2, 1)});
    all.AddEntry("ui", "ray", "sh", {ray});
    all.AddEntry("ui", "fam", "shp", {writers::WriteRlsFamily({0, 0, 2}, {ray, ray}, {"a"})});
    all.AddEntry("pic", "tgas", "tga", {writers::WriteTga(Block(3, 2, 9)), writers::WriteTga(Block(2, 2, 99), 16)}, 80);
    // Sixteen indexes for 4 x 4 pixels, all naming colour 1 of a two-colour palette.
    all.AddEntry("pic", "gif", "gif", {writers::WriteGif(4, 4, std::vector<uint8_t>(16, 1), {0, 0, 0, 1, 1, 1})});
    all.AddEntry("txt", "names", "txt", {writers::WriteArchiveStrings({"one", "", "three"})});
    all.AddEntry("fnt", "font", "vft", {font.Build().Data()});
    all.AddEntry("snd", "beep", "wav",
                 {writers::WaveItem(writers::PcmWave(1, 8000, 8, std::vector<uint8_t>(40, 128)))});
    // These two go in as plain bytes through AddRaw, not as a list of items.
    all.AddRaw("game", "techs", "tec", {'2', '|', 'A', '|', 'B', '|'});
    all.AddRaw("game", "talk", "dia", {'h', 'i'});

    writers::GaWriter last;  // a "tga" entry at the end of the directory
    last.AddEntry("pic", "end", "tga", {writers::WriteTga(Block(2, 1, 5)), writers::WriteTga(Block(2, 1, 6))});
    writers::GaWriter empty;
    return {all.Build(), last.Build(), empty.Build()};
}

}  // namespace

QUORVANE_SEEDS(ga_archive, ArchiveSeeds);
