// Writer of RLSprite files ("rls" items and the frames of rays and families): a picture becomes
// runs of opaque pixels plus blend records for its translucent edge pixels, in the exact bytes
// LoadRLSprite reads. SpriteParts is the file's content spelled out, so tests and fuzz seeds can
// also write sprites the loader must refuse.
#pragma once
#include <cstdint>
#include <vector>

#include "writers/picture.h"

namespace writers {

struct SpriteRunSpec {
    int32_t x = 0, y = 0;          // first pixel, from the origin (top-left of the box)
    std::vector<uint16_t> pixels;  // 5-6-5
};

struct SpriteBlendSpec {
    int32_t x = 0, y = 0;  // from the origin
    uint16_t mode = 0;     // 1 to 4: the background keeps 3/4, 1/2, 1/4, 1/8
    uint16_t colour = 0;   // 5-6-5, added to what the background keeps
};

struct SpriteMarker {
    int16_t x = 0, y = 0;  // from the origin
    uint16_t value = 0;
};

struct SpriteParts {
    int16_t hotX = 0, hotY = 0;              // reference point from the origin
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box relative to the hot spot, corners inclusive
    std::vector<SpriteRunSpec> runs;
    std::vector<SpriteBlendSpec> blends;
    std::vector<SpriteMarker> markers;
};

// Writes the parts as given (nothing is checked beyond what the fields can hold).
std::vector<uint8_t> EncodeRLSprite(const SpriteParts& parts);

// The parts of a picture with its hot spot at (hotX, hotY): the box is the whole picture; alpha
// 240 and above is opaque, below 16 transparent, anything between becomes the nearest blend
// record (alpha 1/4, 1/2, 3/4 or 7/8).
SpriteParts SpritePartsFromPicture(const Picture& picture, int32_t hotX, int32_t hotY,
                                   const std::vector<SpriteMarker>& markers = {});
std::vector<uint8_t> WriteRLSprite(const Picture& picture, int32_t hotX, int32_t hotY,
                                   const std::vector<SpriteMarker>& markers = {});

}  // namespace writers
