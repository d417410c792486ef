// One frame of the glide between date units: NavigatorSteer for 400 starships of a busy galaxy
// (the 320 of the shared fixture and 80 more built at the home worlds), each bound 100 units
// away and turning, after the date unit's start has prepared their per-frame steps.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_game.h"
#include "command/navigation/navigator.h"
#include "starship_fixture.h"

namespace {

constexpr size_t SteeredUnits = 400;

std::vector<Starship*> SteeredShips() {
    std::vector<Starship*> ships;
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxy();
    if (!galaxy) return ships;
    ships = galaxy->ships;
    for (int32_t id = 1; ships.size() < SteeredUnits && id <= benchfixture::Civilizations; ++id) {
        Player* const player = GetPlayer(id);
        World* const home = player && PlayerWorldCount(player) ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
        for (int32_t n = 0; home && n < 10 && ships.size() < SteeredUnits; ++n)
            if (Starship* const ship = BuildStarshipOfHull(home, n % HullClassCount, 1)) ships.push_back(ship);
    }
    return ships;
}

void BM_NavigatorSteer400Units(benchmark::State& state) {
    const std::vector<Starship*> ships = SteeredShips();
    if (ships.size() < SteeredUnits) return state.SkipWithError("galaxy too small");
    for (Starship* ship : ships) {
        Navigator* const nav = ship->navigator.get();
        ship->GetPosition(&nav->nextX, &nav->nextY);
        nav->nextX += 100;
        nav->nextY -= 40;
        nav->desiredHeading = WrapAngleUnits(nav->heading + DegreesToAngle(15));
        NavigatorSteer(nav, 0, 0);
    }
    int32_t k = 1;
    for (auto _ : state) {
        for (Starship* ship : ships) NavigatorSteer(ship->navigator.get(), k, 0);
        k = k % 19 + 1;
    }
    state.counters["units"] = static_cast<double>(ships.size());
}
BENCHMARK(BM_NavigatorSteer400Units)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
