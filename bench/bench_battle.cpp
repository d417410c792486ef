// One date unit of a battle: 40 ships of two computer players at war in contact in one star
// system, each with five or six beams, bolts, waves and guns, a deflector and armor: the ships'
// ticks and periodic updates (contacts), retargeting, every ready weapon firing, all attacks
// resolved at once, then the targeting of the date unit's frames. The fleets are rebuilt,
// untimed, when either side has lost two ships.
#include <benchmark/benchmark.h>

#include "battle_fixture.h"
#include "bench_game.h"
#include "engine/app.h"
#include "galaxy/object_list.h"
#include "shell/prompts.h"
#include "starship_fixture.h"

namespace {

constexpr int32_t FleetSize = 20;

void BM_BattleDateUnit40Ships(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxy()) return state.SkipWithError("boot failed");
    ResearchSuspended = 1;
    battle::Battle fight;
    if (!battle::ChooseBattle(&fight)) return state.SkipWithError("no two computer players");
    if (!battle::StageBattle(fight, FleetSize)) return state.SkipWithError("no fleets");
    int64_t shots = 0, restaged = 0;
    for (auto _ : state) {
        shots += battle::Round(fight.star);
        if (battle::Fighting(fight.a, fight.star) < FleetSize - 2 ||
            battle::Fighting(fight.b, fight.star) < FleetSize - 2) {
            state.PauseTiming();
            if (!battle::StageBattle(fight, FleetSize)) return state.SkipWithError("no fleets");
            ++restaged;
            state.ResumeTiming();
        }
    }
    state.counters["shots_per_unit"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
    state.counters["restaged"] = static_cast<double>(restaged);
}
BENCHMARK(BM_BattleDateUnit40Ships)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
