// The captain's rating of the part to give up on a full Cruiser (20 places, every category, an
// owner of computer play at war), and a pirate's draw of 1,000 components from a research state
// that knows the first two ages. Beside the mean: median and worst in thread CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "bench_game.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "players/relations.h"
#include "starship_fixture.h"
#include "technology/component_candidates.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// Reads the CPU clock of the calling thread and returns microseconds: 2 s and 500,000 ns give
// 2,000,500. The value only means something as a difference between two reads on the same thread;
// time the thread spends waiting or preempted does not count.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Every category: generators, computer, drive, shields, armor, weapons, facilities, stealth,
// sensor, cloak, pods.
const char* const Parts[] = {"FuGe", "OpCo", "ElDr", "LaSc", "CeAr", "DlBe", "PaRo", "EnIn", "FiGe", "CeAr",
                             "LaSc", "Lab",  "NaFa", "SMFa", "InSt", "ElDe", "ElCl", "AsPo", "DlBe", "LaSc"};

// Both benchmarks get their player here. The static flag keeps the teaching and the war to one
// time per process, so the second benchmark finds player 2 as the first left it. Null comes back
// when the galaxy cannot be built, and callers test for it.
Player* KnowingPlayer() {
    if (!benchfixture::BuildStarshipGalaxy()) return nullptr;
    Player* const player = GetPlayer(2);
    static bool taught = false;
    if (player && player->research && !taught) {
        taught = true;
        for (int32_t t = 0; t < GetTechnologyCount(); ++t)
            if (const Technology* const tech = TechnologyByIndex(t); tech && tech->age <= 1)
                DiscoverTechnology(player->research.get(), tech->code, 0, 1, 2);
        // The war is entered only in player 2's own relations. The Cruiser benchmark later refuses
        // to run if this leaves the hostile count at zero.
        SetRelation(player->relations.get(), 3, RelationAtWar);
        SetHostility(player->relations.get(), 3, 1);
    }
    return player;
}

// Sorts the caller's samples in place, so their time order is lost. The median is the element at
// size / 2, the upper of the two middle ones for an even count; with no samples both counters are
// 0.
void Report(benchmark::State& state, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["worst_us"] = times.empty() ? 0 : times.back();
}

void BM_RateComponentForDesignFullCruiser(benchmark::State& state) {
    Player* const player = KnowingPlayer();
    // A missing player, world or ship falls through as null to the single test below.
    World* const home = player && PlayerWorldCount(player) ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
    Starship* const ship = home ? BuildStarshipOfHull(home, 5, 1) : nullptr;
    if (!ship) return state.SkipWithError("no Cruiser");
    ComponentSet* const set = ship->componentSet.get();
    while (set->installed > 0) RemoveComponent(set, 0, 0);
    // Goes through the 20 parts up to three times and stops once no place is free. An add that
    // fails leaves its place open, so the bound on k is what ends the loop then; the next loop
    // tries to fill the leftover places with one repeated part.
    for (int32_t k = 0; GetFreeSpace(set) > 0 && k < 60; ++k) AddComponentByCode(set, Parts[k % 20], 0, 0, 0);
    for (int32_t k = 0; GetFreeSpace(set) > 0 && k < 20; ++k) AddComponentByCode(set, "LaSc", 0, 0, 0);
    if (GetFreeSpace(set) != 0 || GetHostileCount(player->relations.get()) == 0)
        return state.SkipWithError("the Cruiser is not full");
    const char* const codes[] = {"RoDr", "FiGe", "ElCo", "DlBe"};
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    size_t next = 0;
    for (auto _ : state) {
        // Fresh outputs for each rating. The codes take turns, so the 20,000 iterations rate each
        // of the four 5,000 times.
        int32_t index = NoComponent, size = 0;
        const double start = ThreadMicros();
        const int32_t score = RateComponentForDesign(set, codes[next++ % 4], &index, &size, nullptr, 0, 0);
        times.push_back(ThreadMicros() - start);
        benchmark::DoNotOptimize(score);
    }
    state.counters["places"] = set->places;
    Report(state, times);
}
BENCHMARK(BM_RateComponentForDesignFullCruiser)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_PickPirateComponentThousand(benchmark::State& state) {
    Player* const player = KnowingPlayer();
    ResearchState* const research = player ? player->research.get() : nullptr;
    if (!research) return state.SkipWithError("boot failed");
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const double start = ThreadMicros();
        // One sample covers the whole thousand draws: a median of 250 us means 0.25 us a draw.
        for (int32_t i = 0; i < 1000; ++i) benchmark::DoNotOptimize(PickPirateComponent(research));
        times.push_back(ThreadMicros() - start);
    }
    Report(state, times);
}
BENCHMARK(BM_PickPirateComponentThousand)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
