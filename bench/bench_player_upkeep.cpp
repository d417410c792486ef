// The players' share of a date unit in the booted game: the shared starship galaxy (150 stars, 8
// civilizations of 40 starships each) with 10 worlds per civilization, runs the rotation with the survival
// check, every player's periodic update and the turmoil step; once on ordinary date units, once
// on year boundaries (income, ranking, the yearly blocks, the graph history). With an argument
// `--write-seeds=<folder>` it writes saves of games played ten years there, the saved-game fuzz
// target's seeds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_yearly.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "starship_fixture.h"

namespace {

// The galaxy's size beside the figures: the live civilizations and their units.
void CountUnits(benchmark::State& state) {
    int32_t players = 0, ships = 0, worlds = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Player* const player = GetPlayer(id)) {
            ++players;
            ships += PlayerStarshipCount(player);
            worlds += PlayerWorldCount(player);
        }
    state.counters["players"] = players;
    state.counters["ships"] = ships;
    state.counters["worlds"] = worlds;
}

// The calendar's date step without the random events of later centuries.
void NextDateUnit() {
    CurrentDateRecord& d = CurrentDate;
    ++d.currentDate;
    if (d.currentDate >= d.nextMonthDate) d.nextMonthDate += 5;
    if (d.currentDate >= d.nextYearDate) {
        d.nextYearDate += 60;
        ++d.yearCount;
    }
}

void BM_PlayersOrdinaryDateUnit(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        state.PauseTiming();
        NextDateUnit();
        if (CurrentDate.currentDate == CurrentDate.yearlyUpdateDate) NextDateUnit();
        state.ResumeTiming();
        PlayersDateUnit();
    }
    CountUnits(state);
}
BENCHMARK(BM_PlayersOrdinaryDateUnit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_PlayersYearBoundary(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        state.PauseTiming();
        // Straight to the next year boundary, every player's yearly block due on it.
        while (CurrentDate.currentDate + 1 < CurrentDate.yearlyUpdateDate) NextDateUnit();
        NextDateUnit();
        for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
            if (Player* const player = GetPlayer(p)) player->nextYearDate = CurrentDate.currentDate;
        state.ResumeTiming();
        PlayersDateUnit();
    }
    CountUnits(state);
}
BENCHMARK(BM_PlayersYearBoundary)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Every civilization has met every other, so the relations have work toward each.
void MeetEveryone() {
    for (int32_t a = 1; a < GetPlayerIdLimit(); ++a)
        for (int32_t b = 1; b < GetPlayerIdLimit(); ++b)
            if (a != b && GetPlayer(a) && GetPlayer(b)) FirstEncounter(GetPlayer(a)->relations.get(), b);
}

// A month of the relations of all 8: cool-downs, alerts, sabotage and one opponent's drift each.
void BM_RelationsMonthOfEight(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    MeetEveryone();
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t k = 0; k < 5; ++k) NextDateUnit();
        state.ResumeTiming();
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (Player* const player = GetPlayer(id)) RelationsMonthlyUpdate(player->relations.get());
    }
    CountUnits(state);
}
BENCHMARK(BM_RelationsMonthOfEight)->Unit(benchmark::kMicrosecond)->Iterations(600);

// One computer's yearly diplomacy: the assessment, espionage, demands, Union candidate and the
// proposals toward every opponent.
void BM_OnePlayersYearlyDiplomacy(benchmark::State& state) {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return state.SkipWithError("boot failed");
    MeetEveryone();
    Relations* const relations = GetPlayer(2)->relations.get();
    for (auto _ : state) {
        DiplomacyYearlyAi(relations);
        AiDiplomacyTurn(relations, 0);
    }
    CountUnits(state);
}
BENCHMARK(BM_OnePlayersYearlyDiplomacy)->Unit(benchmark::kMicrosecond)->Iterations(400);

void EndGame() {
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Games of 2 and 8 civilizations played ten years through the whole date-unit step.
bool WriteSeeds(const std::string& folder) {
    if (!bench::Boot()) return false;
    for (int32_t civilizations : {2, 8}) {
        bench::StartGame(0, civilizations, static_cast<uint32_t>(1200 + civilizations));
        for (int32_t unit = 0; unit < 600; ++unit) {
            NextDateUnit();
            ClearEventLine();
            PromptState.state = PromptIdle;
            PromptWaiting = 0;
            PeriodStart();
        }
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        if (!WriteFile(folder + "/ten_years_" + std::to_string(civilizations) + ".sav", bytes)) return false;
        // The seed must be a file the game loads.
        FieldReader in(bytes);
        SaveHeader header;
        if (ReadSaveHeader(in, &header)) return false;
        LoadingGame = 1;
        const bool loaded = RebuildFromSave(header, in);
        LoadingGame = 0;
        if (!loaded) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* SeedsFlag = "--write-seeds=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], SeedsFlag, std::strlen(SeedsFlag)) == 0) {
            const bool written = WriteSeeds(argv[i] + std::strlen(SeedsFlag));
            EndGame();
            return written ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndGame();
    return 0;
}
