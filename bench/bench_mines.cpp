// The mines of a busy galaxy (150 stars, 8 civilizations, 10 worlds and 40 starships each) with 8
// mines laid at each of the 80 worlds, every civilization at war with the next and one of its
// ships at each of that one's worlds, so mines pick targets and fill blast lists. Measured: one
// date unit of every mine's periodic update; median and worst in thread CPU time, and the
// allocations once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "allocation_count.h"
#include "battle_fixture.h"
#include "bench_game.h"
#include "combat/mines.h"
#include "combat/ordnance_types.h"
#include "engine/app.h"
#include "galaxy/planets.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "starship_fixture.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t MinesPerWorld = 8;

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct MinedGalaxy {
    std::vector<Mine*> mines;
    int32_t intruders = 0;
};

MinedGalaxy* BuildMinedGalaxy() {
    static MinedGalaxy galaxy;
    static bool built = false;
    if (built) return galaxy.mines.empty() ? nullptr : &galaxy;
    built = true;
    benchfixture::StarshipGalaxy* const ships = benchfixture::BuildStarshipGalaxyWithWorlds();
    const auto* const type = dynamic_cast<const MineType*>(FindTechnologyItem("NuMn"));
    if (!ships || !type) return nullptr;
    constexpr int32_t Civs = benchfixture::Civilizations;
    for (int32_t id = 1; id <= Civs; ++id) battle::DeclareWar(id, id % Civs + 1);
    std::vector<size_t> next(Civs + 1, 0);
    for (int32_t id = 1; id <= Civs; ++id) {
        const Player* const player = GetPlayer(id);
        for (int32_t w = 0; player && w < PlayerWorldCount(player); ++w)
            for (int32_t i = 0; i < MinesPerWorld; ++i)
                if (Mine* const mine = NewMine(type, static_cast<World*>(PlayerWorldAt(player, w))->planetIndex))
                    galaxy.mines.push_back(mine);
    }
    for (int32_t id = 1; id <= Civs; ++id) {
        const Player* const player = GetPlayer(id);
        for (int32_t w = 0; player && w < PlayerWorldCount(player); ++w) {
            const auto* const world = static_cast<const World*>(PlayerWorldAt(player, w));
            const PlanetRecord* const record = GetPlanetRecord(world->planetIndex);
            // A ship of the civilization at war with this one, standing at the world.
            const int32_t enemy = (id + Civs - 2) % Civs + 1;
            Starship* ship = nullptr;
            for (; next[static_cast<size_t>(enemy)] < ships->ships.size() && !ship; ++next[static_cast<size_t>(enemy)])
                if (Starship* const s = ships->ships[next[static_cast<size_t>(enemy)]]; s->owner == enemy) ship = s;
            if (!ship || !record) continue;
            ship->SpaceObjectChangeStar(world->GetStarIndex());
            ship->SetPosition(record->x + 30, record->y + 20);
            ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
            ship->UpdateObjectBeneath();
            ++galaxy.intruders;
        }
    }
    return galaxy.mines.empty() ? nullptr : &galaxy;
}

void BM_MinePeriodicUpdateOneDateUnit(benchmark::State& state) {
    MinedGalaxy* const g = BuildMinedGalaxy();
    if (!g) return state.SkipWithError("boot failed");
    // Warm: the lists grow to what the mines see.
    for (int32_t i = 0; i < 3; ++i) {
        for (Mine* mine : g->mines) MinePeriodicUpdate(mine);
        GameTime += FramesPerSecond;
    }
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocations = 0;
    int32_t targets = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        for (Mine* mine : g->mines) MinePeriodicUpdate(mine);
        times.push_back(ThreadMicros() - start);
        allocations += Allocations - before;
        GameTime += FramesPerSecond;
    }
    for (const Mine* mine : g->mines) targets += mine->Target() ? 1 : 0;
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["worst_us"] = times.empty() ? 0 : times.back();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["mines"] = static_cast<double>(g->mines.size());
    state.counters["intruders"] = static_cast<double>(g->intruders);
    state.counters["with_target"] = static_cast<double>(targets);
}
BENCHMARK(BM_MinePeriodicUpdateOneDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
