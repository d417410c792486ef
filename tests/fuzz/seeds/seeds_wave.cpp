/*
 * Wraps four WAVE files as archive items, mono and stereo, 8 and 16 bit.
 */
#include "seeds/seed_registry.h"
#include "writers/wave_writer.h"

namespace {
SeedList WaveSeeds() {
    using writers::WaveBuilder;
    const auto tone = writers::ToneSamples16(22050, 1, 20, 440.0);
    // The third file has chunks before and after its format; the one byte in "junk" is an odd
    // length, where RIFF asks for padding.
    return {
        writers::WaveItem(writers::PcmWave(1, 22050, 16, tone)),
        writers::WaveItem(writers::PcmWave(2, 11025, 8, std::vector<uint8_t>(200, 0x80))),
        writers::WaveItem(
            WaveBuilder().Chunk("LIST", {1, 2, 3, 4}).Format(1, 44100, 16).Chunk("junk", {5}).Data(tone).Bytes()),
        writers::WaveItem(WaveBuilder().Format(1, 22050, 16, 14).Data(tone).Bytes()),
    };
}
}  // namespace

QUORVANE_SEEDS(wave, WaveSeeds);
