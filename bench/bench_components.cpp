// The per-date-unit component work of a late galaxy in the booted game: a new game of 150 stars
// and 8 civilizations given 1,000 starships of 16 components each (generators, computers,
// sensors, drives, shields, armor, a research facility, weapons), their sets updated once per
// date unit, and their repair step with a tenth of them damaged.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_game.h"
#include "engine/app.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/repair.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t Stars150 = 3;
constexpr int32_t Civilizations = 8;
constexpr int32_t Sets = 1000;
constexpr int32_t ComponentsPerSet = 16;
constexpr int32_t CruiserClass = 5;

// Late-game fits: the best generators, computer and sensors, fast drives, deflectors on both
// sides, bio armor, a research centre and beam and bolt weapons.
const char* const Fits[2][ComponentsPerSet] = {
    {"SiGe", "SiGe", "SuCo", "ClDe", "HyDr", "HyDr", "MpDe", "MpDe", "B+Ar", "B+Ar", "BiAr", "ReCe", "PhBo", "PhBo",
     "TaBo", "LaBe"},
    {"AmGe", "SiGe", "DiCo", "EnRa", "TrDr", "JuDr", "AbSh", "AbSh", "B+Ar", "P+Ar", "TrCl", "ReCe", "TaBo", "PhBo",
     "LiBe", "LaBe"},
};

struct LateGalaxy {
    std::vector<Starship*> ships;
    int32_t components = 0;
};

LateGalaxy* Build() {
    static LateGalaxy galaxy;
    if (!galaxy.ships.empty()) return &galaxy;
    if (!bench::Boot()) return nullptr;
    bench::StartGame(Stars150, Civilizations, 4242);
    const int32_t stars = GetStarCount();
    for (int32_t i = 0; i < Sets; ++i) {
        const auto owner = static_cast<int8_t>(1 + i % Civilizations);
        Starship* const ship =
            StarshipInit("Bench", owner, i % stars, 100 + i % 400, 100 + i % 300, CruiserClass, 0, 0);
        for (const char* code : Fits[i % 2])
            if (AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0) != NoComponent) ++galaxy.components;
        galaxy.ships.push_back(ship);
    }
    // Into the steady state: charges full, stores topped up.
    for (int32_t tick = 0; tick < 50; ++tick)
        for (Starship* ship : galaxy.ships) UpdateComponents(ship->componentSet.get());
    return &galaxy;
}

void BM_UpdateComponents1000Sets(benchmark::State& state) {
    LateGalaxy* const galaxy = Build();
    if (!galaxy) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        ++GameTime;
        for (Starship* ship : galaxy->ships) UpdateComponents(ship->componentSet.get());
    }
    state.counters["sets"] = static_cast<double>(galaxy->ships.size());
    state.counters["components"] = static_cast<double>(galaxy->components);
}
BENCHMARK(BM_UpdateComponents1000Sets)->Unit(benchmark::kMicrosecond);

// A tenth of the ships carry two components at 3000 damage; the repairs never finish them
// between refills.
void Damage(LateGalaxy* galaxy) {
    for (size_t i = 0; i < galaxy->ships.size(); i += 10) {
        ComponentSet* const set = galaxy->ships[i]->componentSet.get();
        for (int32_t c = 0; c < 2 && c < set->installed; ++c) GetComponent(set, c * 4)->damage = 3000;
    }
}

void BM_RepairComponents1000SetsTenthDamaged(benchmark::State& state) {
    LateGalaxy* const galaxy = Build();
    if (!galaxy) return state.SkipWithError("boot failed");
    Damage(galaxy);
    int64_t round = 0;
    for (auto _ : state) {
        for (Starship* ship : galaxy->ships)
            RepairComponents(ship->componentSet.get(), 40, HullCrewCapacity[ship->hullClass], 5);
        if (++round % 64 == 0) {
            state.PauseTiming();
            Damage(galaxy);
            state.ResumeTiming();
        }
    }
    state.counters["sets"] = static_cast<double>(galaxy->ships.size());
}
BENCHMARK(BM_RepairComponents1000SetsTenthDamaged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
