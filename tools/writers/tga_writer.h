// Writer of TGA pictures ("tga" items) in the one form LoadTGA accepts: uncompressed true colour,
// 16, 24 or 32 bits per pixel, stored top row first or bottom row first. Used by the archive
// builder and the tests.
#pragma once
#include <cstdint>
#include <vector>

#include "writers/picture.h"

namespace writers {

// 16 bits keep the top five bits of each channel; 32 bits store the picture's alpha.
std::vector<uint8_t> WriteTga(const Picture& picture, int bitsPerPixel = 24, bool topRowFirst = true);

}  // namespace writers
