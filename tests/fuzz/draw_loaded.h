// Shared by the sprite, mask and archive fuzz targets: a small clip view over a buffer of exactly
// its size, and every way the game draws a loaded sprite or mask into it (clipped, scattered,
// additive, and unclipped after the caller's own box test), so that a loader that lets a bad
// picture through shows up as an out-of-bounds write.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "fuzz_abandon.h"

namespace fuzzdraw {

constexpr int32_t Width = 64;
constexpr int32_t Height = 48;

using fuzzabandon::Abandon;
using fuzzabandon::Abandoned;

inline void Setup() {
    static bool ready = false;
    if (ready) return;
    SetFatalErrorHandler(Abandon);
    SetScreenHeight(Height);
    SetScreenWidth(Width);
    BuildUiColours();
    ready = true;
}

inline bool Inside(const Rect& box, const ClipView& v) {
    return box.x0 >= v.x0 && box.x1 <= v.x1 && box.y0 >= v.y0 && box.y1 <= v.y1;
}

template <typename Picture, typename Clipped, typename BoxOf, typename Unclipped>
void DrawEverywhere(const Picture* picture, Clipped clipped, BoxOf boxOf, Unclipped unclipped) {
    if (!picture) return;
    std::vector<uint16_t> pixels(static_cast<size_t>(Width) * Height, 0x5555);
    const Rect views[] = {{0, 0, Width - 1, Height - 1}, {9, 7, 40, 30}, {0, 0, 0, 0}};
    for (const Rect& r : views) {
        ClipView view;
        ClipViewInitScreen(&view, r.x0, r.y0, r.x1, r.y1, pixels.data());
        const Rect& b = picture->box;
        // Box at the view's top-left and bottom-right corners, centred, and hanging over each edge.
        const int32_t xs[] = {r.x0 - b.x0, (r.x0 + r.x1) / 2, r.x0 - b.x1, r.x1 - b.x0, r.x1 - b.x1};
        const int32_t ys[] = {r.y0 - b.y0, (r.y0 + r.y1) / 2, r.y0 - b.y1, r.y1 - b.y0, r.y1 - b.y1};
        for (const int32_t x : xs)
            for (const int32_t y : ys) {
                clipped(pixels.data(), x, y);
                Rect box;
                if (boxOf(x, y, &box) && Inside(box, view)) unclipped(pixels.data() + y * Width + x);
            }
        ClipViewRelease(&view);
    }
}

inline void DrawSpriteEverywhere(const RLSprite* sprite) {
    DrawEverywhere(
        sprite,
        [&](uint16_t* buffer, int32_t x, int32_t y) {
            DrawSprite(buffer, x, y, sprite, 0);
            DrawSprite(buffer, x, y, sprite, 1);
            DrawSpriteAdditive(buffer, x, y, sprite, 0);
            DrawSpriteAdditive(buffer, x, y, sprite, 1);
        },
        [&](int32_t x, int32_t y, Rect* box) { return SpriteBoxVisible(x, y, sprite, box); },
        [&](uint16_t* at) {
            DrawSpriteRuns(at, sprite);
            DrawSpriteAdditiveRuns(at, sprite, 1);
        });
}

inline void DrawMaskEverywhere(const RLMask* mask) {
    DrawEverywhere(
        mask, [&](uint16_t* buffer, int32_t x, int32_t y) { DrawRLMask(buffer, x, y, mask, 0xFFFF); },
        [&](int32_t x, int32_t y, Rect* box) { return RLMaskBoxVisible(x, y, mask, box); },
        [&](uint16_t* at) { DrawRLMaskRuns(at, mask, 0x1234); });
}

// Frames all pass the same loader checks: the first few of a ray stand for the rest.
constexpr int32_t FramesDrawn = 6;

inline void DrawRayEverywhere(const RlsRay* ray) {
    if (!ray) return;
    for (int32_t i = 0; i < FramesDrawn; ++i) DrawSpriteEverywhere(RlsRayFrame(ray, i));
    (void)RlsRayFrame(ray, static_cast<int32_t>(ray->frameCount));
}

inline void DrawFamilyEverywhere(const RlsFamily* family) {
    if (!family) return;
    std::vector<const RlsRay*> drawn;
    for (int32_t slot = 0; slot < family->rays.count; ++slot) {
        const auto* ray = static_cast<const RlsRay*>(PtrArrayGetAt(&family->rays, slot));
        if (!ray || std::find(drawn.begin(), drawn.end(), ray) != drawn.end()) continue;
        drawn.push_back(ray);
        DrawRayEverywhere(ray);
    }
    for (int32_t i = 0; i < family->names.count; ++i) (void)std::strlen(PtrListGetPtr<char>(&family->names, i));
}

}  // namespace fuzzdraw
