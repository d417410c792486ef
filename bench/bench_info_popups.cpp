// The console's information popups on the shared starship galaxy (150 stars, 8 civilizations of
// 40 starships and 10 worlds each), with every star system known to and explored by the human:
// the best planets list, the advisors' list, and the comparison graph of 8 players x 101 samples.
// Each is timed over repetitions, with the median and the worst repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/clip_view.h"
#include "engine/random.h"
#include "galaxy/star_systems.h"
#include "players/player_save.h"
#include "players/players.h"
#include "screens/popups/advisors_popup.h"
#include "screens/popups/best_planets_popup.h"
#include "screens/popups/graphs_popup.h"
#include "shell/game.h"
#include "starship_fixture.h"

namespace {

// Google Benchmark calls a benchmark function several times, for each repetition and while it
// settles the iteration count, so this runs often. The static flag keeps the exploring to the
// first successful call. A failed build returns before the flag is set, so a later call can still
// do it.
bool Prepare() {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return false;
    static bool explored = false;
    if (!explored) {
        explored = true;
        Player* const human = GetPlayer(HumanPlayerId);
        for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
            StarSystem* const system = GetStarSystem(s);
            MarkStarRevealed(system);
            StarSystemDiscover(system, human->id);
            StarSystemExploredBy(system, human->id, 1);
        }
    }
    return true;
}

// Takes one time per repetition, each already averaged over its iterations, so a single slow call
// is diluted. The vector must not be empty, as the end iterator would be dereferenced.
double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BM_GenerateColonizeList(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    for (auto _ : state) GenerateColonizeList();
    // Read after the timed loop, so it shows the list as the last call left it and costs no
    // measured time.
    state.counters["listed"] = PtrListCount(&ColonizePlanets);
}
BENCHMARK(BM_GenerateColonizeList)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->ReportAggregatesOnly(true);

void BM_BuildAdviceList(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    for (auto _ : state) BuildAdviceList();
    state.counters["advices"] = AdviceCount();
}
BENCHMARK(BM_BuildAdviceList)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->ReportAggregatesOnly(true);

// All the setup comes before the loop, so only the drawing is timed.
void BM_ComparisonGraph8Players101Samples(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    for (int32_t p = 0; p < GraphLinePlayers; ++p) {
        GraphPlayerShown[p] = 1;
        GraphRange[0][p][0] = 0;
        GraphRange[0][p][1] = 0;
        for (int32_t j = 0; j < GraphSamples; ++j) {
            const int32_t value = Random(30000) * 100;
            GraphHistory[0][p][j] = value;
            // The upper bound follows the largest sample while the lower stays 0: samples of
            // 50000, 20000 and 90000 move it to 50000, 50000, then 90000.
            GraphRange[0][p][1] = std::max(GraphRange[0][p][1], value);
        }
    }
    GraphFirstSample = 0;
    GraphSampleCount = GraphSamples;
    // Must match the first index filled above in GraphHistory and GraphRange.
    SelectedGraph = 0;
    SetComputerSkill(0);
    MakeScreenViewCurrent();
    for (auto _ : state) DrawComparisonGraph(Rect{4, 132, 513, 491});
}
BENCHMARK(BM_ComparisonGraph8Players101Samples)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
