// The relations services in the shared busy galaxy (150 stars, 8 civilizations of 40 starships and
// 10 worlds, every race met): all 8 players' tradable lists rebuilt after a change of the galaxy,
// and a computer defender noting a new attack and planning the defence over its 40 starships.
// With `--write-seeds=<folder>` it writes a save of a game with attack notes, spies and tradable
// lists there, a seed of the saved-game fuzz target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/destination.h"
#include "command/missions.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "command/commander.h"
#include "players/attack_detection.h"
#include "players/mission_registration.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "shell/new_game.h"
#include "shell/saved_game.h"
#include "bench_game.h"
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

// Each world takes over the income of up to two free star systems within 4 parsecs, as freighter
// routes would: the system lists then have something to list.
void ControlNearbySystems() {
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t i = 0; i < PlayerWorldCount(GetPlayer(id)); ++i) {
            auto* const world = static_cast<World*>(PlayerWorldAt(GetPlayer(id), i));
            for (int32_t s = 0; s + 1 < GetStarCount() && WorldControlledSystemCount(world) < 2; ++s) {
                const StarSystem* const system = GetStarSystem(s);
                if (system->hasWorld || StarSystemOwner(system) != 0 || StarDistance(s, world->GetStarIndex()) > 4) continue;
                WorldAddStarSystem(world, s, nullptr);
            }
        }
}

void BM_RefreshTradeListsAfterGalaxyChange(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    MeetEveryone();
    ControlNearbySystems();
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Player* const p = GetPlayer(id)) RefreshTradeLists(p->relations.get());
    int32_t controlled = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t i = 0; i < PlayerWorldCount(GetPlayer(id)); ++i)
            controlled += WorldControlledSystemCount(static_cast<World*>(PlayerWorldAt(GetPlayer(id), i)));
    state.counters["controlled"] = controlled;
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
    int64_t sent = 0;
    for (auto _ : state) {
        DetectAttack(defender, attacker->id, MissionRaid, star, 0, 0, 0);
        state.PauseTiming();
        // The next report is a new attack again: the note goes, the patrols it sent are called back.
        int32_t index = -1;
        FindAttackNote(defender, star, &index);
        RemoveAttackNoteEntry(defender, index, -1, -1);
        for (int32_t i = 0; i < PlayerStarshipCount(defender); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(defender, i);
            Commander* const c = ship ? ship->commander.get() : nullptr;
            if (c && (c->pendingMission == MissionPatrol || c->mission == MissionPatrol)) {
                ++sent;
                c->SetMission(ship, MissionNone, 0);
            }
        }
        state.ResumeTiming();
    }
    state.counters["patrols"] = static_cast<double>(sent) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DetectAttackWithDefence)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

// A four-civilization game in which the races have met, spy on each other, hold tradable lists
// and have noted raids and attacks of two kinds on the same system.
bool WriteSeeds(const std::string& folder) {
    if (!bench::Boot()) return false;
    bench::StartGame(0, 4, 5353);
    MeetEveryone();
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const p = GetPlayer(id);
        for (int32_t opp = 1; p && opp < GetPlayerIdLimit(); ++opp)
            if (opp != id) p->relations->spies[static_cast<size_t>(opp)] = static_cast<uint8_t>(opp + 1);
        if (p) RefreshTradeLists(p->relations.get());
    }
    Player* const defender = GetPlayer(2);
    for (const int32_t id : {3, 4}) {
        Player* const attacker = GetPlayer(id);
        if (!defender || !attacker || PlayerWorldCount(defender) == 0 || PlayerStarshipCount(attacker) == 0) return false;
        const int32_t star = PlayerWorldAt(defender, 0)->GetStarIndex();
        Destination target;
        target.star = star;
        PlayerAddMissionTarget(attacker, PlayerStarshipAt(attacker, 0), MissionRaid, target, 0);
        DetectAttack(defender, id, MissionRaid, star, 0, 0, 1);
        DetectAttack(defender, id, MissionAttack, star, 0, 0, 1);
    }
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    WriteSavedGame(io);
    FILE* const file = std::fopen((folder + "/relations_4.sav").c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return false;
    FieldReader in(bytes);
    SaveHeader header;
    if (ReadSaveHeader(in, &header)) return false;
    LoadingGame = 1;
    const bool loaded = RebuildFromSave(header, in);
    LoadingGame = 0;
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* SeedsFlag = "--write-seeds=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], SeedsFlag, std::strlen(SeedsFlag)) == 0) {
            const bool written = WriteSeeds(argv[i] + std::strlen(SeedsFlag));
            ResetForNewGame();
            DeleteAllPlayers();
            Shutdown();
            return written ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
    return 0;
}
