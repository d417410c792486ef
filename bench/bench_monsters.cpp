// The space monsters of a busy galaxy (bench/starship_fixture.h: 150 stars, 8 civilizations, 40
// ships each) with every guarded planet watched and 8 of them awake. Measured: one date unit of
// the planets' watches with every monster's tick and periodic update; and one date unit of all
// the ships, worlds and monsters together.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_game.h"
#include "engine/app.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "shell/star_planets.h"
#include "starship_fixture.h"

namespace {

constexpr int32_t AwakePlanets = 8;

struct GuardedGalaxy {
    benchfixture::StarshipGalaxy* ships = nullptr;
    std::vector<int32_t> guarded;  // every planet with guards
    std::vector<Sentry*> monsters;
    std::vector<World*> worlds;
};

GuardedGalaxy* BuildGuardedGalaxy() {
    static GuardedGalaxy galaxy;
    if (galaxy.ships) return &galaxy;
    benchfixture::StarshipGalaxy* const ships = benchfixture::BuildStarshipGalaxy();
    if (!ships) return nullptr;
    PlaceRelics();
    // Above the lowest skill tier a planet spawns 3 or 4 guards: about 24 for 8 planets.
    SetComputerSkill(2);
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
        if (GetPlanetRecord(i)->sentryKind != 0) galaxy.guarded.push_back(i);
    // The highest tiers wake first: they hold the most guards.
    int32_t woken = 0;
    for (int32_t tier = 2; tier >= 0; --tier)
        for (const int32_t i : galaxy.guarded) {
            PlanetRecord* const record = GetPlanetRecord(i);
            if (woken == AwakePlanets || record->sentryTier != tier) continue;
            ++woken;
            record->sentriesTriggered = record->sentriesAwake = 1;
            SpawnSentries(i);
            for (int32_t m = 0; m < PtrListCount(&record->sentries); ++m)
                galaxy.monsters.push_back(PtrListGetPtr<Sentry>(&record->sentries, m));
        }
    for (int32_t id = 1; id <= benchfixture::Civilizations; ++id)
        for (int32_t w = 0; w < PlayerWorldCount(GetPlayer(id)); ++w)
            galaxy.worlds.push_back(static_cast<World*>(PlayerWorldAt(GetPlayer(id), w)));
    galaxy.ships = ships;
    return &galaxy;
}

void MonsterDateUnit(const GuardedGalaxy& g) {
    for (const int32_t planet : g.guarded) PlanetWatchSentries(planet);
    for (Sentry* monster : g.monsters) monster->Tick();
    for (Sentry* monster : g.monsters) monster->PeriodicUpdate();
}

void Count(benchmark::State& state, const GuardedGalaxy& g) {
    state.counters["guarded"] = static_cast<double>(g.guarded.size());
    state.counters["monsters"] = static_cast<double>(g.monsters.size());
}

void BM_MonsterDateUnit8AwakePlanets(benchmark::State& state) {
    GuardedGalaxy* const g = BuildGuardedGalaxy();
    if (!g) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        MonsterDateUnit(*g);
        GameTime += FramesPerSecond;
    }
    Count(state, *g);
}
BENCHMARK(BM_MonsterDateUnit8AwakePlanets)->Unit(benchmark::kMicrosecond);

void BM_DateUnitShipsWorldsMonsters(benchmark::State& state) {
    GuardedGalaxy* const g = BuildGuardedGalaxy();
    if (!g) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        for (Starship* ship : g->ships->ships) ship->Tick();
        for (World* world : g->worlds) world->Tick();
        for (Starship* ship : g->ships->ships) ship->PeriodicUpdate();
        for (World* world : g->worlds) world->PeriodicUpdate();
        MonsterDateUnit(*g);
        GameTime += FramesPerSecond;
    }
    Count(state, *g);
    state.counters["ships"] = static_cast<double>(g->ships->ships.size());
    state.counters["worlds"] = static_cast<double>(g->worlds.size());
}
BENCHMARK(BM_DateUnitShipsWorldsMonsters)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
