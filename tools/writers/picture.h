// The picture form every image writer takes: 8-bit RGBA rows, top row first, with helpers that
// make one from 8-bit RGB with a transparent colour or from RGB565 pixels with a colour key.
// Used by the sprite, mask and TGA writers, the archive builder and the tests.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace writers {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // alpha 0 transparent, 255 opaque

    Picture() = default;
    Picture(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* At(int32_t x, int32_t y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    void Set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    // Pixels equal to `transparent` (0xRRGGBB) become transparent, all others opaque.
    static Picture FromRgb(int32_t w, int32_t h, const uint8_t* rgb, std::optional<uint32_t> transparent = {});
    static Picture FromRgba(int32_t w, int32_t h, const uint8_t* rgba);
    // RGB565 pixels; those equal to the colour key become transparent. Converting back to 565
    // gives the same pixels.
    static Picture FromRgb565(int32_t w, int32_t h, const uint16_t* pixels, std::optional<uint16_t> key = {});
};

uint16_t PackRgb565(uint32_t r, uint32_t g, uint32_t b);

}  // namespace writers
