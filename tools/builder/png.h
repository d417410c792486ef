// Uncompressed PNG files of the builder's pictures, so people can look at what the build paints
// (the --preview mode) without any image library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace builder {

// RGBA8 rows, top row first; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace builder
