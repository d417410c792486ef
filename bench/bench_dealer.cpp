// The Dealer and the war planner in the shared starship galaxy (150 stars, 8 civilizations of 40
// starships and 10 worlds each), every star a site: the Dealer's monthly walk of the sites, and
// one computer player's yearly war choice with its attack planning against 7 opponents at war
// with it, whose fleets are worn down to 5 ships each so that the war is worth making (median and
// worst of the calls in thread CPU time, and of those that kept a target).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "command/commander.h"
#include "command/missions.h"
#include "engine/random.h"
#include "galaxy/star_systems.h"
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
        Player* const planner = GetPlayer(Planner);
        if (id == Planner || !planner) continue;
        SetRelation(planner->relations.get(), id, RelationAtWar);
        SetRelation(p->relations.get(), Planner, RelationAtWar);
        SetHostility(planner->relations.get(), id, 1);
        for (int32_t i = 0; i < PlayerWorldCount(p); ++i)
            StarSystemDiscover(GetStarSystem(PlayerWorldAt(p, i)->GetStarIndex()), Planner);
        for (int32_t i = 5; i < PlayerStarshipCount(p); ++i) PlayerStarshipAt(p, i)->lifeState = LifeLimbo;
    }
    done = true;
    return true;
}

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void Figures(benchmark::State& state, std::vector<double>& micros, const char* prefix) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters[std::string(prefix) + "median_us"] = micros[micros.size() / 2];
    state.counters[std::string(prefix) + "worst_us"] = micros.back();
}

// Pirates and freighters at the sites.
int32_t Placed() {
    int32_t n = PirateFreighterCount;
    for (int32_t i = 0; i < PirateRaidCount(); ++i) n += PirateRaidAt(i)->pirate.Get() != nullptr;
    return n;
}

// Months that place new pirates or freighters, fitting and launching their ships, are reported
// apart.
void BM_DealerMonth(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    Player* const dealer = GetPlayer(0);
    int32_t placed = Placed();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::vector<double> placingMonths;
    // Warm: the first walks touch every site.
    for (int i = 0; i < 20; ++i) {
        dealer->updateMark = 0;
        DealerPeriodicUpdate(dealer);
    }
    for (auto _ : state) {
        state.PauseTiming();
        dealer->updateMark = 0;
        state.ResumeTiming();
        const double start = ThreadMicros();
        DealerPeriodicUpdate(dealer);
        const double took = ThreadMicros() - start;
        state.PauseTiming();
        const int32_t now = Placed();
        if (now != placed) placingMonths.push_back(took);
        else if (micros.size() < micros.capacity()) micros.push_back(took);
        placed = now;
        state.ResumeTiming();
    }
    state.counters["sites"] = PirateRaidCount();
    state.counters["placing_months"] = static_cast<double>(placingMonths.size());
    Figures(state, micros, "");
    Figures(state, placingMonths, "placing_");
}
BENCHMARK(BM_DealerMonth)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_WarChoiceAndPlanning(benchmark::State& state) {
    if (!Prepare()) return state.SkipWithError("boot failed");
    Player* const p = GetPlayer(Planner);
    // A player eager for war: play style 2.
    p->playStyle = 2;
    uint32_t seed = 1;
    std::vector<double> all, kept;
    all.reserve(1 << 16);
    kept.reserve(1 << 16);
    auto fresh = [p](uint32_t s) {
        p->warTargetSystem = 0;
        for (int32_t i = 0; i < PlayerStarshipCount(p); ++i)
            if (Commander* const c = PlayerStarshipAt(p, i)->commander.get()) {
                c->pendingMission = MissionNone;
                c->pendingFlag = 0;
            }
        SetRandomSeed(s);
    };
    // Warm: the planner's working lists grow to their size on the first plans.
    for (uint32_t s = 100000; s < 100020; ++s) {
        fresh(s);
        AiChooseWarTarget(p);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fresh(seed++);
        state.ResumeTiming();
        const double start = ThreadMicros();
        AiChooseWarTarget(p);
        const double took = ThreadMicros() - start;
        state.PauseTiming();
        if (all.size() < all.capacity()) all.push_back(took);
        if (p->warTargetSystem != 0 && kept.size() < kept.capacity()) kept.push_back(took);
        state.ResumeTiming();
    }
    state.counters["ships"] = PlayerStarshipCount(p);
    state.counters["kept"] = static_cast<double>(kept.size());
    Figures(state, all, "");
    Figures(state, kept, "kept_");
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
