// One date unit of every commander of a busy galaxy (150 stars, 8 civilizations, 10 worlds and 40
// starships each), the computer playing all of them: each captain's mission step with its
// navigator update and the decisions it triggers, then each governor's planning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_game.h"
#include "command/commander.h"
#include "engine/app.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "starship_fixture.h"

namespace {

void BM_CommandersDateUnit(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxyWithWorlds();
    if (!galaxy) return state.SkipWithError("boot failed");
    AutoPlay = 1;
    std::vector<World*> worlds;
    for (int32_t id = 1; id <= benchfixture::Civilizations; ++id)
        for (int32_t i = 0; i < PlayerWorldCount(GetPlayer(id)); ++i)
            worlds.push_back(static_cast<World*>(PlayerWorldAt(GetPlayer(id), i)));
    double worst = 0;
    int32_t unit = 0, worstUnit = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (Starship* ship : galaxy->ships)
            if (ship->commander) ship->commander->RunMission(ship);
        for (World* world : worlds)
            if (world->commander) world->commander->PlanService(world, 0, 0, nullptr, 0);
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (took > worst) worst = took, worstUnit = unit;
        ++unit;
        // The next date unit, and a new month every fifth.
        ++CurrentDate.currentDate;
        if (CurrentDate.currentDate >= CurrentDate.nextMonthDate) CurrentDate.nextMonthDate += 5;
        GameTime += FramesPerSecond;
        FrameCount += FramesPerSecond;
    }
    AutoPlay = 0;
    state.counters["worst_us"] = worst;
    state.counters["worst_unit"] = worstUnit;
    state.counters["ships"] = static_cast<double>(galaxy->ships.size());
    state.counters["worlds"] = static_cast<double>(worlds.size());
}
BENCHMARK(BM_CommandersDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
