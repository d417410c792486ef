// One date unit of the commanders' combat turn: 40 ships of two computer players at war in
// contact in one star system, each with five or six weapons, a deflector and armor: every ship's
// combat navigation step, its close-threat count, its strict choice of weapon and target, its
// energy tactics, damage-control order and cloak check. Attacks are left out. Between date units, untimed, the ships' components update,
// so the charges the tactics work with move on. Reported beside the mean: the median and the
// worst date unit in thread CPU time (the machine is shared: wall-clock outliers are other
// programs), and the allocations per date unit once warm (counted by the operator new of
// allocation_count.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_count.h"
#include "battle_fixture.h"
#include "bench_game.h"
#include "command/close_threat.h"
#include "command/energy_tactics.h"
#include "command/fire_target.h"
#include "command/navigation/navigator_combat.h"
#include "shell/prompts.h"
#include "starship_fixture.h"

namespace {

constexpr int32_t FleetSize = 20;

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
constexpr int32_t WarmUpUnits = 5;

void CombatTurn(const std::vector<Starship*>& ships) {
    for (Starship* ship : ships) {
        if (ship->lifeState != LifeNormal) continue;
        NavigatorCombatStep(ship->navigator.get());
        AssessCloseThreat(ship);
        int32_t fullPower = 0, weapon = 99;
        ChooseAttack(ship, &fullPower, &weapon);
        CommanderTactics(ship);
        DamageControlOrder(ship);
        AutoCloak(ship);
    }
}

void BM_CombatTurn40Ships(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxy()) return state.SkipWithError("boot failed");
    ResearchSuspended = 1;
    battle::Battle fight;
    if (!battle::ChooseBattle(&fight)) return state.SkipWithError("no two computer players");
    if (!battle::StageBattle(fight, FleetSize)) return state.SkipWithError("no fleets");
    const std::vector<Starship*> ships = battle::ShipsIn(fight.star);
    // The battle step fills every ship's contacts.
    for (Starship* ship : ships) ship->Tick();
    for (Starship* ship : ships) ship->PeriodicUpdate();
    for (int32_t unit = 0; unit < WarmUpUnits; ++unit) {
        CombatTurn(ships);
        for (Starship* ship : ships) ship->Tick();
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = Allocations;
        const double start = ThreadMicros();
        CombatTurn(ships);
        const double end = ThreadMicros();
        allocations += Allocations - before;
        state.PauseTiming();
        if (micros.size() < micros.capacity())
            micros.push_back(end - start);
        for (Starship* ship : ships) ship->Tick();
        state.ResumeTiming();
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["allocs_per_unit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    int32_t inContact = 0;
    for (const Starship* ship : ships) inContact += ship->contacts.count > 0;
    state.counters["ships_in_contact"] = inContact;
}
BENCHMARK(BM_CombatTurn40Ships)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
