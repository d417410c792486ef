// One draw of the production popup over the home world of a new game whose player knows every
// item type, so the list of what the world can build is as long as the catalogue makes it, in
// the choosing view (every shown choice priced through the world's build check). The real game
// booted from the built installation folder with SDL's dummy drivers; "choices" is the list's
// length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/app.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/popups/production_popup.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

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
    SetChoiceIndex(GetStarCountChoice(), 3);
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
    Genesis();
    Player* const human = GetHumanPlayer();
    if (!human || !human->research || PlayerWorldCount(human) == 0) return false;
    for (uint8_t& item : human->research->itemStates) item = ItemKnown;
    human->cash = 1000000;
    SetFocusUnit(PlayerWorldAt(human, 0));
    ShowPage(ProductionPageId, -1);
    for (int ran = 0, guard = 0; ran < 2 && guard < 300; ++guard) ran += StepToNextTick() ? 1 : 0;
    ProductionChoosing = 1;
    ok = IsPageShown(ProductionPageId) != 0;
    if (!ok) std::fprintf(stderr, "the production popup did not open\n");
    return ok;
}

void ProductionPopupDraw(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    Page* const page = GetPage(ProductionPageId);
    using Clock = std::chrono::steady_clock;
    uint32_t drawn = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        drawn += page->Draw();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["choices"] = ByteArrayCount(&ProductionChoices);
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(ProductionPopupDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The game is ended in its own order before the program returns.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Units first (twice: the parts they give up go next), then the players and the galaxy.
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        const Player* const player = GetPlayer(p);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) AddToDeleteList(PlayerStarshipAt(player, i));
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) AddToDeleteList(PlayerWorldAt(player, i));
    }
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    DeleteAllPlayers();
    ResetGalaxy();
    Shutdown();
    return 0;
}
