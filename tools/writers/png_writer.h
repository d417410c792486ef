// Writer of uncompressed PNG files, so people can look at pictures without any image library:
// the archive builder's previews (RGBA8) and the frames the game drew headless (5-6-5 pixels) for
// the tests and the long-game benchmark.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// The PNG bytes of 8-bit pixels, top row first: channels 3 (RGB) or 4 (RGBA).
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels);

// pitchPixels: pixels from one row's start to the next; false when the file cannot be written.
bool WritePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitchPixels);

}  // namespace writers
