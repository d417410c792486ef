// World governors, pirates and the yearly builds in the shared starship galaxy (150 stars, 8
// civilizations of 10 worlds and 40 starships each, every civilization's ships gathered in its
// home system): one date unit of all 80 governors (the monthly gate closed, so without the refit
// planner; then the combat step and the diplomacy step) with 24 pirates touring world-less
// systems; and one computer player's planning turn (the world builds with the route scan over
// the 150 stars, then the colonization). Beside the mean: median and worst in thread CPU time,
// and the allocations once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "allocation_count.h"
#include "command/commander.h"
#include "command/ship_captain.h"
#include "command/world_governor.h"
#include "players/player_technology.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/world_builds.h"
#include "shell/calendar.h"
#include "starship_fixture.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// CPU time of the calling thread in microseconds; only the difference of two reads on the same
// thread is useful.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

constexpr int32_t PiratesPerCivilization = 3;

// Plain pointers to objects that live in the game; nothing here deletes them. They must not be
// used after the game is reset at the end of main.
struct Fixture {
    std::vector<World*> worlds;
    std::vector<Starship*> pirates;
    double meanMobile = 0;
};

// Builds on the first call and hands every later benchmark the same object, in the state the
// earlier ones left it. Null means the shared galaxy could not be built.
Fixture* Build() {
    static Fixture f;
    static bool made = false;
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxyWithWorlds();
    if (!galaxy) return nullptr;
    if (made) return &f;
    made = true;
    for (int32_t id = 1; id <= benchfixture::Civilizations; ++id) {
        Player* const player = GetPlayer(id);
        if (!player || PlayerWorldCount(player) == 0) continue;
        for (int32_t t = 0; player->research && t < GetTechnologyCount(); ++t)
            if (const Technology* const tech = TechnologyByIndex(t); tech && tech->age <= 1)
                DiscoverTechnology(player->research.get(), tech->code, 0, 1, 2);
        player->cash = 50000;
        // The system of the player's first world counts as home. Ships already there are not
        // moved.
        const int32_t home = PlayerWorldAt(player, 0)->GetStarIndex();
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(player, i);
            if (ship->GetStarIndex() != home) ship->SpaceObjectChangeStar(home);
        }
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
            f.worlds.push_back(static_cast<World*>(PlayerWorldAt(player, i)));
    }
    // Pirates in world-less systems, each handed to a civilization.
    int32_t civilization = 1;
    // Stops at 3 * 8 = 24 pirates or when the stars run out, leaving out the last star index. A
    // system qualifies only with no world, no owner and a sun to place the ship by.
    for (int32_t s = 0; s < GetStarCount() - 1 && f.pirates.size() < PiratesPerCivilization * 8u; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || SystemHasWorld(system) || StarSystemOwner(system) || !GetSunObject(s)) continue;
        // The owner is set after the test above, which would otherwise reject the system. The
        // number cycles 1 to 8 and back, since 8 % 8 + 1 = 1, so 24 pirates come to three for each
        // civilization.
        StarSetOwner(GetStarObject(s), static_cast<int16_t>(civilization), 0);
        civilization = civilization % benchfixture::Civilizations + 1;
        int32_t x = 0, y = 0;
        GetSunObject(s)->GetPosition(&x, &y);
        Starship* const pirate = StarshipInit("Pirate", 0, s, x + 2500, y, 1, 0, 0);
        // Parts are chosen by what player 1 knows, so this has to come after the teaching loop
        // above. The ship itself belongs to player 0.
        const Player* const owner = GetPlayer(1);
        for (const char* code : {BestGeneratorCode(owner), BestDriveCode(owner), BestComputerCode(owner)})
            AddComponentByCode(pirate->componentSet.get(), code, 0, 0, 0);
        f.pirates.push_back(pirate);
    }
    // The mean is taken over worlds, not systems: a system with several worlds counts once for
    // each. Two worlds sharing a system of 40 mobile objects and one in a system of 4 give (40 +
    // 40 + 4) / 3 = 28. It is measured once, before any date unit runs.
    int64_t mobile = 0;
    for (const World* w : f.worlds) mobile += PtrListCount(&GetStarSystem(w->GetStarIndex())->mobile);
    f.meanMobile = f.worlds.empty() ? 0 : static_cast<double>(mobile) / static_cast<double>(f.worlds.size());
    return &f;
}

// The calendar's date step; the governors' monthly gate stays closed for the whole run.
void NextDateUnit(const Fixture& f) {
    CurrentDateRecord& d = CurrentDate;
    ++d.currentDate;
    // A month is 5 date units and a year 60. A plain if is enough because the date moves by one
    // per call, so at most one month and one year boundary is reached.
    if (d.currentDate >= d.nextMonthDate) d.nextMonthDate += 5;
    if (d.currentDate >= d.nextYearDate) {
        d.nextYearDate += 60;
        ++d.yearCount;
    }
    // Written again on each date unit, so a planning date set by a governor in between does not
    // last. Worlds whose commander is missing or of another type are passed over by the cast.
    for (World* w : f.worlds)
        if (auto* const g = dynamic_cast<WorldGovernor*>(w->commander.get())) g->nextPlanningDate = 0xFFFFFFF0u;
}

// Sorts the samples in place and takes the element at size / 2 as the median. The allocation total
// is divided by the iteration count by the library: 500 over 1,000 iterations shows as 0.5.
void Report(benchmark::State& state, std::vector<double>& times, int64_t allocations) {
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["worst_us"] = times.empty() ? 0 : times.back();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The timed body. Each world finishes its service, combat and diplomacy steps before the next
// world starts, and the pirates move after all the worlds.
void GovernorsAndPirates(const Fixture& f) {
    for (World* w : f.worlds) {
        Commander* const c = w->commander.get();
        c->PlanService(w, 0, 0, nullptr, 0);
        c->CombatThink(w);
        c->DiplomacyStep(w);
    }
    for (Starship* p : f.pirates) {
        // A pirate can be lost during the run, so this is asked on every date unit; the benchmark
        // reports how many are left at the end.
        if (!IsLiveObject(p)) continue;
        p->commander->RunMission(p);
        p->commander->CombatThink(p);
    }
}

void BM_GovernorsAndPiratesDateUnit(benchmark::State& state) {
    Fixture* const f = Build();
    if (!f) return state.SkipWithError("boot failed");
    // Twenty untimed date units, so that first-use work stays out of the samples and the
    // allocation count. They move the calendar on as well.
    for (int32_t warm = 0; warm < 20; ++warm) {
        NextDateUnit(*f);
        GovernorsAndPirates(*f);
    }
    std::vector<double> times;
    // The push_back below sits between the two reads of Allocations, so without this reserve the
    // vector's own growth would be counted as the game's.
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    for (auto _ : state) {
        // Pausing keeps the calendar step out of the library's mean; the median and worst come
        // from the separate clock reads around the call.
        state.PauseTiming();
        NextDateUnit(*f);
        state.ResumeTiming();
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        GovernorsAndPirates(*f);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    Report(state, times, allocations);
    int32_t live = 0;
    for (Starship* p : f->pirates) live += IsLiveObject(p) ? 1 : 0;
    state.counters["worlds"] = static_cast<double>(f->worlds.size());
    state.counters["pirates"] = live;
    state.counters["mean_mobile"] = f->meanMobile;
}
BENCHMARK(BM_GovernorsAndPiratesDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Every order and target the turn placed is taken back, so each turn starts from the same state.
void Undo(Player* player) {
    // The pending item is only forgotten here, not deleted.
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) static_cast<World*>(PlayerWorldAt(player, i))->pendingItem = nullptr;
    player->colonyTarget = 0;
    player->routePending = 1;  // the route scan always runs in full
}

void BM_PlanningTurn(benchmark::State& state) {
    Fixture* const f = Build();
    if (!f) return state.SkipWithError("boot failed");
    Player* const player = GetPlayer(2);
    // The warm turns run the same three calls in the same order as the timed ones, the undo first.
    for (int32_t warm = 0; warm < 20; ++warm) {
        Undo(player);
        AiPlanWorldBuilds(player, 1);
        AiPlanColonization(player, 1);
    }
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, the second turn would find the orders and the colony target of the first
        // still in place and have different work to do.
        Undo(player);
        state.ResumeTiming();
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        AiPlanWorldBuilds(player, 1);
        AiPlanColonization(player, 1);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    Report(state, times, allocations);
}
BENCHMARK(BM_PlanningTurn)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The route scan alone, never skipped: every star against every world.
void BM_RouteScan(benchmark::State& state) {
    Fixture* const f = Build();
    if (!f) return state.SkipWithError("boot failed");
    Player* const player = GetPlayer(2);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Sets routePending again before each scan, which is what keeps it from being skipped.
        // There are no warm passes here, so first-use cost in the scan lands in the samples.
        Undo(player);
        state.ResumeTiming();
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        AiPlanRoutes(player, player->cash);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    Report(state, times, allocations);
}
BENCHMARK(BM_RouteScan)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks hold pointers to worlds and ships, so they have to finish before the game is
    // reset and its players are deleted; the program's services go last.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
    return 0;
}
