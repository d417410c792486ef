// Drawing speed beside SDL2's own software routines doing the same work on an RGB565 surface in the
// same run: fills, plain and anti-aliased lines, polygon circles, the wrapping background and the
// full-frame present copy. Each pair reports both times and our time over SDL's ("ratio").
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_pair.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/trig.h"

namespace {

constexpr int Width = 800, Height = 600;

struct Segment {
    int x0, y0, x1, y1;
};

// One frame buffer and clip view of ours, one RGB565 surface with a software renderer of SDL's.
struct Setup {
    std::vector<uint16_t> frame = std::vector<uint16_t>(Width * Height);
    std::vector<uint16_t> image = std::vector<uint16_t>(512 * 512);
    ClipView view;
    SDL_Surface* surface = nullptr;
    SDL_Surface* imageSurface = nullptr;
    SDL_Surface* frameSurface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<Segment> lines;
    std::vector<SDL_Point> circlePoints;

    Setup() {
        SetScreenWidth(Width);
        SetScreenHeight(Height);
        BuildTrigTables();
        SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
        BuildUiColours();
        ClipViewInitScreen(&view, 0, 0, Width - 1, Height - 1, frame.data());
        SetCircleAspect(1, 1);

        SetRandomSeed(1234);
        for (uint16_t& p : image) p = static_cast<uint16_t>(Random(65536));
        // Inside by one pixel, so the anti-aliased neighbour stays on the screen.
        for (int i = 0; i < 1000; ++i)
            lines.push_back({Random(Width - 2), Random(Height - 2), Random(Width - 2), Random(Height - 2)});

        // The driver's own line routine, not points made by the renderer's front end.
        SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
        surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 16, SDL_PIXELFORMAT_RGB565);
        frameSurface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 16, SDL_PIXELFORMAT_RGB565);
        imageSurface = SDL_CreateRGBSurfaceWithFormatFrom(image.data(), 512, 512, 16, 1024, SDL_PIXELFORMAT_RGB565);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !frameSurface || !imageSurface || !renderer) std::fprintf(stderr, "SDL: %s\n", SDL_GetError());

        // A circle of radius 100 as the 36 points our polygon circle joins.
        for (int a = 0; a <= 360; a += 10) {
            const int wrapped = a % 360;
            circlePoints.push_back({(100 * CosTable[wrapped]) >> 7, (100 * CircleYTable[wrapped]) >> 14});
        }
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_FillFullScreen(benchmark::State& state) {
    Setup& s = Shared();
    RunPair(
        state, [&] { FillBox(s.frame.data(), 0, 0, Width - 1, Height - 1, 0x1234); },
        [&] { SDL_FillRect(s.surface, nullptr, 0x1234); });
}

void BM_FillOddRect(benchmark::State& state) {
    Setup& s = Shared();
    SDL_Rect r{13, 7, 401, 305};
    RunPair(
        state, [&] { FillBox(s.frame.data(), 13, 7, 13 + 400, 7 + 304, 0x4321); },
        [&] { SDL_FillRect(s.surface, &r, 0x4321); });
}

void BM_Lines(benchmark::State& state) {
    Setup& s = Shared();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 255, 255, 0, 255);
    RunPair(
        state,
        [&] {
            for (const Segment& l : s.lines) DrawLineUnclipped(s.frame.data(), l.x0, l.y0, l.x1, l.y1, 0xFFE0);
        },
        [&] {
            for (const Segment& l : s.lines) SDL_RenderDrawLine(s.renderer, l.x0, l.y0, l.x1, l.y1);
            SDL_RenderFlush(s.renderer);
        });
}

// SDL has no anti-aliased line; its nearest work is the blended line, which also reads and mixes
// every pixel it writes.
void BM_AntiAliasedLines(benchmark::State& state) {
    Setup& s = Shared();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, 0, 255, 255, 160);
    RunPair(
        state,
        [&] {
            for (const Segment& l : s.lines) DrawLineAA(s.frame.data(), l.x0, l.y0, l.x1, l.y1, 0x07FF);
        },
        [&] {
            for (const Segment& l : s.lines) SDL_RenderDrawLine(s.renderer, l.x0, l.y0, l.x1, l.y1);
            SDL_RenderFlush(s.renderer);
        });
}

void BM_PolygonCircles(benchmark::State& state) {
    Setup& s = Shared();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 0, 128, 0, 255);
    std::vector<SDL_Point> moved(s.circlePoints.size());
    RunPair(
        state,
        [&] {
            for (int i = 0; i < 100; ++i) DrawPolyCircle(s.frame.data(), 150 + i * 5, 300, 100, 0x0400, 0, KeepAspect);
        },
        [&] {
            for (int i = 0; i < 100; ++i) {
                for (size_t k = 0; k < moved.size(); ++k)
                    moved[k] = {s.circlePoints[k].x + 150 + i * 5, s.circlePoints[k].y + 300};
                SDL_RenderDrawLines(s.renderer, moved.data(), static_cast<int>(moved.size()));
            }
            SDL_RenderFlush(s.renderer);
        });
}

// The same wrap done with blits: up to three column pieces per band of image rows.
void SdlWrappedBackground(SDL_Surface* image, SDL_Surface* target, int scrollX, int scrollY) {
    for (int y = 0, imageRow = scrollY; y < Height;) {
        const int rows = std::min(512 - imageRow, Height - y);
        for (int x = 0, imageColumn = scrollX; x < Width;) {
            const int columns = std::min(512 - imageColumn, Width - x);
            SDL_Rect source{imageColumn, imageRow, columns, rows};
            SDL_Rect destination{x, y, columns, rows};
            SDL_BlitSurface(image, &source, target, &destination);
            x += columns;
            imageColumn = 0;
        }
        y += rows;
        imageRow = 0;
    }
}

void BM_WrappedBackground(benchmark::State& state) {
    Setup& s = Shared();
    RunPair(
        state, [&] { DrawWrappedImage(s.frame.data(), s.image.data(), 300, 40); },
        [&] { SdlWrappedBackground(s.imageSurface, s.surface, 300, 40); });
}

void BM_PresentFullFrame(benchmark::State& state) {
    Setup& s = Shared();
    PlatformSetTestMode(true);
    if (!PlatformInit() || !PlatformCreateWindow("bench", Width, Height, false)) {
        state.SkipWithError("no back surface");
        return;
    }
    FrameBuffer = s.frame.data();
    RunPair(
        state, [&] { Present(); }, [&] { SDL_BlitSurface(s.frameSurface, nullptr, s.surface, nullptr); });
    FrameBuffer = nullptr;
    PlatformDestroyWindow();
    PlatformQuit();
}

BENCHMARK(BM_FillFullScreen)->UseManualTime();
BENCHMARK(BM_FillOddRect)->UseManualTime();
BENCHMARK(BM_Lines)->UseManualTime();
BENCHMARK(BM_AntiAliasedLines)->UseManualTime();
BENCHMARK(BM_PolygonCircles)->UseManualTime();
BENCHMARK(BM_WrappedBackground)->UseManualTime();
BENCHMARK(BM_PresentFullFrame)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
