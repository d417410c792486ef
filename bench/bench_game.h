// The booted game the benchmarks measure in: started once from the built installation folder
// (QUORVANE_BENCH_INSTALL_TREE), then a new game of the given size generated in it.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/app.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"

namespace bench {

// False when the game does not boot.
inline bool Boot() {
    static const bool booted = [] {
        PlatformSetTestMode(true);
        RegisterGame();
        PlatformSetTestInstallFolder(QUORVANE_BENCH_INSTALL_TREE);
        if (Startup() != 1) return false;
        // The first frames set up the new-game page and the galaxy picture.
        for (int ran = 0, guard = 0; ran < 2 && guard < 400 && !QuitMessagePosted(); ++guard)
            if (StepToNextTick()) ++ran;
        return true;
    }();
    return booted;
}

// A new game of that star-count choice and number of civilizations, its galaxy from seed.
inline void StartGame(int32_t starChoice, int32_t civilizations, uint32_t seed) {
    ResetForNewGame();
    DeleteAllPlayers();
    SetChoiceIndex(GetStarCountChoice(), starChoice);
    SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
    GalaxySeed = seed;
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(civilizations + 1);
    Genesis();
}

// Runs the registered benchmarks, then ends the game and the program's services.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
    return 0;
}

}  // namespace bench
