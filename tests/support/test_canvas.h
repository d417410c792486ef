// A small drawing target for the sprite and mask tests: a buffer whose row stride is the screen
// width, a patterned background, and a clip view over any part of it made the current view.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"

namespace testcanvas {

// A background that differs from pixel to pixel, so that blends show where they landed.
inline uint16_t Background(int32_t x, int32_t y) { return static_cast<uint16_t>(x * 37 + y * 1013 + 0x1111); }

struct Canvas {
    int32_t width, height;
    std::vector<uint16_t> pixels;
    ClipView view;

    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
        SetScreenHeight(h);
        SetScreenWidth(w);
        Clip({0, 0, w - 1, h - 1});
        Pattern();
    }
    ~Canvas() { ClipViewRelease(&view); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Clip(const Rect& r) { ClipViewInitScreen(&view, r.x0, r.y0, r.x1, r.y1, pixels.data()); }
    void Pattern() {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) At(x, y) = Background(x, y);
    }
    void Fill(uint16_t colour) { pixels.assign(pixels.size(), colour); }
    uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint16_t* Buffer() { return pixels.data(); }
};

inline bool Inside(const Rect& r, int32_t x, int32_t y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

}  // namespace testcanvas
