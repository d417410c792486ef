// The solar view on the headless engine with a small galaxy: edge scrolling into neighbouring
// systems, auto-centring, the depth order, picking and hooking by clicks, and dragging the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/text_box.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/main_view_input.h"
#include "screens/main_view_page.h"
#include "screens/solar_view_nav.h"
#include "screens/status_area.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "support/galaxy_fixture.h"
#include "support/ui_harness.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t Stars = 16;

// A unit whose picture is a 20 x 20 box around its screen point.
class BoxUnit : public testgalaxy::TestUnit {
public:
    BoxUnit(int8_t owner, int32_t star, int32_t px, int32_t py, bool body = false)
        : TestUnit('s', owner, star, px, py, body ? "Planet" : "Ship"), body_(body) {
        stationary = body ? 1 : 0;
    }
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override {
        *box = {x - 10, y - 10, x + 9, y + 9};
        const ClipView* const v = CurrentClipView;
        return v && box->x1 >= v->x0 && box->x0 <= v->x1 && box->y1 >= v->y0 && box->y0 <= v->y1;
    }
    int32_t IsCelestialBody() const override { return body_ ? 1 : 0; }

private:
    bool body_;
};

BoxUnit* Place(int8_t owner, int32_t star, int32_t x, int32_t y, bool body = false) {
    auto* unit = new BoxUnit(owner, star, x, y, body);
    StarSystemAddObject(GetStarSystem(star), unit);
    return unit;
}

class SolarView : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::StartUi();
        HideTextBox();
        ArchivePath = ::testing::TempDir() + "no_such_archive.ga";
        ScreenCanvasInit(&canvas, FrameBuffer, ScreenWidth, ScreenHeight);
        TheScreenCanvas = &canvas;
        testgalaxy::BuildGalaxy(Stars);
        for (int32_t i = 0; i < Stars; ++i) GalaxyGrid[(i % 8) * GalaxyGridSize + i / 8] = static_cast<int16_t>(i);
        human = std::make_unique<testgalaxy::TestPlayer>(1, true);
        for (int32_t i = 0; i < Stars; ++i) StarSystemDiscover(GetStarSystem(i), 1);
        view = std::make_unique<MainViewPage>(4);
        view->Reset();
        AutoCenterOnFocus = 1;
        FocusTrack = FocusTrackState{};
        EdgeScrollDelay = 0;
        DragFollowsMouse = 1;
        // Star 9 is cell (1, 1): the view starts in its middle.
        SelectStarSystemView(9, 16384 + 8192, 16384 + 8192, 0);
        uitest::Move(400, 400);
        ShowPage(4, -1);
        uitest::Frames(1);
    }
    void TearDown() override {
        ClearFocusUnits();
        view.reset();
        DeleteAllPlayers();
        human.reset();
        testgalaxy::Teardown();
        ClearGalaxyGrid();
        TheScreenCanvas = nullptr;
    }
    static const int32_t* Origin() { return GetStarSystem(CurrentStarSystem)->viewOrigin; }
    // The pointer at a screen point, as the frame sets it before the main view takes an event.
    static void PointAt(int32_t x, int32_t y) {
        MouseX = static_cast<int16_t>(x);
        MouseY = static_cast<int16_t>(y);
    }
    static void Event(uint32_t type, int32_t x, int32_t y) {
        PointAt(x, y);
        MainViewInput(type);
    }

    ScreenCanvas canvas;
    std::unique_ptr<testgalaxy::TestPlayer> human;
    std::unique_ptr<MainViewPage> view;
};

TEST_F(SolarView, EdgeScrollingWaitsSixFramesThenMovesEveryFrame) {
    struct Case {
        int x, y;
        int dx, dy;  // system units a frame once scrolling
    };
    const Case cases[] = {
        {0, 300, -30, 0},   // left edge
        {799, 300, 30, 0},  // right edge
        {300, 0, 0, -40},   // top edge: 20 pixels, twice that in system units
        {700, 0, 0, 0},     // the top edge above the overlay's strip
        {0, 599, -30, 40},  // bottom-left corner
    };
    for (const Case& c : cases) {
        SelectStarSystemView(9, 16384 + 8192, 16384 + 8192, 0);
        AutoCenterOnFocus = 1;
        uitest::Move(c.x, c.y);  // the first frame at the edge
        std::vector<int32_t> xs, ys;
        for (int frame = 0; frame < 8; ++frame) {
            xs.push_back(Origin()[0]);
            ys.push_back(Origin()[1]);
            uitest::Frames(1);
        }
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
        // Frames 2..6 at the edge wait; the seventh moves, and every one after it.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(xs[k], xs[0]) << where << " frame " << k;
        EXPECT_EQ(xs[6] - xs[5], c.dx) << where;
        EXPECT_EQ(ys[6] - ys[5], c.dy) << where;
        EXPECT_EQ(xs[7] - xs[6], c.dx) << where;
        EXPECT_EQ(ys[7] - ys[6], c.dy) << where;
        EXPECT_EQ(AutoCenterOnFocus, 0) << where;
        // Leaving the edge starts the wait again.
        uitest::Move(400, 300);
        const int32_t x = Origin()[0];
        uitest::Move(c.x, c.y);
        uitest::Frames(4);
        EXPECT_EQ(Origin()[0], x) << where;
        uitest::Move(400, 300);
    }
}

TEST_F(SolarView, ScrollingPastTheCellMakesTheNeighbourCurrent) {
    // 60 units inside the right border of star 9's cell (1, 1).
    SelectStarSystemView(9, 2 * 16384 - 60, 16384 + 8192, 0);
    uitest::Move(799, 300);
    uitest::Frames(8);
    EXPECT_EQ(CurrentStarSystem, 10);  // cell (2, 1)
    EXPECT_GE(Origin()[0], 2 * 16384);
    EXPECT_EQ(AutoCenterOnFocus, 0);
}

TEST_F(SolarView, SelectStarSystemViewLetsThePointChooseTheSystem) {
    SelectStarSystemView(9, 3 * 16384 + 100, 2 * 16384 + 100, 0);  // cell (3, 2): star 19 has none
    EXPECT_EQ(CurrentStarSystem, 9);
    SelectStarSystemView(9, 3 * 16384 + 100, 16384 + 100, 0);  // cell (3, 1)
    EXPECT_EQ(CurrentStarSystem, 11);
    EXPECT_EQ(Origin()[0], 3 * 16384 + 100);
    // Outside the grid the given system stays current, with the point as its origin.
    SelectStarSystemView(2, -5000, -7000, 0);
    EXPECT_EQ(CurrentStarSystem, 2);
    EXPECT_EQ(Origin()[0], -5000);
    EXPECT_EQ(Origin()[1], -7000);
}

TEST_F(SolarView, AutoCentringFollowsTheFocusUnitOnlyWhenItMoves) {
    BoxUnit* const ship = Place(1, 9, 16384 + 8192 + 100, 16384 + 8192 + 60);
    ship->navigator = std::make_unique<Navigator>();
    SetFocusUnit(ship);
    ASSERT_EQ(GetFocusUnit(), ship);
    uitest::Frames(3);
    // Standing still in the current system, on screen: the view stays.
    EXPECT_EQ(Origin()[0], 16384 + 8192);
    EXPECT_EQ(Origin()[1], 16384 + 8192);

    // Under way: the distance to the view centre shrinks by a tenth a frame, then by a pixel,
    // and the view snaps onto the unit. (The unit moves by a unit that stays on the same row.)
    const int32_t rowY = ship->y;
    ship->navigator->nextX = ship->x + 1;
    ship->navigator->nextY = rowY;
    std::vector<int32_t> gaps;
    for (int frame = 0; frame < 40 && (gaps.empty() || gaps.back() != 0); ++frame) {
        ship->y = rowY + ((frame + 1) & 1);
        uitest::Frames(1);
        gaps.push_back(ship->x - Origin()[0]);
    }
    ASSERT_GE(gaps.size(), 3u);
    EXPECT_EQ(gaps[0], 90);
    EXPECT_EQ(gaps[1], 81);
    EXPECT_EQ(gaps[2], 73);
    EXPECT_EQ(gaps.back(), 0);
    EXPECT_EQ(CurrentStarSystem, 9);

    // Jumping into another system's cell: the view jumps with it.
    StarSystemRemoveObject(GetStarSystem(9), ship);
    ship->starIndex = 3;
    ship->x = 3 * 16384 + 8000;
    ship->y = 8000;
    StarSystemAddObject(GetStarSystem(3), ship);
    ship->navigator->jumpState = 1;
    ship->navigator->destination.star = 5;
    uitest::Frames(1);
    EXPECT_EQ(CurrentStarSystem, 3);
    EXPECT_EQ(Origin()[0], ship->x);
    EXPECT_EQ(Origin()[1], ship->y);
}

TEST_F(SolarView, StationaryDepthOrderKeepsCelestialBodiesFirst) {
    struct Case {
        std::vector<std::pair<bool, int>> objects;  // celestial body, depth key
        std::vector<int> order;                     // the sorted positions of the input
    };
    const Case cases[] = {
        {{{true, 300}, {false, 100}}, {0, 1}},  // a planet first is never swapped
        {{{false, 300}, {true, 100}}, {1, 0}},
        {{{false, 50}, {true, 500}}, {1, 0}},  // a planet lower on screen still goes first
        {{{false, 300}, {false, 100}}, {1, 0}},
        {{{false, 100}, {true, 500}, {false, 50}, {true, 400}}, {1, 3, 2, 0}},
        {{{false, 70}, {false, 70}, {false, 20}}, {2, 0, 1}},  // equal keys keep their order
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<BoxUnit>> units;
        PtrList list{};
        PtrListInit(&list, 4);
        for (const auto& [body, key] : c.objects) {
            units.push_back(std::make_unique<BoxUnit>(0, -1, 0, 0, body));
            units.back()->sortY = key;
            PtrListAppendPtr(&list, units.back().get());
        }
        DepthSortStationary(&list);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(PtrListGetPtr<SpaceObject>(&list, static_cast<int32_t>(i)), units[c.order[i]].get()) << i;
        PtrListFree(&list);
    }
}

TEST_F(SolarView, RepeatedClicksCycleThroughOverlappingObjectsMobileFirst) {
    BoxUnit* const planet = Place(0, 9, 16384 + 8192 + 200, 16384 + 8192, true);
    BoxUnit* const pirate = Place(0, 9, 16384 + 8192 + 204, 16384 + 8192 + 4);
    uitest::Frames(1);
    const int32_t x = 600, y = 272;  // the planet's screen point
    std::vector<SpaceObject*> hooked;
    for (int click = 0; click < 3; ++click) {
        Event(EventLeftClick, x, y);
        hooked.push_back(GetPlayerHook()->object);
    }
    EXPECT_EQ(hooked, (std::vector<SpaceObject*>{pirate, planet, pirate}));
    // Empty space hooks the point under the pointer.
    Event(EventLeftClick, 100, 100);
    EXPECT_EQ(GetPlayerHook()->object, nullptr);
    EXPECT_EQ(GetPlayerHook()->star, 9);
    EXPECT_EQ(GetPlayerHook()->x, 16384 + 8192 - 300);
    EXPECT_EQ(GetPlayerHook()->y, 16384 + 8192 - 344);
}

TEST_F(SolarView, ClickOnTheFocusUnitHooksItAndGivesTheFocusBack) {
    BoxUnit* const first = Place(1, 9, 16384 + 8192 - 200, 16384 + 8192);
    BoxUnit* const second = Place(1, 9, 16384 + 8192 + 200, 16384 + 8192);
    BoxUnit* const world = Place(1, 9, 16384 + 8192, 16384 + 8192 + 200);
    world->kindFlags = KindWorld;
    uitest::Frames(1);
    Event(EventLeftClick, 200, 272);  // focus the first
    Event(EventLeftClick, 600, 272);  // then the second
    ASSERT_EQ(GetFocusUnit(), second);
    ASSERT_EQ(GetPreviousFocusUnit(), first);
    Event(EventLeftClick, 600, 272);
    EXPECT_EQ(GetPlayerHook()->object, second);
    EXPECT_EQ(GetFocusUnit(), first);
    // A world in focus is hooked and keeps the focus.
    Event(EventLeftClick, 400, 372);
    ASSERT_EQ(GetFocusUnit(), world);
    Event(EventLeftClick, 400, 372);
    EXPECT_EQ(GetPlayerHook()->object, world);
    EXPECT_EQ(GetFocusUnit(), world);
}

TEST_F(SolarView, DraggingMovesTheViewFourUnitsAPixel) {
    for (uint8_t orientation : {1, 0}) {
        GetStarSystem(9)->orientation = orientation;
        SelectStarSystemView(9, 16384 + 8192, 16384 + 8192, 0);
        const int32_t sign = orientation ? 1 : -1;
        Event(EventLeftPress, 400, 300);
        Event(EventLeftDrag, 410, 300);
        EXPECT_EQ(Origin()[0], 16384 + 8192 + sign * 40);
        Event(EventLeftDrag, 410, 310);
        EXPECT_EQ(Origin()[1], 16384 + 8192 + sign * 80);
        EXPECT_EQ(AutoCenterOnFocus, 0);
        Event(EventLeftClick, 410, 310);  // ends the drag
        EXPECT_EQ(view->dragging, 0);
    }
    GetStarSystem(9)->orientation = 1;
    // "Drag world": the picture follows the pointer.
    DragFollowsMouse = 0;
    SelectStarSystemView(9, 16384 + 8192, 16384 + 8192, 0);
    Event(EventLeftPress, 400, 300);
    Event(EventLeftDrag, 410, 300);
    EXPECT_EQ(Origin()[0], 16384 + 8192 - 40);
}

TEST_F(SolarView, ADragHidesTheOpenPopupUntilTheNextClick) {
    uitest::TestPage popup(30, PageKindPopup, {100, 100, 300, 200}, 7);
    ShowPage(30, -1);
    uitest::Frames(1);
    ASSERT_EQ(GetModalPopupId(), 30);
    Event(EventLeftPress, 400, 300);
    Event(EventLeftDrag, 420, 300);
    uitest::Frames(1);
    EXPECT_EQ(GetModalPopupId(), 0);
    Event(EventLeftDrag, 430, 300);
    uitest::Frames(1);
    EXPECT_EQ(GetModalPopupId(), 0);
    Event(EventLeftClick, 430, 300);  // the click that ends the drag shows it again
    uitest::Frames(1);
    EXPECT_EQ(GetModalPopupId(), 30);
    CloseModalPopup(0);
    uitest::Frames(1);
}

}  // namespace
