// The route estimate of a long journey in the busy galaxy (150 stars, 8 civilizations with 10
// worlds each): a cruise-only ship between the two farthest stars, its owner and ally with a jump
// gate on each of their worlds, and four wormhole pairs whose destinations the owner knows.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/jump_points.h"
#include "galaxy/stars.h"
#include "galaxy/starship_design.h"
#include "galaxy/wormholes.h"
#include "players/relations.h"
#include "starship_fixture.h"

namespace {

constexpr int32_t Owner = 1, Ally = 2;
constexpr int32_t WormholePairs = 4;
constexpr uint32_t WormholeTap = 0x800;

// Takes the first ship in the fixture's order that meets every condition, so the same galaxy
// yields the same ship; null when none does, which the caller must check.
Starship* CruiseOnlyShip(const benchfixture::StarshipGalaxy& galaxy) {
    for (Starship* ship : galaxy.ships)
        if (ship->owner == Owner && ship->navigator && ship->navigator->jumpDriveCount == 0 &&
            ship->navigator->cruiseDriveCount > 0 && ship->navigator->speed > 0)
            return ship;
    return nullptr;
}

// Worlds that already have a gate are skipped, so a repeated call adds no second one.
void GateEveryWorld(Player* player) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        auto* const world = static_cast<World*>(PlayerWorldAt(player, i));
        if (!world->jumpGate) CreateJumpGateAtWorld(world);
    }
}

// Starts from an empty list, so repeated calls do not pile up ends: four pairs make eight each
// time.
void KnownWormholes(int32_t stars) {
    ClearWormholes();
    // A fixed seed puts the ends at the same stars on every call, which keeps the estimates
    // comparable between repetitions.
    SetRandomSeed(77);
    for (int32_t i = 0; i < 2 * WormholePairs; ++i) {
        auto* const end = new Wormhole(Random(stars));
        // One bit per player id: for Owner 1 the mask is 2.
        end->seen |= 1u << Owner;
        end->destinationKnown |= 1u << Owner;
        PtrListAppendPtr(&WormholeList, end);
    }
}

// Tries each unordered pair once, 11175 pairs for 150 stars. A tie keeps the earlier pair, and
// with fewer than two stars the outputs stay as the caller set them.
void FarthestStars(int32_t* a, int32_t* b) {
    int32_t best = -1;
    const int32_t stars = GetStarTableCount();
    for (int32_t i = 0; i < stars; ++i)
        for (int32_t j = i + 1; j < stars; ++j)
            if (const int32_t d = StarDistance(i, j); d > best) {
                best = d;
                *a = i;
                *b = j;
            }
}

// The library may call this function several times per run, so the setup has to bear repeating;
// none of it is inside the timed loop.
void BM_EstimatePathCostFarthestStars(benchmark::State& state) {
    benchfixture::StarshipGalaxy* const galaxy = benchfixture::BuildStarshipGalaxyWithWorlds();
    if (!galaxy) return state.SkipWithError("boot failed");
    Starship* const ship = CruiseOnlyShip(*galaxy);
    Player* const owner = GetPlayer(Owner);
    Player* const ally = GetPlayer(Ally);
    if (!ship || !owner || !ally || !owner->relations || !ally->relations) return state.SkipWithError("no ship");
    // The alliance is written on both sides, since each player's relations hold their own ally id.
    owner->relations->allyId = Ally;
    ally->relations->allyId = Owner;
    GateEveryWorld(owner);
    GateEveryWorld(ally);
    KnownWormholes(GetStarTableCount());
    ship->unitFlags |= WormholeTap;
    owner->knowsWormholes = 1;
    int32_t from = 0, to = 0;
    FarthestStars(&from, &to);
    int32_t x = 0, y = 0;
    GetStarObject(from)->GetPosition(&x, &y);
    // The ship joins the start star's system before it takes that star's coordinates, so star and
    // position agree when the estimate reads them.
    ship->SpaceObjectChangeStar(from);
    ship->SetPosition(x, y);
    Destination goal;
    goal.star = to;
    GetStarObject(to)->GetPosition(&goal.x, &goal.y);
    int32_t cost = 0;
    // DoNotOptimize keeps the compiler from dropping the call; the last result is reported as a
    // counter.
    for (auto _ : state) benchmark::DoNotOptimize(cost = EstimatePathCost(ship, goal));
    state.counters["cost"] = cost;
    state.counters["parsecs"] = StarDistance(from, to);
    state.counters["gates"] = owner->jumpGateCount + ally->jumpGateCount;
    state.counters["wormholeEnds"] = WormholeCount();
}
BENCHMARK(BM_EstimatePathCostFarthestStars)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
