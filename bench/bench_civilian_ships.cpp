// Colony ships and freighters in the busy galaxy of bench/starship_fixture.h (150 stars, 8
// civilizations): 10 freighters per civilization working the systems its home world controls
// or its own, and 2 colony ships each bound for a free planet. Measured: one date unit of their
// ticks and periodic updates on one core (median and worst of the units), and the allocations of
// a warm pool that retires a ship and launches it again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "allocation_count.h"
#include "galaxy/colony_ship.h"
#include "galaxy/freighter.h"
#include "galaxy/object_list.h"
#include "players/pirate_raids.h"
#include "shell/calendar.h"
#include "starship_fixture.h"

namespace {

// With 8 civilizations these give the 80 freighters and 16 colony ships that the benchmark's name
// states, so a change here makes that name wrong.
constexpr int32_t FreightersPerCivilization = 10;
constexpr int32_t ColonyShipsPerCivilization = 2;

// CPU time of the calling thread only, in microseconds: time spent waiting while other programs
// run is not in it. 2 s and 500000 ns give 2000500.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Plain pointers to the game's objects; nothing is freed here. colonyShips and targets grow
// together, so targets[i] is the planet record colonyShips[i] was launched for. homes skips
// players without a world, so its index is not a player id.
struct CivilianGalaxy {
    std::vector<Freighter*> freighters;
    std::vector<ColonyShip*> colonyShips;
    std::vector<World*> homes;
    std::vector<int32_t> targets;
};

// Built once and kept for the whole program: later runs and repetitions get the same ships in the
// state the earlier ones left them. A non-empty freighter list marks it as built.
CivilianGalaxy* BuildCivilianGalaxy() {
    static CivilianGalaxy galaxy;
    if (!galaxy.freighters.empty()) return &galaxy;
    if (!benchfixture::BuildStarshipGalaxy()) return nullptr;
    // Declared outside the player loop so that the search goes on where the last civilization
    // stopped: no planet is given to two colony ships, and once the records run out later
    // civilizations get fewer.
    int32_t record = 0;
    for (int32_t id = 1; id <= benchfixture::Civilizations; ++id) {
        Player* const player = GetPlayer(id);
        if (!player || PlayerWorldCount(player) == 0) continue;
        World* const home = static_cast<World*>(PlayerWorldAt(player, 0));
        galaxy.homes.push_back(home);
        for (int32_t n = 0; n < FreightersPerCivilization; ++n)
            galaxy.freighters.push_back(AllocFreighter(home->GetStarIndex(), home, player->bestFreighterLevel));
        for (int32_t n = 0; n < ColonyShipsPerCivilization && record < GetPlanetRecordCount(); ++record) {
            const PlanetRecord* const r = GetPlanetRecord(record);
            if (!r->object || r->object->kindLetter != 'p' || r->planetType < 1) continue;
            galaxy.colonyShips.push_back(SpawnColonyShip(home, record, player->bestColonyLevel));
            galaxy.targets.push_back(record);
            ++n;
        }
    }
    return &galaxy;
}

// Every ship ticks before the first periodic update, the same order as a battle round.
void CivilianDateUnit(const CivilianGalaxy& g) {
    for (Freighter* f : g.freighters) f->Tick();
    for (ColonyShip* c : g.colonyShips) c->Tick();
    for (Freighter* f : g.freighters) f->PeriodicUpdate();
    for (ColonyShip* c : g.colonyShips) c->PeriodicUpdate();
}

void BM_DateUnit80Freighters16ColonyShips(benchmark::State& state) {
    CivilianGalaxy* const g = BuildCivilianGalaxy();
    if (!g) return state.SkipWithError("boot failed");
    // Units run before counting starts, so first-time allocations stay out of allocs_per_unit.
    for (int32_t i = 0; i < 5; ++i) CivilianDateUnit(*g);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        CivilianDateUnit(*g);
        const double end = ThreadMicros();
        // Allocations is never reset, so the difference is added up, and before the sample is
        // stored, which keeps the bookkeeping out of the count.
        allocations += Allocations - before;
        state.PauseTiming();
        // Samples past the reserved 1048576 are dropped, so the vector never grows.
        if (micros.size() < micros.capacity()) micros.push_back(end - start);
        ++CurrentDate.currentDate;
        state.ResumeTiming();
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The upper middle one for an even count: of 4 samples, the third smallest.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["allocs_per_unit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["freighters"] = static_cast<double>(g->freighters.size());
    state.counters["colony_ships"] = static_cast<double>(g->colonyShips.size());
}
BENCHMARK(BM_DateUnit80Freighters16ColonyShips)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A ship retired, the date units' clean-up passing over it, and a launch taking it again.
void BM_WarmPoolsRetireAndRelaunch(benchmark::State& state) {
    CivilianGalaxy* const g = BuildCivilianGalaxy();
    if (!g) return state.SkipWithError("boot failed");
    ColonyShip* ship = g->colonyShips[0];
    Freighter* freighter = g->freighters[0];
    World* const home = g->homes[0];
    // Captures by reference: each cycle retires the ships the previous one launched and leaves the
    // new pointers in ship and freighter.
    const auto cycle = [&] {
        RetireColonyShip(ship);
        RetireFreighter(freighter);
        DeletePendingObjects(0);
        FlushRemoveList();
        DeletePendingObjects(0);
        ship = SpawnColonyShip(home, g->targets[0], 0);
        freighter = AllocFreighter(home->GetStarIndex(), home, 0);
    };
    for (int32_t i = 0; i < 3; ++i) cycle();
    int64_t allocations = 0;
    int64_t fresh = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        ColonyShip* const was = ship;
        cycle();
        allocations += Allocations - before;
        // Compares addresses only; a colony ship launched at the same address as the retired one
        // counts as reused.
        fresh += ship != was ? 1 : 0;
    }
    // The galaxy outlives this run, so the current pointers go back into it; otherwise the next
    // run would retire ships already retired.
    g->colonyShips[0] = ship;
    g->freighters[0] = freighter;
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["new_ships"] = static_cast<double>(fresh);
}
BENCHMARK(BM_WarmPoolsRetireAndRelaunch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
