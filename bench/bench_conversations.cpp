// A whole conversation between two computer civilizations, as the hail phase runs it between two
// date units: one world hails the other with a proposal it came to make, and the talk is held to
// its end in one ProcessHails, through the game's own dialogue. Each call is timed on its own;
// the counters give the median and the worst call and the share of accepted proposals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_game.h"
#include "galaxy/space_object.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/relations.h"

namespace {

struct Talkers {
    Player* a = nullptr;
    Player* b = nullptr;
    SpaceObject* hailer = nullptr;
    SpaceObject* hailed = nullptr;
};

// A galaxy of three civilizations whose two computer players have met.
bool Prepare(Talkers* t) {
    if (!bench::Boot()) return false;
    bench::StartGame(0, 3, 5120);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const p = GetPlayer(id);
        if (!p || p->human || PlayerWorldCount(p) == 0) continue;
        (t->a ? t->b : t->a) = p;
        if (t->b) break;
    }
    if (!t->a || !t->b) return false;
    t->hailer = PlayerWorldAt(t->a, 0);
    t->hailed = PlayerWorldAt(t->b, 0);
    EncounterUnit(t->a->relations.get(), t->hailed, t->hailer);
    EncounterUnit(t->b->relations.get(), t->hailer, t->hailed);
    return FindConversation(t->hailer, t->hailed) >= 0;
}

// The two as they were before the talk: rivals, no cool-down running, no word pending.
void Reset(const Talkers& t, int32_t statement) {
    for (auto [self, other] : {std::pair{t.a, t.b}, std::pair{t.b, t.a}}) {
        Relations* const r = self->relations.get();
        SetRelation(r, other->id, RelationRival);
        r->cooldowns[static_cast<size_t>(other->id)].fill(0);
    }
    SetPendingStatement(t.a->relations.get(), t.b->id, statement);
}

void BM_ComputersConversation(benchmark::State& state) {
    Talkers t;
    if (!Prepare(&t)) return state.SkipWithError("no conversation between two computer players");
    const int32_t proposal = FindStatement("NonAggressionPact");
    HailState* const hail = t.hailer->hailState.get();
    std::vector<double> took;
    int32_t accepted = 0;
    for (auto _ : state) {
        Reset(t, proposal);
        RequestHail(hail, t.hailer, t.hailed);
        const auto start = std::chrono::steady_clock::now();
        ProcessHails(hail, t.hailer);
        took.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        // An accepted proposal is no longer waiting to be said.
        accepted += PendingStatementFor(t.a->relations.get(), t.b->id) != proposal;
        if (!IsConversationIdle()) return state.SkipWithError("the talk did not end in one hail phase");
    }
    std::sort(took.begin(), took.end());
    state.counters["median_us"] = took[took.size() / 2];
    state.counters["worst_us"] = took.back();
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(took.size());
}
BENCHMARK(BM_ComputersConversation)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
