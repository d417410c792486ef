// Writer of RLMask files ("rlm" items): a shape (the opaque pixels of a picture) becomes runs of
// {offset, length} entries in the exact bytes LoadRLMask reads. MaskParts spells the file out, so
// tests and fuzz seeds can also write masks the loader must refuse.
#pragma once
#include <cstdint>
#include <vector>

#include "writers/picture.h"

namespace writers {

struct MaskRunSpec {
    int32_t x = 0, y = 0;  // first pixel, from the origin (top-left of the box)
    uint32_t length = 0;
};

struct MaskParts {
    int32_t hotX = 0, hotY = 0;              // reference point from the origin, -128..127
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box relative to the hot spot, corners inclusive
    std::vector<MaskRunSpec> runs;
    // When set, written as the entry count instead of the real one (odd or damaged masks).
    int64_t entryCountOverride = -1;
};

// Steps longer than an entry can hold (more than 127 pixels or rows) go through runs of no pixels;
// runs longer than 65,535 pixels are split.
std::vector<uint8_t> EncodeRLMask(const MaskParts& parts);

// The shape is every pixel with alpha of at least `threshold`; the box is the whole picture.
MaskParts MaskPartsFromPicture(const Picture& shape, int32_t hotX, int32_t hotY, uint8_t threshold = 128);
std::vector<uint8_t> WriteRLMask(const Picture& shape, int32_t hotX, int32_t hotY, uint8_t threshold = 128);

}  // namespace writers
