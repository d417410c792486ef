// The Star Map over a booted game, time held: measuring by dragging, the click that hooks a star
// and the one that flies there, the unit list's pages, block 17's two bytes, the focus centre
// button, the panel beside the map, the names it hides and where it puts a ship between stars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/bridge_blocks.h"
#include "screens/star_map_drawing.h"
#include "screens/star_map_page.h"
#include "screens/star_map_state.h"
#include "screens/view_state.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Boots a small game once per test, holds its clock and opens the Star Map. It picks the star of
// the human's first world as home and another revealed star as the second point to work with.
// Tests place the pointer first and then hand an event straight to the page, since events carry no
// position. The result is read from the page's fields, from the panel's text lines or from the
// pixels drawn in the next frame. Many of the settings touched are globals, so a test sets the
// ones it depends on itself.
class StarMap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 0x5EED));
        TimeStopped = 1;
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        homeStar = PlayerWorldAt(human, 0)->GetStarIndex();
        home = GetStarObject(homeStar);
        other = OtherRevealedStar();
        ASSERT_NE(other, nullptr);
        OpenMap();
    }
    // Undoes the global state first, then ends the game, and shuts the engine down last, as the
    // earlier steps still work on live players and pages.
    void TearDown() override {
        TimeStopped = 0;
        HideTextBox();
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
    // Also called in the middle of a test, after a click has left the map, so the page pointer is
    // fetched afresh. A failed assertion here returns from this helper only; in SetUp it still
    // keeps the test body from running.
    void OpenMap() {
        ShowPage(StarMapPageId, -1);
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(StarMapPageId));
        page = StarMapPagePtr;
        ASSERT_NE(page, nullptr);
    }
    // Takes the first match in table order, which keeps the choice the same for a given galaxy.
    // Null means that home is the only revealed star.
    Star* OtherRevealedStar() {
        for (int32_t i = 0; i < GetStarTableCount(); ++i)
            if (i != homeStar && GetStarSystem(i)->revealed && GetStarObject(i)) return GetStarObject(i);
        return nullptr;
    }
    // Revealed and known are separate states: such a star can be pointed at on the map while its
    // system is still unexplored by the human.
    Star* UnknownRevealedStar() {
        for (int32_t i = 0; i < GetStarTableCount(); ++i)
            if (GetStarSystem(i)->revealed && !StarSystemKnownTo(GetStarSystem(i), HumanPlayerId))
                return GetStarObject(i);
        return nullptr;
    }
    static void PointAt(const Star* star) {
        MouseX = static_cast<int16_t>(star->screenX);
        MouseY = static_cast<int16_t>(star->screenY);
    }
    void Event(uint32_t type) { StarMapEvent(page, type); }
    // Builds the lines from the page's present state without drawing a frame, so a test can set
    // hoverStar or rangeStart and read the effect at once.
    std::vector<std::string> Panel() {
        std::vector<std::string> texts;
        for (const MapPanelLine& line : StarMapPanelLines(page)) texts.push_back(line.Text());
        return texts;
    }

    Player* human = nullptr;
    int32_t homeStar = -1;
    Star* home = nullptr;
    Star* other = nullptr;
    StarMapPage* page = nullptr;
};

// Distances 0 and 1 both read "1 Parsec"; 7 gives "Range: 7 Parsecs".
std::string RangeText(int32_t d) {
    char text[32];
    if (d < 2) std::snprintf(text, sizeof text, "Range: 1 Parsec");
    else std::snprintf(text, sizeof text, "Range: %d Parsecs", d);
    return text;
}

TEST_F(StarMap, ARangeShowsWhileTheButtonIsHeldAndTheReleaseIsNoClick) {
    SpaceObject* const selectedBefore = GetSelectedMapObject();
    PointAt(home);
    Event(EventLeftPress);
    PointAt(other);
    Event(EventLeftDrag);
    EXPECT_EQ(page->rangeStart, home);
    EXPECT_EQ(page->rangeEnd, other);
    const std::vector<std::string> lines = Panel();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], RangeText(StarDistance(homeStar, static_cast<int32_t>(other->starIndex))));
    // The release arrives as the same event as a plain click. Because a drag is under way it ends
    // the measuring and leaves the selection alone.
    Event(EventLeftClick);
    EXPECT_EQ(page->rangeStart, nullptr);
    EXPECT_EQ(page->rangeEnd, nullptr);
    EXPECT_EQ(page->dragging, 0);
    EXPECT_EQ(GetSelectedMapObject(), selectedBefore);

    // A press on empty space measures nothing, whatever the drag passes over.
    MouseX = 5;
    MouseY = 535;
    Event(EventLeftPress);
    EXPECT_EQ(page->rangeStart, nullptr);
    PointAt(other);
    Event(EventLeftDrag);
    ASSERT_FALSE(Panel().empty());
    // rfind with position 0 can match only at the start of the text, so npos means the line does
    // not begin with "Range".
    EXPECT_EQ(Panel()[0].rfind("Range", 0), std::string::npos);
}

TEST_F(StarMap, ARightClickInADragOnlyEndsIt) {
    // The popup lies over the map to show which of the two a right click acts on: the drag comes
    // first, the popup only when there is no drag.
    ShowPage(ResearchProjectsPageId, -1);
    headless::StepFrames(2);
    ASSERT_EQ(GetModalPopupId(), ResearchProjectsPageId);
    PointAt(home);
    Event(EventLeftPress);
    Event(EventLeftDrag);
    Event(EventRightClick);
    EXPECT_EQ(page->dragging, 0);
    EXPECT_EQ(GetModalPopupId(), ResearchProjectsPageId);
    // Without a drag it closes the popup.
    Event(EventRightClick);
    // The popup's closing is checked after a frame has run, not straight after the event.
    headless::StepFrames(1);
    EXPECT_EQ(GetModalPopupId(), 0);
}

TEST_F(StarMap, AClickHooksAStarOnItsEllipseAndTheSecondFliesThere) {
    OverlayFollowsFocus = 1;
    PointAt(other);
    Event(EventLeftClick);
    EXPECT_EQ(GetSelectedMapObject(), other);
    EXPECT_EQ(OverlayFollowsFocus, 0);
    // A copy, taken before the later clicks can change the human's hook.
    const Destination hook = human->hook;
    const StarRecord* const record = GetStarRecord(static_cast<int32_t>(other->starIndex));
    EXPECT_EQ(hook.star, static_cast<int32_t>(other->starIndex));
    EXPECT_EQ(hook.object, nullptr);
    // Scales the offset from the star's record by the half axes 256 and 512, so a point on the
    // ellipse gives 1: (256, 0) and (0, 512) both do. The tolerance of 0.04 allows about two
    // percent in radius.
    const double u = (hook.x - record->x) / 256.0, v = (hook.y - record->y) / 512.0;
    EXPECT_NEAR(u * u + v * v, 1.0, 0.04);

    StarSystem* const system = GetStarSystem(static_cast<int32_t>(other->starIndex));
    int32_t sx, sy;
    GetSunObject(static_cast<int32_t>(other->starIndex))->GetPosition(&sx, &sy);
    // Within 12288 units of the sun the view stays where it was; beyond, it comes back.
    struct Case {
        int32_t offset;
        bool recentred;
    };
    // The star is already selected by the click above, so each click here is the one that flies
    // there. The view's origin is put 12000 or 13000 units beside the sun, on either side of the
    // 12288 limit. Only a change of x is checked, not where the view lands.
    for (const Case c : {Case{12000, false}, Case{13000, true}}) {
        OpenMap();
        // Must come before the click, which decides by the origin it finds.
        StarSystemSetOrigin(system, sx + c.offset, sy);
        PointAt(other);
        Event(EventLeftClick);
        headless::StepFrames(2);
        EXPECT_TRUE(IsPageShown(MainViewPageId));
        EXPECT_EQ(CurrentStarSystem, static_cast<int32_t>(other->starIndex));
        EXPECT_EQ(system->viewOrigin[0] != sx + c.offset, c.recentred) << c.offset;
    }
}

TEST_F(StarMap, TheUnitListPagesByFourteen) {
    struct Case {
        int32_t units;
        int32_t rows;
        std::vector<int32_t> offsets;
    };
    // A page moves on by 14, but no further than the count less 14, and then returns to 0. With 30
    // units: 0, 14, then 28 cut to 16, then 0. With 16: 14 is cut to 2. Fifteen units fit on one
    // page, so the offset stays 0.
    const Case cases[] = {{15, 15, {0, 0}}, {16, 15, {0, 2, 0}}, {30, 15, {0, 14, 16, 0}}};
    for (const Case& c : cases) {
        PtrListClear(&StarMapUnitList);
        // The same pointer fills every entry, as only the number of entries matters here.
        for (int32_t i = 0; i < c.units; ++i) PtrListAppend(&StarMapUnitList, reinterpret_cast<uintptr_t>(home));
        StarMapUnitOffset = 0;
        // With 0 the call just counts the rows; with 1, as in the loop below, it also turns the
        // page.
        EXPECT_EQ(StarMapUnitRows(0), c.rows) << c.units;
        EXPECT_EQ(StarMapHasMore, c.units > 15 ? 1 : 0);
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            EXPECT_EQ(StarMapUnitOffset, c.offsets[k]) << c.units << " page " << k;
            StarMapUnitRows(1);
        }
    }
}

TEST_F(StarMap, BlockSeventeenLoadsItsTwoBytesInRange) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        uint8_t routes, names;
    };
    // Routes accept 0 to 2 and names 0 or 1. A value beyond that becomes 1, so {9, 7} loads as 1
    // and 1. A block one byte short fails to load.
    const Case cases[] = {
        {{1, 0}, true, 1, 0}, {{2, 1}, true, 2, 1}, {{0, 0}, true, 0, 0}, {{9, 7}, true, 1, 1}, {{2}, false, 0, 0}};
    for (const Case& c : cases) {
        FieldReader io(c.bytes);
        EXPECT_EQ(LoadStarMap(io), c.ok);
        // After a failed load the two modes are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(FreighterRouteMode, c.routes);
        EXPECT_EQ(StarNamesMode, c.names);
    }
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    FreighterRouteMode = 1;
    StarNamesMode = 0;
    SaveStarMap(out);
    // The routes byte is written before the names byte, the order in which loading reads them.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0}));
}

TEST_F(StarMap, TheFocusCentreButtonSwitchesFollowingOnTheMapAndCentresElsewhere) {
    SpaceObject* const focus = GetFocusUnit();
    ASSERT_TRUE(IsLiveObject(focus));
    OverlayFollowsFocus = 1;
    uitest::Click(455, 560);
    EXPECT_EQ(OverlayFollowsFocus, 0);
    uitest::Click(455, 560);
    EXPECT_EQ(OverlayFollowsFocus, 1);

    ShowPage(MainViewPageId, -1);
    headless::StepFrames(2);
    AutoCenterOnFocus = 0;
    // Moves the view away from the focus unit first, so that the button has something to bring
    // back.
    SelectStarSystemView(static_cast<int32_t>(other->starIndex), 0, 0, 1);
    uitest::Click(455, 560);
    EXPECT_EQ(AutoCenterOnFocus, 1);
    EXPECT_EQ(CurrentStarSystem, focus->GetStarIndex());
    int32_t x, y;
    focus->GetPosition(&x, &y);
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    EXPECT_EQ(system->viewOrigin[0], x);
    EXPECT_EQ(system->viewOrigin[1], y);
}

TEST_F(StarMap, AnUnknownSystemShowsItsNameAndUnexploredOnly) {
    Star* const unknown = UnknownRevealedStar();
    ASSERT_NE(unknown, nullptr);
    page->hoverStar = unknown;
    const std::string name = std::string(unknown->GetName()) + " System";
    EXPECT_EQ(Panel(), (std::vector<std::string>{name, "Unexplored"}));
    // With a start but no end the range line waits for a target and pushes the name down a line;
    // "Unexplored" goes.
    page->rangeStart = home;
    EXPECT_EQ(Panel(), (std::vector<std::string>{"Range to ...", name}));
}

TEST_F(StarMap, ThePlanetsLineCountsPlanetsAndMinesAndGoesWhileMeasuring) {
    page->hoverStar = home;
    StarSystem* const system = GetStarSystem(homeStar);
    struct Case {
        uint8_t planets, mines;
        const char* text;
    };
    const Case cases[] = {{1, 0, "1 Planet"},          {1, 1, "1 Planet (1 Mine)"},   {1, 3, "1 Planet (3 Mines)"},
                          {4, 0, "4 Planets"},         {4, 1, "4 Planets (1 Mine)"}, {4, 2, "4 Planets (2 Mines)"}};
    for (const Case& c : cases) {
        // The counts are written straight into the system, as the panel reads them from there. One
        // takes the singular, and no mines drops the brackets.
        system->planetCount = c.planets;
        system->mineCount = c.mines;
        const std::vector<std::string> lines = Panel();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Sol System");
        EXPECT_EQ(lines[1], c.text);
        EXPECT_EQ(lines[2].rfind("$", 0), 0u);
    }
    page->rangeStart = home;
    const std::vector<std::string> measuring = Panel();
    // The range line takes the first place and the name the second. The line starting with "$"
    // then follows directly, where the planets line would have been.
    ASSERT_GE(measuring.size(), 3u);
    EXPECT_EQ(measuring[1], "Sol System");
    EXPECT_EQ(measuring[2].rfind("$", 0), 0u);
}

TEST_F(StarMap, AnAllysPresenceConcernsTheHumanAndOwnedPiratesAreCounted) {
    // A known system nobody owns, with a pirate in it.
    const int32_t star = static_cast<int32_t>(other->starIndex);
    StarSystem* const system = GetStarSystem(star);
    StarSystemDiscover(system, HumanPlayerId);
    ASSERT_EQ(StarSystemOwner(system), 0);
    // Owner 0 makes the ship a pirate. In an unowned system it is not mentioned until an ally is
    // present there too.
    Starship* const pirate = StarshipInit("Pirate", 0, star, 0, 0, 1, 0, 0);
    page->hoverStar = other;
    std::vector<std::string> lines = Panel();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].find("(Pirates)"), std::string::npos);

    const int32_t allyId = testgame::ComputerPlayers(1).at(0);
    // Alliances are not made in play yet: the record names the ally as a treaty would.
    SetRelation(human->relations.get(), allyId, RelationAlly);
    human->relations->allyId = static_cast<int16_t>(allyId);
    StarSystemIncPresence(system, allyId);
    lines = Panel();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" (Pirates)"), std::string::npos) << lines[1];
    // Takes the ally's presence back, so the next check rests on the human's ownership alone.
    StarSystemDecPresence(system, allyId);

    // The human's own system without units of its own there still counts the pirates.
    StarSetOwner(other, HumanPlayerId, 0);
    lines = Panel();
    ASSERT_FALSE(lines.empty());
    // The wording stays plural for a single ship; the 1 is the pirate.
    EXPECT_EQ(lines.back(), " 1 Ships/fighters");
    StarSetOwner(other, 0, 0);
    AddToDeleteList(pirate);
}

TEST_F(StarMap, WithFewNamesTheSelectedStarsNameHidesUnlessMarkedOtherwise) {
    StarNamesMode = 0;
    SetSystemSelection(other);
    human->hook.star = homeStar;
    // Moves the pointer to empty space, so that no star is hovered and only the selection and the
    // hook are at play.
    MouseX = 5;
    MouseY = 535;
    Event(EventMove);
    ASSERT_EQ(page->hoverStar, nullptr);
    Rect box{};
    other->HitTest(other->screenX, other->screenY, &box);
    // The strip beside the star where its name is drawn: from 5 to 40 pixels right of its hit box
    // and 5 pixels above and below its centre.
    const Rect name{box.x1 + 5, other->screenY - 5, box.x1 + 40, other->screenY + 5};
    const auto nameInk = [&] {
        // Zeroing the frame mark makes the next frame draw the map anew with the settings just
        // changed.
        page->lastDrawnFrame = 0;
        headless::StepFrames(1);
        // Pixels the map drew over the picture it shows there.
        const uint16_t* const picture = TheScreenCanvas->secondBuffer;
        int n = 0;
        for (int y = name.y0; y <= name.y1; ++y)
            for (int x = name.x0; x <= name.x1; ++x)
                n += FrameBuffer[y * ScreenWidth + x] != picture[y * ScreenWidth + x] ? 1 : 0;
        return n;
    };
    EXPECT_EQ(nameInk(), 0);
    // Hooking the selected star is what brings its name back.
    human->hook.star = static_cast<int32_t>(other->starIndex);
    EXPECT_GT(nameInk(), 0);
    StarNamesMode = 1;
}

TEST_F(StarMap, AShipBetweenStarsIsDrawnNearerItsDestination) {
    Starship* const ship = static_cast<Starship*>(PlayerStarshipAt(human, 0));
    Navigator* const nav = ship->navigator.get();
    ASSERT_NE(nav, nullptr);
    const int32_t to = static_cast<int32_t>(other->starIndex);
    // A leg of 10000 units along x. With 2000 left the ship is four fifths of the way, with 8000
    // left one fifth.
    nav->cruiseStage = CruiseStageUnderWay;
    nav->cruiseOrigin.star = homeStar;
    nav->cruiseOrigin.x = 0;
    nav->cruiseOrigin.y = 0;
    nav->destination.star = to;
    nav->destination.x = 10000;
    nav->destination.y = 0;
    const auto at = [&](int32_t left) {
        nav->distanceLeft = left;
        int32_t x, y;
        ShipMapPoint(ship, &x, &y);
        // The map point lies one pixel left of and above the spot it stands for, so adding 1
        // allows an exact comparison with a star's position.
        return std::make_pair(x + 1, y + 1);
    };
    const auto dist = [](std::pair<int32_t, int32_t> p, const Star* s) {
        return std::hypot(p.first - s->screenX, p.second - s->screenY);
    };
    const auto near = at(2000), far = at(8000);
    EXPECT_LT(dist(near, other), dist(far, other));
    EXPECT_LT(dist(far, home), dist(near, home));
    EXPECT_EQ(at(0), std::make_pair(other->screenX, other->screenY));
    // A leg of no length puts the ship at its destination's star.
    nav->destination.x = 0;
    EXPECT_EQ(at(500), std::make_pair(other->screenX, other->screenY));
    // When the ship is not under way, the leg is ignored and it is drawn at the star of its own
    // system.
    nav->cruiseStage = 0;
    EXPECT_EQ(at(500), std::make_pair(GetStarObject(ship->GetStarIndex())->screenX,
                                      GetStarObject(ship->GetStarIndex())->screenY));
}

TEST_F(StarMap, AllRoutesShowThoseOfPlayersTheHumanHasMetOnly) {
    // A route of the rival's home world to the star farthest down the list from it.
    const int32_t rivalId = testgame::ComputerPlayers(1).at(0);
    Player* const rival = GetPlayer(rivalId);
    World* const world = static_cast<World*>(PlayerWorldAt(rival, 0));
    const int32_t from = world->GetStarIndex();
    // Star 0, or star 1 when the rival's home is star 0, so the route has two different ends.
    const int32_t to = from == 0 ? 1 : 0;
    // The list holds star indexes stored as pointer-sized values, not pointers to stars.
    PtrListAppend(&world->controlledStars, static_cast<uintptr_t>(to));
    // Both ends are made known to the human, so that the relation alone decides whether the route
    // shows.
    WorldDiscoveredBy(world, HumanPlayerId);
    StarSystemDiscover(GetStarSystem(to), HumanPlayerId);
    const Star* const a = GetStarObject(from);
    const Star* const b = GetStarObject(to);
    // A box of 7 by 7 pixels around the middle of the line between the two stars, well placed to
    // catch a straight route.
    const Rect middle{(a->screenX + b->screenX) / 2 - 3, (a->screenY + b->screenY) / 2 - 3,
                      (a->screenX + b->screenX) / 2 + 3, (a->screenY + b->screenY) / 2 + 3};
    const auto routeInk = [&] {
        page->lastDrawnFrame = 0;
        headless::StepFrames(1);
        // Anti-aliased: pixels mixed toward the route's colour, not the picture's.
        const uint16_t* const picture = TheScreenCanvas->secondBuffer;
        int n = 0;
        for (int y = middle.y0; y <= middle.y1; ++y)
            for (int x = middle.x0; x <= middle.x1; ++x)
                n += FrameBuffer[y * ScreenWidth + x] != picture[y * ScreenWidth + x] ? 1 : 0;
        return n;
    };
    FreighterRouteMode = 2;
    SetRelation(human->relations.get(), rivalId, RelationUnknown);
    EXPECT_EQ(routeInk(), 0);
    SetRelation(human->relations.get(), rivalId, RelationRival);
    EXPECT_GT(routeInk(), 0);
    // Own routes only: the rival's goes.
    FreighterRouteMode = 1;
    EXPECT_EQ(routeInk(), 0);
    FreighterRouteMode = 2;
    // Removes the entry added above, which is still the last one.
    PtrListRemoveAt(&world->controlledStars, PtrListCount(&world->controlledStars) - 1);
}

TEST_F(StarMap, ALastWormholeEndWithoutItsPartnerDrawsNoLink) {
    const int32_t pairs = WormholeCount();
    ASSERT_EQ(pairs % 2, 0);
    auto* const lone = new Wormhole(homeStar);
    // Partners have neighbouring indexes. The count is even, so this index starts a new pair whose
    // second half does not exist.
    lone->index = static_cast<uint32_t>(pairs);
    PtrListAppend(&WormholeList, reinterpret_cast<uintptr_t>(lone));
    // The link has to be known to the human, or it would be left out for that reason instead.
    WormholeMarkDestinationKnown(lone, HumanPlayerId);
    ASSERT_TRUE(WormholeDestinationKnown(lone, HumanPlayerId));
    ASSERT_EQ(WormholePartner(lone), nullptr);
    page->lastDrawnFrame = 0;
    headless::StepFrames(1);
    // Drawn through, the lone end skipped.
    EXPECT_NE(page->lastDrawnFrame, 0u);
}

TEST_F(StarMap, AUnitRowWhoseUnitWasDeletedSinceTheDrawDoesNothing) {
    StarMapSystem = homeStar;
    OverlayFollowsFocus = 0;
    int32_t x, y;
    PlayerWorldAt(human, 0)->GetPosition(&x, &y);
    Starship* const extra = StarshipInit("Extra", static_cast<int8_t>(HumanPlayerId), homeStar, x, y, 1, 0, 0);
    // The list takes only units the human can select; without this the row looked for below would
    // be missing.
    ASSERT_TRUE(IsSelectableOwnUnit(extra));
    SetSystemSelection(home);
    page->lastDrawnFrame = 0;
    headless::StepFrames(1);
    Button* row = nullptr;
    // Finds the unit's row by its first label; should several match, the last one counts.
    for (Button* b = page->buttons; b; b = b->next)
        if (b->labels[0].text == extra->GetName()) row = b;
    ASSERT_NE(row, nullptr);
    AddToDeleteList(extra);
    // The unit is deleted with no frame in between, so the row from the last drawing is still
    // there when it is clicked.
    DeletePendingObjects(1);
    row->handler->OnEvent(row, EventLeftClick);
    EXPECT_TRUE(IsPageShown(StarMapPageId));
    // One more frame draws the map with the unit gone.
    headless::StepFrames(1);
    EXPECT_TRUE(IsPageShown(StarMapPageId));
}

}  // namespace
