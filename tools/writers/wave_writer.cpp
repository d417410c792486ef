/*
 * Assembles WAVE files in memory and synthesises sine samples to put in them. Format and Data both
 * go through Chunk, which appends a finished chunk to chunks_, and Bytes wraps what has gathered
 * so far in the RIFF header without changing it. PcmWave runs that whole sequence for the plain
 * case.
 */
#include "writers/wave_writer.h"

#include <cmath>
#include <numbers>

#include "writers/byte_buffer.h"

namespace writers {

WaveBuilder& WaveBuilder::Chunk(const std::string& id, const std::vector<uint8_t>& body) {
    ByteBuffer out;
    out.FixedText(id, 4);
    out.U32(static_cast<uint32_t>(body.size()));
    out.Bytes(body);
    // The pad byte is left out of the chunk's own size: a 3-byte body is recorded as 3 but takes
    // 12 bytes with its header.
    if (body.size() & 1) out.U8(0);
    chunks_.insert(chunks_.end(), out.Data().begin(), out.Data().end());
    return *this;
}

WaveBuilder& WaveBuilder::Format(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t bodySize) {
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44,100 Hz that makes 176,400 bytes per
    // second.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    ByteBuffer body;
    body.U16(1);
    body.U16(channels);
    body.U32(rate);
    body.U32(rate * blockAlign);
    body.U16(blockAlign);
    body.U16(bits);
    std::vector<uint8_t> bytes = body.Data();
    bytes.resize(bodySize, 0);
    return Chunk("fmt ", bytes);
}

std::vector<uint8_t> WaveBuilder::Bytes() const {
    ByteBuffer out;
    out.FixedText("RIFF", 4);
    // Counts the "WAVE" tag and the chunks, but not the 8 bytes up to and including this field.
    out.U32(static_cast<uint32_t>(4 + chunks_.size()));
    out.FixedText("WAVE", 4);
    out.Bytes(chunks_);
    return out.Data();
}

std::vector<uint8_t> PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& samples) {
    return WaveBuilder().Format(channels, rate, bits).Data(samples).Bytes();
}

std::vector<uint8_t> ToneSamples16(uint32_t rate, uint16_t channels, uint32_t milliseconds, double hertz,
                                   double amplitude) {
    // The product is taken in 64 bits, as 44,100 Hz for 100,000 ms already exceeds 32. A partial
    // frame is dropped: 22,050 Hz for 1 ms gives 22.
    const uint64_t frames = static_cast<uint64_t>(rate) * milliseconds / 1000;
    ByteBuffer out;
    for (uint64_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
        const auto v = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(phase)));
        for (uint16_t c = 0; c < channels; ++c) out.U16(static_cast<uint16_t>(v));
    }
    return out.Data();
}

std::vector<uint8_t> WaveItem(const std::vector<uint8_t>& wave) {
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(wave.size()));
    out.Bytes(wave);
    return out.Data();
}

}  // namespace writers
