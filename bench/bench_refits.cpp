// The refit planner and the service visit in a busy galaxy (150 stars, 8 civilizations, 10 worlds
// and 40 starships each) whose players know the first two ages' technologies: every world and
// every ship carries 12 to 20 parts, some worn. Measured: the planning of all 80 worlds in one
// date unit, one starship's plan, and 40 ships of one player asking for service at one busy dock.
// Beside the mean: median and worst in thread CPU time, and the allocations once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "allocation_count.h"
#include "bench_game.h"
#include "command/commander.h"
#include "command/refit_planner.h"
#include "galaxy/cities.h"
#include "galaxy/spacedocks.h"
#include "shell/game_options.h"
#include "starship_fixture.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// CPU time of the calling thread in microseconds, so time the thread spends descheduled does not
// count. Only the difference of two readings means anything: 2 s and 500000 ns read as 2000500.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Twenty entries, matched by the `% 20` in Units: change both together. Codes repeat on purpose of
// the count, so one unit can carry several of the same part.
const char* const Parts[] = {"FuGe", "OpCo", "ElDr", "LaSc", "CeAr", "DlBe", "PaRo", "EnIn",
                             "FiGe", "CeAr", "LaSc", "DlBe", "Lab",  "NaFa", "SMFa", "PaRo",
                             "InSt", "ElDe", "FuGe", "DlBe"};

// The players know the first two ages; every unit gets 12 to 20 parts, every third one worn.
std::vector<SpaceObject*>* Units(std::vector<SpaceObject*>* worlds) {
    // Static, because all three benchmarks share one galaxy and the returned pointer must outlive
    // the call.
    static std::vector<SpaceObject*> ships, worldList;
    static bool made = false;
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxyWithWorlds();
    if (!galaxy) return nullptr;
    // The outfitting runs once per process. Later calls only hand back the lists, so no unit is
    // filled or worn a second time.
    if (!made) {
        made = true;
        for (int32_t id = 1; id <= benchfixture::Civilizations; ++id) {
            Player* const player = GetPlayer(id);
            if (!player || !player->research) continue;
            for (int32_t t = 0; t < GetTechnologyCount(); ++t)
                if (const Technology* const tech = TechnologyByIndex(t); tech && tech->age <= 1)
                    DiscoverTechnology(player->research.get(), tech->code, 0, 1, 2);
            player->cash = 100000;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) worldList.push_back(PlayerWorldAt(player, i));
        }
        for (Starship* ship : galaxy->ships) ships.push_back(ship);
        int32_t n = 0;
        for (std::vector<SpaceObject*>* list : {&ships, &worldList})
            for (SpaceObject* unit : *list) {
                ComponentSet* const set = unit->componentSet.get();
                if (!set) continue;
                // Gives 12 to 20 parts in a cycle of nine: the first unit wants 12, the ninth 20,
                // the tenth 12 again. The count runs on from the ships into the worlds. Since n is
                // already advanced here, the first unit starts at Parts[1], the second at
                // Parts[2].
                const int32_t want = 12 + (n++ % 9);
                // Leaves at least two places beyond the wanted parts.
                if (set->places < want + 2) GrowComponentArray(set, want + 2 - set->places);
                // At most 40 tries, two rounds of the table, so the loop ends even when additions
                // do not bring the set up to the wanted number. A unit that already has enough
                // gets nothing.
                for (int32_t k = 0; set->installed < want && k < 40; ++k)
                    AddComponentByCode(set, Parts[(k + n) % 20], 0, 0, 0);
                // With 12 parts installed these are 0, 3, 6 and 9, each set to three quarters of
                // its type's durability.
                for (int32_t i = 0; i < set->installed; i += 3) {
                    Component& c = set->components[static_cast<size_t>(i)];
                    if (const TechnologyItem* const t = ComponentType(c)) c.damage = t->Durability() * 3 / 4;
                }
            }
    }
    if (worlds) *worlds = worldList;
    return &ships;
}

// Sorts the caller's times in place. For an even count the median is the upper of the two middle
// values: with 200 samples, the 101st smallest.
void Report(benchmark::State& state, std::vector<double>& times, int64_t allocations, int64_t units) {
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["worst_us"] = times.empty() ? 0 : times.back();
    // Takes the total; the library divides it by the iterations when it reports.
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["units"] = static_cast<double>(units);
}

void BM_PlanRefitAllWorlds(benchmark::State& state) {
    std::vector<SpaceObject*> worlds;
    if (!Units(&worlds)) return state.SkipWithError("boot failed");
    // On for the warm-up as well as the timed loop, and set to 0 afterwards, so the benchmarks
    // that follow start with it off.
    AutoPlay = 1;
    for (SpaceObject* world : worlds) PlanRefit(world, 0, static_cast<World*>(world), 0);  // warm
    std::vector<double> times;
    // push_back below falls between the two readings of Allocations, so without this room the
    // vector's own growth could be counted as the planner's.
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        for (SpaceObject* world : worlds) PlanRefit(world, 0, static_cast<World*>(world), 0);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    AutoPlay = 0;
    Report(state, times, allocations, static_cast<int64_t>(worlds.size()));
}
BENCHMARK(BM_PlanRefitAllWorlds)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PlanRefitOneStarship(benchmark::State& state) {
    std::vector<SpaceObject*>* const ships = Units(nullptr);
    if (!ships) return state.SkipWithError("boot failed");
    AutoPlay = 1;
    for (SpaceObject* ship : *ships) PlanRefit(ship, 0, nullptr, 0);  // warm
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        // Takes the ships in turn, so the median and worst span different ships: with 320 of them,
        // 3000 iterations plan each one 9 or 10 times.
        SpaceObject* const ship = (*ships)[next++ % ships->size()];
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        PlanRefit(ship, 0, nullptr, 0);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    AutoPlay = 0;
    Report(state, times, allocations, static_cast<int64_t>(ships->size()));
}
BENCHMARK(BM_PlanRefitOneStarship)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Moves ships of the shared galaxy and adds to their plans, and nothing here undoes it. Being
// registered last keeps those changes away from the two planning benchmarks in a single pass.
void BM_ShipPlanServiceBusyDock(benchmark::State& state) {
    std::vector<SpaceObject*>* const all = Units(nullptr);
    if (!all) return state.SkipWithError("boot failed");
    Player* const owner = GetPlayer(2);
    World* const home = static_cast<World*>(PlayerWorldAt(owner, 0));
    if (!home->spacedock) SpacedockCreate(home, 1);
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(owner) && ships.size() < 40; ++i) ships.push_back(PlayerStarshipAt(owner, i));
    int32_t hx = 0, hy = 0;
    home->GetPosition(&hx, &hy);
    for (SpaceObject* ship : ships) {
        ship->SpaceObjectChangeStar(home->GetStarIndex());
        ship->SetPosition(hx, hy);
        ship->UpdateObjectBeneath();
        Commander* const c = ship->commander.get();
        // The three lists run in parallel: one index holds the code to install, the code replaced
        // (0 here) and the operation. Each pass must append to all three, or later entries no
        // longer match.
        for (const char* code : {"FuGe", "CeAr", "DlBe"}) {
            PtrListAppend(&c->targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem(code)->Code()));
            PtrListAppend(&c->targets[CommanderReplacedCodes], 0);
            ByteArrayAppend(&c->planOperations, PlanReplace);
        }
        c->serviceWorld = home;
    }
    // Another ship holds the dock: every one of the 40 waits or looks for a less crowded world.
    SpacedockAttachShip(home->spacedock, ships.front());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    for (SpaceObject* ship : ships) ship->commander->PlanService(ship, 0, 0, nullptr, 0);  // warm
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        for (SpaceObject* ship : ships) ship->commander->PlanService(ship, 0, 0, nullptr, 0);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
    }
    Report(state, times, allocations, static_cast<int64_t>(ships.size()));
}
BENCHMARK(BM_ShipPlanServiceBusyDock)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
