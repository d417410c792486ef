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

struct Battle {
    int32_t a = 0, b = 0, star = 0;
};

// The first two civilizations' fleets in the system next to the first one's home; false when the
// game has no two computer players with home worlds.
bool StageBattle(Battle* fight) {
    for (Starship* ship : battle::ShipsIn(fight->star)) AddToDeleteList(ship);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    return battle::ArmFleet(fight->a, FleetSize, fight->star, 1000) &&
           battle::ArmFleet(fight->b, FleetSize, fight->star, 1050);
}

void BM_BattleDateUnit40Ships(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxy()) return state.SkipWithError("boot failed");
    ResearchSuspended = 1;
    Battle fight;
    for (int32_t id = 1; id < GetPlayerIdLimit() && fight.b == 0; ++id) {
        const Player* const player = GetPlayer(id);
        if (!player || player->human || !PlayerWorldCount(player)) continue;
        (fight.a == 0 ? fight.a : fight.b) = id;
    }
    if (fight.b == 0) return state.SkipWithError("no two computer players");
    fight.star = (PlayerWorldAt(GetPlayer(fight.a), 0)->GetStarIndex() + 1) % GetStarCount();
    battle::DeclareWar(fight.a, fight.b);
    if (!StageBattle(&fight)) return state.SkipWithError("no fleets");
    int64_t shots = 0, restaged = 0;
    for (auto _ : state) {
        shots += battle::Round(fight.star);
        if (battle::Fighting(fight.a, fight.star) < FleetSize - 2 ||
            battle::Fighting(fight.b, fight.star) < FleetSize - 2) {
            state.PauseTiming();
            if (!StageBattle(&fight)) return state.SkipWithError("no fleets");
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
