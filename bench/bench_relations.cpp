// The relations services in the shared busy galaxy (150 stars, 8 civilizations of 40 starships and
// 10 worlds, every race met): all 8 players' tradable lists rebuilt after a change of the galaxy,
// and a computer defender noting a new attack and planning the defence over its 40 starships.
#include <benchmark/benchmark.h>

#include "command/destination.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/attack_detection.h"
#include "players/mission_registration.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "shell/new_game.h"
#include "starship_fixture.h"

namespace {

// Every civilization has met every other one, as after a few years of play.
void MeetEveryone() {
    for (int32_t a = 1; a < GetPlayerIdLimit(); ++a)
        for (int32_t b = 1; b < GetPlayerIdLimit(); ++b) {
            Player* const p = GetPlayer(a);
            if (a != b && p && GetPlayer(b) && GetRelation(p->relations.get(), b, 0) == RelationUnknown)
                SetRelation(p->relations.get(), b, RelationRival);
        }
}

void BM_RefreshTradeListsAfterGalaxyChange(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    MeetEveryone();
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Player* const p = GetPlayer(id)) RefreshTradeLists(p->relations.get());
    for (auto _ : state) {
        ++GalaxyChangeCount;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (Player* const p = GetPlayer(id)) RefreshTradeLists(p->relations.get());
    }
}
BENCHMARK(BM_RefreshTradeListsAfterGalaxyChange)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

void BM_DetectAttackWithDefence(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    MeetEveryone();
    Player* const defender = GetPlayer(3);
    Player* const attacker = GetPlayer(4);
    if (!defender || !attacker || PlayerWorldCount(defender) == 0) return state.SkipWithError("no players");
    const int32_t star = PlayerWorldAt(defender, 0)->GetStarIndex();
    Destination target;
    target.star = star;
    PlayerAddMissionTarget(attacker, PlayerStarshipAt(attacker, 0), MissionRaid, target, 0);
    state.counters["ships"] = PlayerStarshipCount(defender);
    for (auto _ : state) {
        DetectAttack(defender, attacker->id, MissionRaid, star, 0, 0, 0);
        state.PauseTiming();
        // The next report is a new attack again: the note goes, the ships keep their missions.
        int32_t index = -1;
        FindAttackNote(defender, star, &index);
        RemoveAttackNoteEntry(defender, index, -1, -1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DetectAttackWithDefence)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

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
