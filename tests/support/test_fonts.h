// Small fonts for the text tests, built with the Vfont writer and loaded through the real loader
// from memory. Each printable character gets its own pattern so tests can tell glyphs apart.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/vfont.h"
#include "writers/vfont_writer.h"

namespace testfonts {

// A font whose characters 33..126 each draw a distinct pattern inside the cell and whose blank
// (32) only moves the pen.
inline writers::VfontWriter PatternFont(uint32_t width, uint32_t height) {
    writers::VfontWriter writer(width, height);
    writer.SetGlyph(' ', 0, 0, {});
    for (uint32_t code = 33; code < 127; ++code) {
        const uint32_t w = width > 1 ? width - 1 : 1;
        const uint32_t h = height;
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, 0);
        size_t set = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (set < 64 && (x * 7 + y * 3 + code) % 5 == 0) {
                    pixels[static_cast<size_t>(y) * w + x] = 1;
                    ++set;
                }
        writer.SetGlyph(static_cast<uint8_t>(code), w, h, pixels);
    }
    return writer;
}

// Loads the bytes (at least one) through LoadVfont from an in-memory file; stride 0 leaves the
// font unconverted. The file is closed also when the loader stops through a throwing handler.
inline Vfont* LoadFromBytes(const std::vector<uint8_t>& bytes, int32_t stride) {
    std::vector<uint8_t> copy = bytes;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen(copy.data(), copy.size(), "rb"), &std::fclose);
    return LoadVfont("test.vft", stride, file.get());
}

inline Vfont* LoadPatternFont(uint32_t width, uint32_t height, int32_t stride) {
    return LoadFromBytes(PatternFont(width, height).Build().Data(), stride);
}

}  // namespace testfonts
