// The interface skin from whatever archive bytes the fuzzer makes: the "skin" entry is loaded
// through the real archive and ray loaders, then its pieces are laid as borders and backgrounds
// around rectangles all over the screen, up to its edges, where the unclipped filler piece goes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw_loaded.h"
#include "engine/engine_config.h"
#include "engine/rl_sprite.h"
#include "ui/skin.h"

namespace {
constexpr int32_t ScreenW = 800, ScreenH = 600;
std::string gPath;
void RemoveArchive() { std::remove(gPath.c_str()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint16_t> frame;
    static ClipView screen;
    if (frame.empty()) {
        fuzzdraw::Setup();
        SetScreenHeight(ScreenH);
        SetScreenWidth(ScreenW);
        frame.assign(static_cast<size_t>(ScreenW) * ScreenH, 0);
        ClipViewInitScreen(&screen, 0, 0, ScreenW - 1, ScreenH - 1, frame.data());
        gPath = "/tmp/fuzz_skin_" + std::to_string(getpid()) + ".ga";
        ArchivePath = gPath;
        std::atexit(RemoveArchive);
    }
    FILE* f = std::fopen(gPath.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return 0;

    InterfaceSkin = {};
    try {
        LoadInterfaceSkin();
    } catch (const fuzzdraw::Abandoned&) {}
    // Widths of 15n + 6 (borders) and 15n (backgrounds), heights with and without the fillers.
    const Rect rects[] = {{100, 100, 375, 241}, {0, 0, 275, 141},       {524, 458, 799, 599},
                          {-10, 500, 265, 640}, {5, 5, 5 + 14, 5 + 21}, {795, 590, 795 + 20, 590 + 6}};
    for (const Rect& r : rects) {
        DrawSkinBorder(frame.data(), &r);
        const Rect inner = {r.x0 + 3, r.y0 + 3, r.x1 - 3, r.y1 - 3};
        TileSkinBackgroundRect(frame.data(), &inner);
    }
    for (RlsRay*& ray : InterfaceSkin.skins) {
        FreeRlsRay(ray);
        ray = nullptr;
    }
    InterfaceSkin.count = 0;
    return 0;
}
