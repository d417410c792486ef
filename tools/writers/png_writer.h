// Writer of PNG files from 16-bit 5-6-5 pixels, uncompressed, so people can look at frames the
// game drew headless without any image library. Used by the tests and the long-game benchmark.
#pragma once
#include <cstdint>
#include <string>

namespace writers {

// pitchPixels: pixels from one row's start to the next; false when the file cannot be written.
bool WritePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitchPixels);

}  // namespace writers
