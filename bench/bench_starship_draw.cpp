// Forty starships of the human player drawn in one solar view with their status badges: each
// one's display state, then the three passes of the main view (under the units, the ship, the
// badges and labels), on the real game booted from the built installation folder. The target is
// under 2 ms for the forty.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "command/commander.h"
#include "engine/app.h"
#include "engine/display.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/solar_view_nav.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t Ships = 40;

std::vector<Starship*> gShips;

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
    for (int ran = 0, guard = 0; ran < 2 && guard < 300; ++guard) ran += StepToNextTick() ? 1 : 0;
    HideTextBox();
    GalaxySeed = 0x5EED;
    GalaxyShape = 0;
    SetChoiceIndex(GetStarCountChoice(), 0);
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
    Genesis();
    Starship* const scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
    if (!scout) return false;
    TimeStopped = 1;
    CenterViewOnObject(scout);
    if (!IsPageShown(4)) ShowPage(4, -1);
    int32_t x = 0, y = 0;
    scout->GetPosition(&x, &y);
    TechnologyItem* const refit = FindTechnologyItem("LaSc");
    // An 8 x 5 block of ships around the scout, every one with lit badges, half with a refit.
    for (int32_t i = 0; i < Ships; ++i) {
        Starship* const ship = StarshipInit("Bench", static_cast<int8_t>(HumanPlayerId), scout->GetStarIndex(),
                                            x - 320 + (i % 8) * 90, y - 360 + (i / 8) * 160, i % 6, 0, 0);
        ship->commander->requestMask = RequestDrives * 2 | RequestComputers;
        if (i % 2 && refit) PtrListAppendPtr(&ship->commander->targets[CommanderInstallCodes], refit);
        gShips.push_back(ship);
    }
    SetFocusUnit(gShips[0]);
    ok = true;
    return ok;
}

void DrawFortyShips(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    int64_t shown = 0;
    for (auto _ : state) {
        ++FrameCount;
        const auto t0 = Clock::now();
        for (Starship* ship : gShips) ship->UpdateDisplayState();
        for (int32_t pass = 0; pass < 3; ++pass)
            for (Starship* ship : gShips) ship->Draw(FrameBuffer, pass);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        for (const Starship* ship : gShips) shown += ship->displayState == 3 ? 1 : 0;
    }
    // Every ship must have been on screen.
    state.counters["shown"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawFortyShips)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
