// The Dealer and the war planner in the shared starship galaxy (150 stars, 8 civilizations of 40
// starships and 10 worlds each), every star a site: the Dealer's monthly walk of the sites, and
// one computer player's yearly war choice with its attack planning against 7 opponents.
#include <benchmark/benchmark.h>

#include "command/commander.h"
#include "command/missions.h"
#include "engine/random.h"
#include "galaxy/world_economy.h"
#include "players/dealer.h"
#include "players/pirate_raids.h"
#include "players/relations.h"
#include "players/war_planning.h"
#include "starship_fixture.h"

namespace {

constexpr int32_t Planner = 2;

// Every star without a site becomes a resource site of the civilizations in turn; the worlds
// know each other, and every civilization has money.
bool Prepare() {
    static bool done = false;
    if (done) return true;
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return false;
    int32_t next = 1;
    for (int32_t star = 0; star + 1 < GetStarCount(); ++star) {
        if (GetPirateRaid(star) || StarSystemOwner(GetStarSystem(star)) != 0 || !GetStarObject(star)) continue;
        Player* const owner = GetPlayer(next);
        next = next % benchfixture::Civilizations + 1;
        if (owner && PlayerWorldCount(owner))
            WorldAddStarSystem(static_cast<World*>(PlayerWorldAt(owner, 0)), star, nullptr);
    }
    for (int32_t id = 1; id <= benchfixture::Civilizations; ++id) {
        Player* const p = GetPlayer(id);
        if (!p) continue;
        p->cash = 5000;
        for (int32_t i = 0; i < PlayerWorldCount(p); ++i)
            for (int32_t seer = 1; seer <= benchfixture::Civilizations; ++seer)
                static_cast<World*>(PlayerWorldAt(p, i))->discoveredMask |= static_cast<uint16_t>(1u << seer);
        if (id != Planner && GetPlayer(Planner)) SetHostility(GetPlayer(Planner)->relations.get(), id, 1);
    }
    done = true;
    return true;
}

void BM_DealerMonth(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    Player* const dealer = GetPlayer(0);
    for (auto _ : state) {
        state.PauseTiming();
        dealer->updateMark = 0;
        state.ResumeTiming();
        DealerPeriodicUpdate(dealer);
    }
    state.counters["sites"] = PirateRaidCount();
}
BENCHMARK(BM_DealerMonth)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_WarChoiceAndPlanning(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    Player* const p = GetPlayer(Planner);
    // A player eager for war: play style 2 and a spare year of draws that reach the planning.
    p->playStyle = 2;
    uint32_t seed = 1;
    int32_t planned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p->warTargetSystem = 0;
        for (int32_t i = 0; i < PlayerStarshipCount(p); ++i)
            if (Commander* const c = PlayerStarshipAt(p, i)->commander.get()) {
                c->pendingMission = MissionNone;
                c->pendingFlag = 0;
            }
        SetRandomSeed(seed++);
        state.ResumeTiming();
        AiChooseWarTarget(p);
        planned += p->warTargetSystem != 0;
    }
    state.counters["ships"] = PlayerStarshipCount(p);
    state.counters["planned"] = planned;
}
BENCHMARK(BM_WarChoiceAndPlanning)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
    return 0;
}
