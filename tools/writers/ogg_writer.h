// Ogg Vorbis files encoded with libvorbis, for music fixtures in tests (and any music the build
// makes). Without the encoder library the writer yields nothing, and callers skip what needs it.
#pragma once
#include <cstdint>
#include <vector>

namespace writers {

// True when this build can encode Ogg Vorbis.
bool OggEncoderAvailable();

// Encodes interleaved float samples (-1 to 1); empty on failure or without the encoder.
std::vector<uint8_t> OggVorbis(uint32_t rate, uint16_t channels, const std::vector<float>& interleaved,
                               float quality = 0.1f);

// A sine tone of the given length, the same on every channel.
std::vector<uint8_t> OggTone(uint32_t rate, uint16_t channels, uint32_t milliseconds, double hertz);

}  // namespace writers
