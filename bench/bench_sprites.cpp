// Run-length sprite drawing beside SDL2's blit of the same picture as an RGB565 surface with an
// RLE colour key, in the same run: plain draws wholly inside the screen, draws clipped at the
// screen's edges, and additive draws (beside SDL's additive blend). Each pair reports both times
// and our time over SDL's ("ratio").
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_pair.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "writers/rls_writer.h"

namespace {

constexpr int Width = 800, Height = 600;
constexpr uint16_t Key = 0xF81F;  // SDL's transparent colour; not used by the pictures
constexpr int Draws = 200;

struct Place {
    int x, y;
};

// A shaded disc with a hole and a notch, so rows hold one to three runs.
writers::Picture Shape(int size) {
    writers::Picture p(size, size);
    const int c = size - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int d = (2 * x - c) * (2 * x - c) + (2 * y - c) * (2 * y - c);
            const bool hole = d < (c * c) / 9;
            const bool notch = x > size * 3 / 4 && y > size / 3 && y < size / 2;
            if (d <= c * c && !hole && !notch)
                p.Set(x, y, static_cast<uint8_t>(40 + x * 200 / size), static_cast<uint8_t>(220 - y * 150 / size), 120);
        }
    return p;
}

struct SpriteCase {
    RLSprite* sprite = nullptr;
    SDL_Surface* keyed = nullptr;     // colour key, RLE
    SDL_Surface* additive = nullptr;  // colour key, additive blend
    int size = 0;
    std::vector<Place> edges;  // top-left corners leaving it over one of the four edges
};

struct Setup {
    std::vector<uint16_t> frame = std::vector<uint16_t>(Width * Height, 0x2104);
    std::vector<uint16_t> sdlFrame = std::vector<uint16_t>(Width * Height, 0x2104);
    ClipView view;
    SDL_Surface* target = nullptr;
    SpriteCase small, large;
    std::vector<Place> inside;

    Setup() {
        SetScreenWidth(Width);
        SetScreenHeight(Height);
        SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
        BuildUiColours();
        ClipViewInitScreen(&view, 0, 0, Width - 1, Height - 1, frame.data());
        target =
            SDL_CreateRGBSurfaceWithFormatFrom(sdlFrame.data(), Width, Height, 16, Width * 2, SDL_PIXELFORMAT_RGB565);
        Make(small, 32);
        Make(large, 96);
        SetRandomSeed(77);
        for (int i = 0; i < Draws; ++i) inside.push_back({Random(Width - 100), Random(Height - 100)});
        for (SpriteCase* c : {&small, &large}) {
            for (int i = 0; i < Draws; ++i) {
                const int over = c->size / 10 + Random(c->size * 7 / 10);  // 10% to 80% off screen
                switch (i % 4) {
                    case 0: c->edges.push_back({-over, Random(Height - 100)}); break;
                    case 1: c->edges.push_back({Width - c->size + over, Random(Height - 100)}); break;
                    case 2: c->edges.push_back({Random(Width - 100), -over}); break;
                    default: c->edges.push_back({Random(Width - 100), Height - c->size + over}); break;
                }
            }
        }
    }

    void Make(SpriteCase& c, int size) {
        const writers::Picture picture = Shape(size);
        const std::vector<uint8_t> bytes = writers::WriteRLSprite(picture, 0, 0);
        FILE* f = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
        c.sprite = LoadRLSprite("bench.rls", Width, f);
        std::fclose(f);
        c.size = size;
        for (SDL_Surface** s : {&c.keyed, &c.additive}) {
            *s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 16, SDL_PIXELFORMAT_RGB565);
            auto* px = static_cast<uint16_t*>((*s)->pixels);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const uint8_t* q = picture.At(x, y);
                    px[y * ((*s)->pitch / 2) + x] = q[3] ? writers::PackRgb565(q[0], q[1], q[2]) : Key;
                }
            SDL_SetColorKey(*s, SDL_TRUE, Key);
        }
        SDL_SetSurfaceRLE(c.keyed, 1);
        SDL_SetSurfaceBlendMode(c.additive, SDL_BLENDMODE_ADD);
        // The first blit encodes the runs; keep that out of the timings.
        SDL_Rect r{0, 0, size, size};
        SDL_BlitSurface(c.keyed, nullptr, target, &r);
        SDL_BlitSurface(c.additive, nullptr, target, &r);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

SpriteCase& CaseOf(const benchmark::State& state) { return state.range(0) == 32 ? Shared().small : Shared().large; }

void Blit(SDL_Surface* surface, SDL_Surface* target, const Place& p, int size) {
    SDL_Rect r{p.x, p.y, size, size};
    SDL_BlitSurface(surface, nullptr, target, &r);
}

// The hot spot is the top-left corner, so the same place serves both.
void BM_SpritePlain(benchmark::State& state) {
    Setup& s = Shared();
    const SpriteCase& c = CaseOf(state);
    RunPair(
        state,
        [&] {
            for (const Place& p : s.inside) DrawSprite(s.frame.data(), p.x, p.y, c.sprite, 0);
        },
        [&] {
            for (const Place& p : s.inside) Blit(c.keyed, s.target, p, c.size);
        });
}

void BM_SpriteClipped(benchmark::State& state) {
    Setup& s = Shared();
    const SpriteCase& c = CaseOf(state);
    RunPair(
        state,
        [&] {
            for (const Place& p : c.edges) DrawSprite(s.frame.data(), p.x, p.y, c.sprite, 0);
        },
        [&] {
            for (const Place& p : c.edges) Blit(c.keyed, s.target, p, c.size);
        });
}

void BM_SpriteAdditive(benchmark::State& state) {
    Setup& s = Shared();
    const SpriteCase& c = CaseOf(state);
    RunPair(
        state,
        [&] {
            for (const Place& p : s.inside) DrawSpriteAdditive(s.frame.data(), p.x, p.y, c.sprite, 1);
        },
        [&] {
            for (const Place& p : s.inside) Blit(c.additive, s.target, p, c.size);
        });
}

// Our additive draw beside SDL's colour-keyed copy: what adding costs over a plain blit.
void BM_SpriteAdditiveOverKeyedBlit(benchmark::State& state) {
    Setup& s = Shared();
    const SpriteCase& c = CaseOf(state);
    RunPair(
        state,
        [&] {
            for (const Place& p : s.inside) DrawSpriteAdditive(s.frame.data(), p.x, p.y, c.sprite, 1);
        },
        [&] {
            for (const Place& p : s.inside) Blit(c.keyed, s.target, p, c.size);
        });
}

}  // namespace

BENCHMARK(BM_SpritePlain)->Arg(32)->Arg(96)->UseManualTime();
BENCHMARK(BM_SpriteClipped)->Arg(32)->Arg(96)->UseManualTime();
BENCHMARK(BM_SpriteAdditive)->Arg(32)->Arg(96)->UseManualTime();
BENCHMARK(BM_SpriteAdditiveOverKeyedBlit)->Arg(32)->Arg(96)->UseManualTime();

BENCHMARK_MAIN();
