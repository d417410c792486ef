// RIFF WAVE files as the engine's sound loader reads them, and the "wav" archive item around one.
// The data-archive builder writes the game's synthesised sounds with it; the sound tests and the
// fuzz seeds build their fixtures (including odd chunk layouts) with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// Builds a WAVE file chunk by chunk, in the order the chunks are added. Odd-sized bodies get
// their pad byte; the RIFF size is filled in by Bytes().
class WaveBuilder {
public:
    WaveBuilder& Chunk(const std::string& id, const std::vector<uint8_t>& body);
    // A PCM "fmt " chunk; bodySize 14 leaves out the bits-per-sample field, other sizes above 16
    // are padded with zeros, sizes below 14 are cut (for refused-file fixtures).
    WaveBuilder& Format(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t bodySize = 16);
    WaveBuilder& Data(const std::vector<uint8_t>& samples) { return Chunk("data", samples); }
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> chunks_;
};

// A plain PCM WAVE: "fmt " then "data".
std::vector<uint8_t> PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& samples);

// 16-bit signed little-endian samples of a sine tone, the same on every channel.
std::vector<uint8_t> ToneSamples16(uint32_t rate, uint16_t channels, uint32_t milliseconds, double hertz,
                                   double amplitude = 0.5);

// The "wav" archive item: u32 length, then the WAVE file.
std::vector<uint8_t> WaveItem(const std::vector<uint8_t>& wave);

}  // namespace writers
