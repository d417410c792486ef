// One full main-screen frame of a new game's home system in a 150-star galaxy: every shown page
// updated (the solar view drawn from scratch, the console) and the frame presented, on the real
// game booted from the built installation folder with SDL's dummy drivers. Reported beside the
// frame budget of 50 ms at 20 frames a second ("budget" is the fraction of it used).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/main_view_page.h"
#include "screens/solar_view_nav.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "ui/page.h"
#include "ui/page_manager.h"

namespace {

constexpr double FrameBudgetSeconds = 0.050;

bool StartGame() {
    static bool started = false, ok = false;
    if (started) return ok;
    started = true;
    PlatformSetTestMode(true);
    RegisterGame();
    PlatformSetTestInstallFolder(QUORVANE_BENCH_INSTALL_TREE);
    if (Startup() != 1) {
        std::fprintf(stderr, "start-up failed in %s\n", QUORVANE_BENCH_INSTALL_TREE);
        return false;
    }
    // The first frames load the galaxy picture's pictures.
    for (int ran = 0, guard = 0; ran < 2 && guard < 300; ++guard) ran += StepToNextTick() ? 1 : 0;
    HideTextBox();
    GalaxySeed = 0x5EED;
    GalaxyShape = 0;
    SetChoiceIndex(GetStarCountChoice(), 3);  // 150 stars
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
    Genesis();
    CenterViewOnObject(GetFocusUnit());
    if (!IsPageShown(4)) ShowPage(4, -1);
    ok = GetFocusUnit() != nullptr;
    if (!ok) std::fprintf(stderr, "no focus unit after genesis (%d players)\n", GetPlayerIdLimit());
    return ok;
}

void MainScreenFrame(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    int64_t pictures = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ++FrameCount;
        if (MainViewPagePtr) MainViewPagePtr->redraw = 1;
        UpdateShownPages();
        Present();
        benchmark::ClobberMemory();
        pictures += MainViewPagePtr && MainViewPagePtr->lastDrawnFrame == FrameCount ? 1 : 0;
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += s;
        state.SetIterationTime(s);
    }
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["budget"] = perFrame / FrameBudgetSeconds;
    // Every frame must have drawn the solar view again.
    state.counters["pictures"] = static_cast<double>(pictures) / static_cast<double>(state.iterations());
}
BENCHMARK(MainScreenFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
