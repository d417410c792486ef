/*
 * Fills RGBA pictures from other pixel layouts and packs colours into RGB565. The From functions
 * each size a new picture with the constructor and then write its rgba bytes straight through, so
 * the source must hold w times h pixels with no gap between rows.
 */
#include "writers/picture.h"

namespace writers {

void Picture::Set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void Picture::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) Set(x, y, r, g, b, a);
}

Picture Picture::FromRgb(int32_t w, int32_t h, const uint8_t* rgb, std::optional<uint32_t> transparent) {
    Picture p(w, h);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const uint8_t* s = &rgb[i * 3];
        // Packed as 0xRRGGBB to match transparent: bytes 255, 0, 128 give 0xFF0080.
        const uint32_t value = (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
        p.rgba[i * 4] = s[0];
        p.rgba[i * 4 + 1] = s[1];
        p.rgba[i * 4 + 2] = s[2];
        p.rgba[i * 4 + 3] = transparent && *transparent == value ? 0 : 255;
    }
    return p;
}

Picture Picture::FromRgba(int32_t w, int32_t h, const uint8_t* rgba) {
    Picture p(w, h);
    p.rgba.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    return p;
}

Picture Picture::FromRgb565(int32_t w, int32_t h, const uint16_t* pixels, std::optional<uint16_t> key) {
    Picture p(w, h);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const uint32_t v = pixels[i];
        const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // Top bits repeated into the low ones: full white stays 255, and >> 3 / >> 2 undo it.
        p.rgba[i * 4] = static_cast<uint8_t>((r << 3) | (r >> 2));
        p.rgba[i * 4 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
        p.rgba[i * 4 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        // The key is compared with the raw 16-bit pixel, not the widened colour.
        p.rgba[i * 4 + 3] = key && *key == v ? 0 : 255;
    }
    return p;
}

// Drops the low bits of each channel: 255, 128, 0 packs to 0xFC00. Green or blue above 255 would
// spill into the neighbouring field.
uint16_t PackRgb565(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace writers
