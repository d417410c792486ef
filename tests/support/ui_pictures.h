// Pictures for the interface tests, made with the archive writers and read back through the real
// loaders: solid sprites and rays, masks, and a small test skin (its archive written to a file).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/ray_writer.h"
#include "writers/rlm_writer.h"
#include "writers/rls_writer.h"

namespace uitest {

struct Rgb {
    uint8_t r, g, b;
};

inline uint16_t Pixel565(Rgb c) { return writers::PackRgb565(c.r, c.g, c.b); }

inline writers::Picture SolidPicture(int32_t w, int32_t h, Rgb c) {
    writers::Picture p(w, h);
    p.Fill(c.r, c.g, c.b);
    return p;
}

// Runs the loader over an in-memory copy of the bytes.
template <typename Loader>
auto LoadFromMemory(const std::vector<uint8_t>& bytes, Loader load) {
    std::vector<uint8_t> copy = bytes;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen(copy.data(), copy.size(), "rb"), &std::fclose);
    return load(file.get());
}

struct PictureDeleter {
    void operator()(RlsRay* ray) const { FreeRlsRay(ray); }
    void operator()(RLSprite* sprite) const { FreeRLSprite(sprite); }
    void operator()(RLMask* mask) const { FreeRLMask(mask); }
};
template <typename T>
using Owned = std::unique_ptr<T, PictureDeleter>;

// A ray of w x h frames, frame i filled with colours[i], hot spot at the centre.
inline Owned<RlsRay> SolidRay(int32_t w, int32_t h, const std::vector<Rgb>& colours) {
    std::vector<std::vector<uint8_t>> frames;
    for (const Rgb& c : colours) frames.push_back(writers::WriteRLSprite(SolidPicture(w, h, c), w / 2, h / 2));
    return Owned<RlsRay>(
        LoadFromMemory(writers::WriteRlsRay(frames), [](FILE* f) { return LoadRlsRay("test", ScreenWidth, f); }));
}

inline Owned<RLSprite> SolidSprite(int32_t w, int32_t h, Rgb c) {
    return Owned<RLSprite>(LoadFromMemory(writers::WriteRLSprite(SolidPicture(w, h, c), w / 2, h / 2),
                                          [](FILE* f) { return LoadRLSprite("test", ScreenWidth, f); }));
}

inline Owned<RLMask> SquareMask(int32_t size) {
    return Owned<RLMask>(
        LoadFromMemory(writers::WriteRLMask(SolidPicture(size, size, {255, 255, 255}), size / 2, size / 2),
                       [](FILE* f) { return LoadRLMask("test", ScreenWidth, f); }));
}

// The test skin: each piece carries its own marker colour on its hot-spot pixel, so a test can
// count where pieces went; the rest is a bevelled steel frame and a dotted tile.
inline uint16_t SkinMarker(int32_t piece) { return Pixel565({200, static_cast<uint8_t>(16 + 8 * piece), 40}); }

inline std::vector<uint8_t> TestSkinRay() {
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t piece = 0; piece < 11; ++piece) {
        const bool filler = piece >= 9;
        const int32_t w = 15, h = filler ? 3 : 15;
        const int32_t hotY = filler ? 1 : 7;
        writers::Picture p(w, h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (piece == 8) {
                    const bool dot = (x + y) % 5 == 0;
                    p.Set(x, y, dot ? 40 : 18, dot ? 52 : 24, dot ? 90 : 46);
                    continue;
                }
                // Distance into the frame band: the band runs from 4 pixels outside the grid
                // cell's outer side to its inner edge.
                int32_t depth = 99;
                const bool top = piece <= 2, bottom = piece >= 4 && piece <= 6;
                const bool left = piece == 0 || piece == 6 || piece == 7 || piece == 9;
                const bool right = piece >= 2 && piece <= 4;
                if (top) depth = std::min(depth, y - 4);
                if (bottom) depth = std::min(depth, 10 - y);
                if (left) depth = std::min(depth, x - 4);
                if (right || piece == 10) depth = std::min(depth, 10 - x);
                if (depth < 0) continue;
                const uint8_t shade = static_cast<uint8_t>(std::max(60, 210 - depth * 14));
                p.Set(x, y, shade, shade, static_cast<uint8_t>(std::min(255, shade + 30)));
            }
        }
        const uint16_t marker = SkinMarker(piece);
        p.Set(7, hotY, static_cast<uint8_t>((marker >> 11) << 3), static_cast<uint8_t>(((marker >> 5) & 63) << 2),
              static_cast<uint8_t>((marker & 31) << 3));
        frames.push_back(writers::WriteRLSprite(p, 7, hotY));
    }
    return writers::WriteRlsRay(frames);
}

// Writes an archive holding the test skin (and a second, unrelated entry) to path.
inline bool WriteSkinArchive(const std::string& path, const std::string& skinType = "sh") {
    writers::GaWriter archive;
    archive.AddRaw("ui", "other", "txt", {0, 0, 0, 0});
    archive.AddRaw("ui", "skin", skinType, TestSkinRay());
    return archive.Write(path);
}

}  // namespace uitest
