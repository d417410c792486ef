// One Draw of the Diplomacy screen on the shared starship galaxy (8 civilizations, 10 worlds
// each), the human having met all seven opponents and keeping spies on the one shown, so that the
// selector, both players' blocks, the espionage panel with its eight missions and the sabotage
// world list are all drawn. The screen redraws every frame while shown. Median and worst of the
// repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "galaxy/world.h"
#include "players/diplomacy_state.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "shell/game.h"
#include "starship_fixture.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

Page* Prepare() {
    if (!benchfixture::BuildStarshipGalaxyWithWorlds()) return nullptr;
    Player* const human = GetPlayer(HumanPlayerId);
    int32_t shown = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        if (!other || id == HumanPlayerId) continue;
        FirstEncounter(human->relations.get(), id, 0, nullptr);
        FirstEncounter(other->relations.get(), HumanPlayerId, 0, nullptr);
        for (int32_t i = 0; i < PlayerWorldCount(other); ++i)
            WorldDiscoveredBy(PlayerWorldObjectAt(other, i), HumanPlayerId);
        if (!shown) shown = id;
    }
    human->spyLevel = 8;
    while (SpiesOn(human->relations.get(), shown) < 5) AddSpy(human->relations.get(), shown);
    SelectedOpponentId = shown;
    MakeScreenViewCurrent();
    ShowPage(DiplomacyPageId, -1);
    Page* const page = GetPage(DiplomacyPageId);
    if (page) page->Open();
    return page;
}

void BM_DiplomacyScreenDraw8Civilizations(benchmark::State& state) {
    Page* const page = Prepare();
    if (!page || !DiplomacyRefs.firstWorldRow) return state.SkipWithError("no diplomacy screen with its panel");
    for (auto _ : state) {
        page->lastDrawnFrame = GetFrameCount() - 1;
        benchmark::DoNotOptimize(page->Draw());
    }
    state.counters["met"] = static_cast<double>(GetRacesMet(GetPlayer(HumanPlayerId)->relations.get()));
}
BENCHMARK(BM_DiplomacyScreenDraw8Civilizations)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
