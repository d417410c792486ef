// One date unit of the starships of a busy galaxy (150 stars, 8 civilizations, 40 ships each):
// every ship's tick, then every ship's periodic update, as the game update runs them.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "engine/app.h"
#include "starship_fixture.h"

namespace {

void BM_StarshipDateUnit320Ships(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxy();
    if (!galaxy) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        for (Starship* ship : galaxy->ships) ship->Tick();
        for (Starship* ship : galaxy->ships) ship->PeriodicUpdate();
        GameTime += FramesPerSecond;
    }
    state.counters["ships"] = static_cast<double>(galaxy->ships.size());
}
BENCHMARK(BM_StarshipDateUnit320Ships)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
