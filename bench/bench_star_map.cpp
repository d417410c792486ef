// One Star Map frame over the busy galaxy (150 stars, 8 civilizations, 40 starships each), the
// whole of it known to the human, with every player's freighter routes and every star's name, the ship dots in their lit phase and
// the pointer on a star; and the system overlay of the focus unit's system on its own. Targets:
// under 2 ms for the map, under 0.2 ms for the overlay, on one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "screens/bridge_blocks.h"
#include "screens/star_map_drawing.h"
#include "screens/star_map_page.h"
#include "screens/system_overlay.h"
#include "starship_fixture.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

bool OpenStarMap() {
    static bool opened = false, ok = false;
    if (opened) return ok;
    opened = true;
    if (!benchfixture::BuildStarshipGalaxy()) return false;
    TimeStopped = 1;
    // The whole galaxy known, so that every star, name and ship dot is drawn.
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        MarkStarRevealed(GetStarSystem(i));
        StarSystemDiscover(GetStarSystem(i), HumanPlayerId);
    }
    FreighterRouteMode = 2;
    StarNamesMode = 1;
    ShowPage(StarMapPageId, -1);
    for (int i = 0; i < 3; ++i) StepToNextTick();
    ok = IsPageShown(StarMapPageId) && StarMapPagePtr && GetFocusUnit();
    return ok;
}

void StarMapFrame(benchmark::State& state) {
    if (!OpenStarMap()) {
        state.SkipWithError("the Star Map did not open");
        return;
    }
    StarMapPage* const page = StarMapPagePtr;
    const Star* const star = GetStarObject(GetFocusUnit()->GetStarIndex());
    MouseX = static_cast<int16_t>(star->screenX);
    MouseY = static_cast<int16_t>(star->screenY);
    StarMapEvent(page, 1);
    using Clock = std::chrono::steady_clock;
    int64_t drawn = 0;
    for (auto _ : state) {
        // Frames 6-9 of ten: the dots are drawn.
        FrameCount = FrameCount - FrameCount % 10 + 16;
        const auto t0 = Clock::now();
        CurrentClipView = &StarMapView;
        drawn += DrawStarMap(page);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["ships"] = static_cast<double>(benchfixture::BuildStarshipGalaxy()->ships.size());
    state.counters["stars"] = GetStarTableCount();
}
BENCHMARK(StarMapFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void SystemOverlayFrame(benchmark::State& state) {
    if (!OpenStarMap()) {
        state.SkipWithError("the Star Map did not open");
        return;
    }
    Page* const overlay = GetPage(OverlayPageId);
    for (auto _ : state) {
        overlay->Draw();
        DrawOverlayFacts();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SystemOverlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
