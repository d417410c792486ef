// The missions' share of a date unit in the busy galaxy of the player upkeep (150 stars, 8
// civilizations of 40 starships and 10 worlds each), every civilization at war with its
// neighbours: one computer starship's decision (every mission's target choice), 40 ships
// deciding in one date unit, one date unit of 40 ships' mission steps, and one date unit of a
// 40-member attack group. Each reports its median and worst time and what it allocated once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "allocation_count.h"
#include "bench_game.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/missions.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "starship_fixture.h"

namespace {

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
constexpr int32_t WarmUp = 20;

// Civilization n is at war with n - 1 and n + 1 (wrapping), having met them.
void Wars() {
    static bool declared = false;
    if (declared) return;
    declared = true;
    const int32_t n = benchfixture::Civilizations;
    for (int32_t a = 1; a <= n; ++a) {
        const int32_t b = a % n + 1;
        Relations* const ra = GetPlayer(a)->relations.get();
        Relations* const rb = GetPlayer(b)->relations.get();
        FirstEncounter(ra, b);
        FirstEncounter(rb, a);
        SetRelation(ra, b, RelationAtWar);
        SetRelation(rb, a, RelationAtWar);
        SetHostility(ra, b, 1);
        SetHostility(rb, a, 1);
    }
}

std::vector<Starship*> ShipsOf(benchfixture::StarshipGalaxy* galaxy, int32_t owner) {
    std::vector<Starship*> ships;
    for (Starship* ship : galaxy->ships)
        if (ship->owner == owner && IsLiveObject(ship) && ship->commander) ships.push_back(ship);
    return ships;
}

void NextDateUnit() {
    ++CurrentDate.currentDate;
    if (CurrentDate.currentDate >= CurrentDate.nextMonthDate) CurrentDate.nextMonthDate += 5;
}

void Report(benchmark::State& state, std::vector<double>& micros, int64_t allocations) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Times one date unit's work per iteration, after a warm-up, each followed by the next date unit.
template <class Work>
void TimeDateUnits(benchmark::State& state, const Work& unit) {
    for (int32_t i = 0; i < WarmUp; ++i) {
        unit();
        NextDateUnit();
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        unit();
        const double end = ThreadMicros();
        allocations += Allocations - before;
        if (micros.size() < micros.capacity()) micros.push_back(end - start);
        NextDateUnit();
    }
    Report(state, micros, allocations);
}

benchfixture::StarshipGalaxy* Galaxy() {
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxyWithWorlds();
    if (galaxy) Wars();
    return galaxy;
}

// One decision of a computer starship: every mission's target choice and the draw.
void BM_DecideUnit(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = Galaxy();
    if (!galaxy) return state.SkipWithError("boot failed");
    const std::vector<Starship*> ships = ShipsOf(galaxy, 2);
    Player* const player = GetPlayer(2);
    for (int32_t i = 0; i < WarmUp; ++i)
        for (Starship* ship : ships) PlayerDecideUnit(player, ship, 0);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int64_t allocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        Starship* const ship = ships[next++ % ships.size()];
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        PlayerDecideUnit(player, ship, 0);
        const double end = ThreadMicros();
        allocations += Allocations - before;
        if (micros.size() < micros.capacity()) micros.push_back(end - start);
    }
    Report(state, micros, allocations);
}
BENCHMARK(BM_DecideUnit)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// 40 ships of one civilization decide in one new date unit: the first decision works out what
// the frame's decisions share, the others weigh it again.
void BM_FortyShipsDecideInOneDateUnit(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = Galaxy();
    if (!galaxy) return state.SkipWithError("boot failed");
    std::vector<Starship*> ships = ShipsOf(galaxy, 6);
    if (ships.size() > 40) ships.resize(40);
    Player* const player = GetPlayer(6);
    const auto unit = [&] {
        for (Starship* ship : ships) PlayerDecideUnit(player, ship, 0);
    };
    TimeDateUnits(state, unit);
    state.counters["ships"] = static_cast<double>(ships.size());
}
BENCHMARK(BM_FortyShipsDecideInOneDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// One date unit of 40 ships of one civilization on the missions they chose: each captain's
// step, which hands a ship whose target is done back to its player's decision.
void BM_FortyShipsMissionSteps(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = Galaxy();
    if (!galaxy) return state.SkipWithError("boot failed");
    AutoPlay = 1;
    std::vector<Starship*> ships = ShipsOf(galaxy, 3);
    if (ships.size() > 40) ships.resize(40);
    Player* const player = GetPlayer(3);
    for (Starship* ship : ships) {
        PlayerDecideUnit(player, ship, 0);
        StartPendingMission(ship);
    }
    const auto unit = [&] {
        for (Starship* ship : ships) ship->commander->RunMission(ship);
    };
    TimeDateUnits(state, unit);
    AutoPlay = 0;
    int32_t onMissions = 0;
    for (const Starship* ship : ships) onMissions += ship->commander->mission != MissionNone;
    state.counters["ships"] = static_cast<double>(ships.size());
    state.counters["on_missions"] = onMissions;
}
BENCHMARK(BM_FortyShipsMissionSteps)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// One date unit of 40 ships of one civilization on an Attack of its neighbour's home world:
// their captains' steps, waiting for the group's date, setting out, estimating path costs.
void BM_AttackGroupDateUnit(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = Galaxy();
    if (!galaxy) return state.SkipWithError("boot failed");
    AutoPlay = 1;
    std::vector<Starship*> ships = ShipsOf(galaxy, 4);
    if (ships.size() > 40) ships.resize(40);
    Player* const owner = GetPlayer(4);
    World* const target = static_cast<World*>(PlayerWorldAt(GetPlayer(5), 0));
    if (!target) return state.SkipWithError("no target world");
    StarSystemDiscover(GetStarSystem(target->GetStarIndex()), 4);
    target->discoveredMask |= 1u << 4;
    Destination onWorld;
    onWorld.object = target;
    RefreshDestination(&onWorld);
    const Destination saved = owner->hook;
    SetHook(owner, onWorld);
    for (Starship* ship : ships) {
        ship->commander->SetMission(ship, MissionAttack, 6);
        StartPendingMission(ship);
    }
    SetHook(owner, saved);
    int32_t members = 0;
    for (const Starship* ship : ships) members += ship->commander->mission == MissionAttack;
    const auto unit = [&] {
        for (Starship* ship : ships) ship->commander->RunMission(ship);
    };
    TimeDateUnits(state, unit);
    AutoPlay = 0;
    state.counters["members"] = members;
}
BENCHMARK(BM_AttackGroupDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
