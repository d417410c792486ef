// The navigator on a small galaxy in memory: orders and their serials, the angle rules, the
// date-unit update of the simple kinds, the frame glide and its commit, the knock-back, the
// life test of a kept destination, and the order texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../support/galaxy_fixture.h"
#include "command/navigation/nav_buttons.h"
#include "command/navigation/nav_order_texts.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/navigation/sprite_direction.h"
#include "engine/app.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/object_registry.h"
#include "galaxy/wormholes.h"
#include "players/player_services.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"

namespace {

using testgalaxy::TestUnit;

// A body that stands still where it is put (a planet to go to, not a vessel).
class Marker : public TestUnit {
public:
    // The marker files itself in its star system's lists but not in the object registry; a test
    // that needs it registered calls AddSpaceObject as well.
    Marker(int32_t star, int32_t px, int32_t py) : TestUnit('p', 0, star, px, py, "Planet") {
        StarSystemAddObject(GetStarSystem(star), this);
    }
    // SetNavOrder drops the object from a travel order aimed at a vessel, so a marker must answer
    // 0 here for its pointer to stay in the destination.
    int32_t IsVessel() const override { return 0; }
};

// Each test gets three stars, a human player with id 1 and one unit at (8000, 8000) in star 0.
// Speeds and turn limits are set by hand, so the expected positions follow from those numbers and
// not from fitted drives.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testgalaxy::BuildGalaxy(3, {"Alpha", "Beta", "Gamma"});
        // The glide tests rely on 20 frames to a date unit: frame 10 is half way, and a planned
        // move is split into 20 equal parts.
        FramesPerSecond = 20;
        GameTime = 0;
        CurrentDate.currentDate = 0;
        HumanPlayerId = 1;
        human = new testgalaxy::TestPlayer(1, true);
        // AdoptPlayer takes the ownership; human remains a borrowed pointer that is good until
        // TearDown calls DeleteAllPlayers.
        AdoptPlayer(std::unique_ptr<Player>(human));
        unit = MakeUnit(0, 8000, 8000);
    }
    void TearDown() override {
        // The prompt state, the prompt queue and the galaxy grid are globals that single tests
        // fill, so they are emptied here to keep one test from leaking into the next. The galaxy
        // goes before the players.
        ClearPromptState();
        ClearPromptQueue();
        ClearGalaxyGrid();
        testgalaxy::Teardown();
        DeleteAllPlayers();
    }
    // A unit of the human player with a navigator but no drives installed.
    TestUnit* MakeUnit(int32_t star, int32_t x, int32_t y) {
        TestUnit* const u = testgalaxy::AddUnit('s', 1, star, x, y);
        AddSpaceObject(u);
        // Without a component set there are no drives to derive speeds from, so the values written
        // below stay in force.
        u->componentSet.reset();
        u->navigator = std::make_unique<Navigator>(u);
        // The init must come before the limits are written, or it could overwrite them. With a
        // manoeuvre speed of 10 a Go to covers 20 map units a date unit.
        NavigatorInit(u->navigator.get());
        u->navigator->turnLimit = 15;
        u->navigator->speed = u->navigator->manoeuvreSpeed = 10;
        return u;
    }
    Navigator& Nav() { return *unit->navigator; }
    static Destination Point(int32_t x, int32_t y, int32_t star = 0) {
        Destination d;
        d.x = x;
        d.y = y;
        d.star = star;
        return d;
    }
    // One date unit without frames: the plan is committed, then the navigator steps.
    void DateUnit(SpaceObject* u = nullptr) {
        // The commit comes before the update, so a position or heading read after this call is the
        // one planned by the previous call. A fresh order therefore shows its first movement one
        // date unit late.
        SpaceObject* const o = u ? u : unit;
        GameTime += FramesPerSecond;
        ++CurrentDate.currentDate;
        NavigatorCommitMove(o->navigator.get());
        NavigatorUpdate(o->navigator.get());
    }
    // Reads the committed heading; the one planned for the next commit is in desiredHeading.
    int32_t HeadingDegrees() { return AngleToDegrees(Nav().heading); }
    // Faces that way now and after the next commit.
    void Face(int32_t degrees) { Nav().desiredHeading = DegreesToAngle(NavigatorHeading(&Nav(), degrees)); }

    testgalaxy::TestPlayer* human = nullptr;
    TestUnit* unit = nullptr;
};

TEST(NavigatorAngles, WholeNumberRules) {
    // An angle unit is 1/182 of a degree, so a full circle is 360 * 182 = 65520 and not 65536.
    // Wrapping must be done explicitly, because 16-bit overflow would wrap at the wrong place.
    EXPECT_EQ(DegreesToAngle(360), 65520);
    EXPECT_EQ(WrapAngleUnits(65520), 0);
    EXPECT_EQ(WrapAngleUnits(-1), 65519);
    struct Diff {
        int32_t a, b, expected;
    };
    // The result is a - b brought into the half circle on either side of zero: 10 - 350 = -340
    // becomes 20, and 181 - 0 becomes -179. The exact half turn is reported as negative, -180.
    for (const Diff& d : {Diff{10, 350, 20}, Diff{0, 180, -180}, Diff{181, 0, -179}, Diff{350, 10, -20}})
        EXPECT_EQ(AngleDifference(d.a, d.b), d.expected) << d.a << " - " << d.b;
    // The same rule in angle units, where the half turn is 180 * 182 = 32760. One unit more,
    // 32761, wraps by 65520 to -32759.
    EXPECT_EQ(AngleUnitsDifference(0, 32760), -32760);
    EXPECT_EQ(AngleUnitsDifference(32761, 0), -32759);
    struct Between {
        int32_t a, lo, hi;
        bool expected;
    };
    // The range runs upward from lo to hi and may pass through 0, so 350..10 holds 355 and 5 but
    // not 20. Equal ends mean the full circle, which is why both 0 and 200 lie in 30..30.
    for (const Between& c : {Between{5, 350, 10, true}, Between{20, 350, 10, false}, Between{355, 350, 10, true},
                             Between{0, 30, 30, true}, Between{200, 30, 30, true}, Between{40, 30, 50, true},
                             Between{29, 30, 50, false}})
        EXPECT_EQ(IsAngleBetween(c.a, c.lo, c.hi), c.expected) << c.a << " in " << c.lo << ".." << c.hi;
}

TEST_F(NavigatorTest, TurnsAreClampedToTheTurnLimitOnTheTargetsSide) {
    Nav().turnLimit = 15;
    // With a limit of 15 the reachable arc is 335 to 5 degrees. A target of 90 lies 100 degrees
    // ahead and gives 5; a target of 250 lies 100 degrees behind and gives 335.
    NavigatorHeading(&Nav(), 350);
    // Within the arc the target itself; beyond it the arc's end on the target's side, through 0.
    EXPECT_EQ(ClampTurnToward(&Nav(), 0, 0, DegreesToAngle(0)), DegreesToAngle(0));
    EXPECT_EQ(ClampTurnToward(&Nav(), 0, 0, DegreesToAngle(90)), DegreesToAngle(5));
    EXPECT_EQ(ClampTurnToward(&Nav(), 0, 0, DegreesToAngle(250)), DegreesToAngle(335));
    // A negative argument leaves the heading alone and just returns it, so the call serves as both
    // setter and getter.
    EXPECT_EQ(NavigatorHeading(&Nav(), -999), 350);
    EXPECT_EQ(NavigatorHeading(&Nav(), -10), 350);
}

TEST_F(NavigatorTest, SpriteDirectionsTurnWithTheSideTheSystemIsSeenFrom) {
    Face(0);
    GetStarSystem(0)->orientation = 1;
    // Seen from the other side the same heading gives 12 instead of 4, eight steps apart. With the
    // orientation at 0, turning from 0 to 90 degrees takes the direction from 12 to 8, so a
    // quarter turn is four steps.
    EXPECT_EQ(GetSpriteDirection(unit), 4);
    GetStarSystem(0)->orientation = 0;
    EXPECT_EQ(GetSpriteDirection(unit), 12);
    Face(90);
    EXPECT_EQ(GetSpriteDirection(unit), 8);
}

TEST_F(NavigatorTest, OrdersAreRecordedAsOneRequestWithTheNextSerial) {
    // A cruise shorter than 512 map units is a Go to.
    for (const auto& [distance, kind] : {std::pair{511, NavOrderGoTo}, std::pair{512, NavOrderCruiseTo}}) {
        // The distance is measured from the unit's own x of 8000, so 511 falls just under the
        // limit and 512 just reaches it.
        SetNavOrder(&Nav(), NavOrderCruiseTo, Point(8000 + distance, 8000));
        EXPECT_EQ(Nav().requestedKind, kind) << distance;
    }
    // The second request before an update wins; both carry the serial after the order in hand.
    const int32_t serial = Nav().destination.serial;
    // The new serial is counted from the destination's serial and not from the waiting request's,
    // so replacing a request does not use up another number.
    SetNavOrder(&Nav(), NavOrderGoTo, Point(9000, 8000));
    EXPECT_EQ(Nav().requested.serial, serial + 1);
    SetNavOrder(&Nav(), NavOrderThrustTo, Point(8000, 9000));
    EXPECT_EQ(Nav().requested.serial, serial + 1);
    EXPECT_EQ(Nav().requestedKind, NavOrderThrustTo);
    EXPECT_EQ(Nav().requested.y, 9000);

    // A travel order to a vessel goes to where it is; a place that is being deleted is refused.
    TestUnit* const other = MakeUnit(0, 8300, 8100);
    // The destination carries both the vessel and its coordinates. The request keeps the
    // coordinates and drops the pointer, so the unit does not follow the vessel if it moves on.
    Destination at = Point(8300, 8100);
    at.object = other;
    SetNavOrder(&Nav(), NavOrderGoTo, at);
    EXPECT_EQ(Nav().requested.object, nullptr);
    EXPECT_EQ(Nav().requested.x, 8300);
    AddToDeleteList(other);
    // The refusal leaves the earlier request untouched: the kind is still the Go to, not the full
    // stop asked for here.
    SetNavOrder(&Nav(), NavOrderFullStop, at);
    EXPECT_EQ(Nav().requestedKind, NavOrderGoTo);

    // The update is what turns a request into the order in hand: it takes over the serial and
    // kind, and a Go to enters its first phase.
    NavigatorUpdate(&Nav());
    EXPECT_EQ(Nav().destination.serial, serial + 1);
    EXPECT_EQ(Nav().orderKind, NavOrderGoTo);
    EXPECT_EQ(Nav().goToPhase, 1);
}

TEST_F(NavigatorTest, AnOrderStartsAtOnceWhileThePlayerAnswersThisUnitsPrompt) {
    // The unit sits at position 0 of the prompt queue and PromptState.index points there. That
    // match, together with the PromptOrders state, is what lets SetNavOrder start the order
    // without waiting for an update.
    AppendToPromptQueue(unit);
    PromptState.state = PromptOrders;
    PromptState.index = 0;
    Face(0);
    // Angles grow from +x toward +y, so a point straight along +y lies at 90 degrees. The first
    // turn is planned in the same call and stops at the limit, 0 + 15 degrees.
    SetNavOrder(&Nav(), NavOrderRotateToNewHeading, Point(8000, 9000));
    EXPECT_EQ(Nav().orderKind, NavOrderRotateToNewHeading);
    EXPECT_EQ(Nav().targetHeading, DegreesToAngle(90));
    EXPECT_EQ(Nav().desiredHeading, DegreesToAngle(15));

    // Another unit's order only waits.
    TestUnit* const other = MakeUnit(0, 8200, 8000);
    SetNavOrder(other->navigator.get(), NavOrderHoldPosition, Point(0, 0));
    EXPECT_EQ(other->navigator->orderKind, NavOrderFullStop);
    // Unequal serials are the sign of a waiting request; equal ones mean that nothing is left to
    // adopt.
    EXPECT_NE(other->navigator->requested.serial, other->navigator->destination.serial);
}

TEST_F(NavigatorTest, AnOrderButtonSendsTheFocusUnitToTheHookAsThePlayersOwnOrder) {
    NavigationButtonHandler* const button = GetNavigationButtonHandler(3);
    ASSERT_NE(button, nullptr);
    // Valid indices run from 0 to NavigationButtonCount - 1; the count itself yields null rather
    // than a handler.
    EXPECT_EQ(GetNavigationButtonHandler(NavigationButtonCount), nullptr);
    // The kind is set by hand so that the outcome does not depend on which order button 3 normally
    // carries.
    button->kind = NavOrderGoTo;
    human->hook = Point(9000, 8500);
    EXPECT_EQ(button->OnEvent(nullptr, NavigationClick), 0u);  // no focus unit yet
    human->focusUnit = unit;
    EXPECT_EQ(button->OnEvent(nullptr, NavigationClick), 1u);
    EXPECT_EQ(Nav().requestedKind, NavOrderGoTo);
    EXPECT_EQ(Nav().requested.x, 9000);
    // The tag goes onto the order and not onto the hook it was taken from, so the player's hook
    // can be used again with its parameter still 0.
    EXPECT_EQ(Nav().requested.param, PlayerOrderTag);
    EXPECT_EQ(human->hook.param, 0);
}

TEST_F(NavigatorTest, InBattleAUnitIsBoundForItsNextPoint) {
    SetNavOrder(&Nav(), NavOrderGoTo, Point(9000, 8000));
    DateUnit();
    Destination out;
    NavDestinationOf(&Nav(), out);
    EXPECT_EQ(out.x, 9000);
    // In battle the answer is the next planned point in the unit's own star, although the Go to
    // toward 9000 is still in hand.
    Nav().inBattle = 1;
    // A recognisable value shows that the battle branch leaves the caller's serial alone instead
    // of filling in one.
    out.serial = 77;
    NavDestinationOf(&Nav(), out);
    EXPECT_EQ(out.x, Nav().nextX);
    EXPECT_EQ(out.star, 0);
    EXPECT_EQ(out.serial, 77);
}

TEST_F(NavigatorTest, TimedHoldsLastTheirParameterOrFourDateUnits) {
    struct Case {
        int16_t param;
        int32_t holds;
    };
    // Parameters from 1 to 10 are taken as the number of date units. The values just outside, 0,
    // 11 and -1, fall back to four.
    for (const Case& c : {Case{0, 4}, Case{11, 4}, Case{-1, 4}, Case{10, 10}, Case{1, 1}}) {
        Destination d = Point(0, 0);
        d.param = c.param;
        SetNavOrder(&Nav(), NavOrderHoldPositionTimed, d);
        // The first date unit adopts the order and uses up the parameter: it is cleared in the
        // destination, which now points at the unit itself. The count of held date units starts
        // after this.
        DateUnit();
        ASSERT_EQ(Nav().orderKind, NavOrderHoldPositionTimed) << c.param;
        EXPECT_EQ(Nav().destination.param, 0);
        EXPECT_EQ(Nav().destination.object, unit);
        int32_t held = 0;
        // The cap of 20 lies above the longest hold of 10, so an order that failed to end would
        // show up as a wrong count instead of an endless loop.
        while (Nav().orderKind == NavOrderHoldPositionTimed && held < 20) {
            DateUnit();
            ++held;
        }
        EXPECT_EQ(held, c.holds) << c.param;
    }
}

TEST_F(NavigatorTest, StoppingKeepsAPendingRequestPending) {
    Destination d = Point(0, 0);
    // Six date units are long enough for the hold to be still in hand when the stop comes.
    d.param = 6;
    SetNavOrder(&Nav(), NavOrderHoldPositionTimed, d);
    DateUnit();
    SetNavOrder(&Nav(), NavOrderGoTo, Point(9000, 8000));
    NavigatorStop(&Nav(), unit);
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
    // NavigatorStop ends the order in hand without making the serials equal, so the Go to is still
    // picked up by the next update.
    EXPECT_NE(Nav().requested.serial, Nav().destination.serial);
    const int32_t serial = Nav().requested.serial;
    DateUnit();
    EXPECT_EQ(Nav().destination.serial, serial);
}

TEST_F(NavigatorTest, RotatingTowardItsOwnSpotTurnsTheUnitAbout) {
    Face(30);
    // A point equal to the unit's own position has no direction, so the target becomes the
    // opposite heading: 30 + 180 = 210.
    SetNavOrder(&Nav(), NavOrderRotateToNewHeading, Point(8000, 8000));
    std::vector<int32_t> headings;
    // The order kind is still Full stop until the first update adopts the request, so the empty
    // list is what lets the loop begin.
    for (int i = 0; i < 30 && (headings.empty() || Nav().orderKind != NavOrderFullStop); ++i) {
        DateUnit();
        headings.push_back(HeadingDegrees());
    }
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
    EXPECT_EQ(HeadingDegrees(), 210);
    // 15 degrees a date unit: 12 turns, then the order ends.
    EXPECT_EQ(headings[1], 45);
    // The first entry is still 30, because the commit ran before the order was adopted. Twelve
    // turns of 15 follow, which makes 13 entries ending at 210.
    EXPECT_EQ(headings.size(), 13u);
    EXPECT_EQ(unit->x, 8000);
}

TEST_F(NavigatorTest, AGoToTurnsThenMovesTwiceTheManoeuvreSpeedAndEndsOnThePoint) {
    Face(0);
    // The distance of 95 is four steps of 20 and a last one of 15, so an uncut final step would
    // overshoot the point.
    SetNavOrder(&Nav(), NavOrderGoTo, Point(8095, 8000));
    std::vector<int32_t> xs;
    for (int i = 0; i < 20 && (xs.empty() || Nav().orderKind != NavOrderFullStop); ++i) {
        DateUnit();
        xs.push_back(unit->x);
    }
    // Facing the point already, it moves at once: 20 a step, the last step to the point.
    EXPECT_EQ(xs, (std::vector<int32_t>{8000, 8020, 8040, 8060, 8080, 8095}));
    EXPECT_EQ(Nav().goToPhase, 0);

    // A point one unit away is reached in the first moving step; the order ends at the next.
    SetNavOrder(&Nav(), NavOrderGoTo, Point(8096, 8000));
    DateUnit();
    // The arrival is planned here but not yet committed, which is why the order is still in hand.
    // The next date unit commits 8096 and then finds nothing left to do.
    EXPECT_EQ(Nav().nextX, 8096);
    EXPECT_EQ(Nav().orderKind, NavOrderGoTo);
    DateUnit();
    EXPECT_EQ(unit->x, 8096);
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
}

TEST_F(NavigatorTest, AUnitWithoutDrivesEndsItsGoToWhileItsDriftSlows) {
    // This set exists but is empty, unlike the missing set that MakeUnit leaves, so the navigator
    // can look for drives and find none.
    unit->componentSet = std::make_unique<ComponentSet>();
    Nav().speed = Nav().manoeuvreSpeed = 0;
    Nav().driftX = 5;
    Nav().driftY = -4;
    SetNavOrder(&Nav(), NavOrderGoTo, Point(9000, 8000));
    DateUnit();
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
    // The request is reset along with the order, so the Go to is not taken up again in the next
    // date unit.
    EXPECT_EQ(Nav().requestedKind, NavOrderFullStop);
    // Both axes lose one unit of size a step, whatever their sign. The first date unit takes two
    // steps, so (5, -4) passes through (4, -3) to (3, -2).
    std::vector<std::pair<int32_t, int32_t>> drift{{Nav().driftX, Nav().driftY}};
    for (int i = 0; i < 3; ++i) {
        DateUnit();
        drift.push_back({Nav().driftX, Nav().driftY});
    }
    // Two steps in the first date unit: the one of the order in hand, the one of the new order.
    EXPECT_EQ(drift, (std::vector<std::pair<int32_t, int32_t>>{{3, -2}, {2, -1}, {1, 0}, {0, 0}}));
}

TEST_F(NavigatorTest, FramesGlideTowardTheNextPointAndTheCommitIsExact) {
    struct Case {
        int32_t speedStep;
        std::vector<int32_t> xs;  // after each frame past the first
    };
    for (const Case& c : {Case{1, {}}, Case{10, {8050}}}) {
        // The commit at the end of each case leaves the unit at 8100, so the start is restored for
        // the next one.
        unit->x = 8000;
        Nav().nextX = 8100;
        Nav().nextY = 8000;
        Nav().heading = 0;
        Nav().desiredHeading = DegreesToAngle(20);
        // Frame 0 works out the steps for the whole date unit: 100 map units over 20 frames is 5 a
        // frame. The stored 640 is 5 * 128, so the step is kept in 128ths of a map unit.
        NavigatorSteer(&Nav(), 0, 0);
        EXPECT_EQ(Nav().frameStepX, 640);
        EXPECT_EQ(Nav().frameTurn, DegreesToAngle(20) / 20);
        std::vector<int32_t> xs;
        // Steering at each frame and steering once at frame 10 must agree on 8050, so the position
        // does not depend on how many frames are skipped.
        for (int32_t k = c.speedStep; k < 20; k += c.speedStep) {
            NavigatorSteer(&Nav(), k, 0);
            if (k == 10) EXPECT_EQ(unit->x, 8050);
            if (c.speedStep == 10) xs.push_back(unit->x);
        }
        EXPECT_EQ(xs, c.xs);
        // The commit copies the planned point and heading rather than adding one more step, so
        // rounding in the frame steps does not build up.
        NavigatorCommitMove(&Nav());
        EXPECT_EQ(unit->x, 8100);
        EXPECT_EQ(Nav().heading, DegreesToAngle(20));
    }
}

TEST_F(NavigatorTest, CrossingIntoAnotherSystemsCellsRefilesTheUnitWithItsPresence) {
    // The x cell picks the row of the grid, so these three writes give the first cells along x to
    // stars 0, 1 and 2.
    for (int32_t star = 0; star < 3; ++star) GalaxyGrid[star * GalaxyGridSize] = static_cast<int16_t>(star);
    PlayerAddStarship(human, unit);
    // The move from 16334 to 16434 crosses the cell border at 16384. Frame 5 puts the unit at
    // 16359, still in star 0, and frame 15 at 16409, in star 1.
    unit->x = 16384 - 50;
    Nav().nextX = 16384 + 50;
    Nav().nextY = unit->y;
    NavigatorSteer(&Nav(), 0, 0);
    NavigatorSteer(&Nav(), 5, 0);
    EXPECT_EQ(unit->starIndex, 0);
    NavigatorSteer(&Nav(), 15, 0);
    EXPECT_EQ(unit->starIndex, 1);
    EXPECT_EQ(PtrListIndexOf(&GetStarSystem(1)->mobile, reinterpret_cast<uintptr_t>(unit)) > 0, true);
    // PtrListIndexOf counts from 1 and returns 0 for a missing entry, so 0 here means that the
    // unit has left the old system's list.
    EXPECT_EQ(PtrListIndexOf(&GetStarSystem(0)->mobile, reinterpret_cast<uintptr_t>(unit)), 0);
    ASSERT_EQ(PtrListCount(&human->presenceStars), 1);
    EXPECT_EQ(PtrListGetAt(&human->presenceStars, 0), 1u);
    // The fixture tears down the galaxy before the players, so the unit is taken off the player's
    // list while both still exist.
    PlayerRemoveStarship(human, unit);
}

TEST_F(NavigatorTest, AKnockBackDecaysAndSpinsTheUnit) {
    Face(0);
    SetNavOrder(&Nav(), NavOrderGoTo, Point(9000, 8000));
    DateUnit();
    // The arguments are a direction in degrees and a speed. The order in hand is dropped at once,
    // and the unit is pushed along +x from here on.
    NavigatorDisrupt(&Nav(), 0, 150);
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
    std::vector<int32_t> speeds{Nav().knockBackSpeed};
    for (int i = 0; i < 11; ++i) {
        // Committing first makes x and heading the values the next step starts from, so the
        // differences checked below belong to a single step.
        NavigatorCommitMove(&Nav());
        const int32_t x = unit->x;
        const int32_t heading = HeadingDegrees();
        NavigatorSlowDown(&Nav());
        speeds.push_back(Nav().knockBackSpeed);
        EXPECT_EQ(Nav().nextX - x, Nav().knockBackSpeed);
        EXPECT_EQ(AngleToDegrees(Nav().desiredHeading), (heading + 60) % 360);
    }
    // The speed falls by 20 down to 90, by 10 down to 30, and by 1 after that. The unit moves by
    // the speed already reduced in that step, so the first push is 130 and not 150.
    EXPECT_EQ(speeds, (std::vector<int32_t>{150, 130, 110, 90, 80, 70, 60, 50, 40, 30, 29, 28}));
}

TEST_F(NavigatorTest, ADisruptionTheDateAfterAJumpLeavesTheUnitWhereItLanded) {
    Nav().jumpState = 2;
    // The destination is put far from the unit on purpose, so the checks can tell a destination
    // reset to the unit's own place from one left alone.
    Nav().destination = Point(30000, 8000, 1);
    Nav().jumpPoint = NewJumpPoint(Point(8000, 8000));
    NavigatorDisrupt(&Nav(), 90, 50);
    EXPECT_EQ(Nav().jumpPoint, nullptr);
    EXPECT_EQ(Nav().destination.x, unit->x);
    EXPECT_EQ(Nav().destination.star, 0);
    // The push of 50 is not taken up in this state; the jump is wound up instead.
    EXPECT_EQ(Nav().knockBackSpeed, 0);
}

TEST_F(NavigatorTest, AKeptPlaceWhoseObjectWasFreedIsDroppedUnread) {
    auto* const planet = new Marker(0, 8500, 8000);
    AddSpaceObject(planet);
    Destination at = Point(8500, 8000);
    at.object = planet;
    SetNavOrder(&Nav(), NavOrderCommanderOrder, at);
    DateUnit();
    ASSERT_EQ(Nav().destination.object, planet);
    // Freed outright, as the deletion pass frees a dying object.
    AddToDeleteList(planet);
    // This frees the object but leaves its address on the pending list, which is why
    // IsPendingDelete still answers true. From here on planet may be compared as an address but
    // must not be read through.
    DeletePendingObjects(0);
    EXPECT_FALSE(IsExistingObject(planet));
    EXPECT_TRUE(IsPendingDelete(planet));
    EXPECT_FALSE(IsLiveObject(planet));
    NavigatorTrackTarget(&Nav());
    EXPECT_EQ(Nav().destination.object, nullptr);

    // The same for a request that waits, and for the order in hand at the next step.
    auto* const second = new Marker(0, 8600, 8000);
    at.object = second;
    // The second marker becomes the order in hand and the third stays a waiting request, so one
    // update has to drop two dead pointers.
    SetNavOrder(&Nav(), NavOrderCommanderOrder, at);
    DateUnit();
    auto* const third = new Marker(0, 8700, 8000);
    at.object = third;
    SetNavOrder(&Nav(), NavOrderGoTo, at);
    delete second;
    delete third;
    DateUnit();
    EXPECT_EQ(Nav().orderKind, NavOrderFullStop);
    EXPECT_EQ(Nav().destination.object, nullptr);
    // Equal serials show that the dead request was used up and will not be tried again in the next
    // update.
    EXPECT_EQ(Nav().requested.serial, Nav().destination.serial);
}

TEST_F(NavigatorTest, OrderTextsNameThePlaceOrItsStar) {
    char text[64];
    auto* const planet = new Marker(1, 20000, 8000);
    planet->SetName("Korrin");
    Destination at = Point(20000, 8000, 1);
    at.object = planet;
    SetNavOrder(&Nav(), NavOrderGoTo, at);
    EXPECT_STREQ(NavOrderRequestText(&Nav(), text, sizeof text), "Go to Korrin requested");
    // The request text exists while a request waits; once the update has adopted it, the text is
    // empty and the status text takes over.
    DateUnit();
    EXPECT_STREQ(NavOrderRequestText(&Nav(), text, sizeof text), "");
    int32_t show = 0;
    EXPECT_STREQ(NavOrderStatusText(&Nav(), text, sizeof text, &show), "Going to Korrin");
    EXPECT_EQ(show, 1);
    // Being deleted: the place reads as its star's position.
    AddToDeleteList(planet);
    const std::string beta = GetStarName(1);
    // Comparing with a std::string makes this a comparison of the characters and not of two
    // pointers.
    EXPECT_EQ(NavOrderStatusText(&Nav(), text, sizeof text, &show), "Going to " + beta + " Position");
    // A short buffer gets as much as fits.
    char small[9];
    // The eight characters of "Going to" and the terminating zero fill the nine bytes exactly.
    EXPECT_STREQ(NavOrderStatusText(&Nav(), small, sizeof small, &show), "Going to");
    // The player already looks there: nothing to mark.
    human->hook = Point(20000, 8000, 1);
    NavOrderStatusText(&Nav(), text, sizeof text, &show);
    EXPECT_EQ(show, 0);

    // A cruise to a ship always reads with its star's position.
    TestUnit* const ship = MakeUnit(2, 40000, 8000);
    ship->SetName("Vela");
    // Just the object of the hook changes; its coordinates and star remain those of Beta, although
    // the ship is in star 2. That is why the cruise and thrust texts name Beta while the Go to
    // text names the ship.
    human->hook.object = ship;
    EXPECT_EQ(NavOrderMenuText(NavOrderCruiseTo, text, sizeof text, unit), "Cruise to " + beta + " Position");
    EXPECT_STREQ(NavOrderMenuText(NavOrderGoTo, text, sizeof text, unit), "Go to Vela");
    EXPECT_EQ(NavOrderMenuText(NavOrderThrustTo, text, sizeof text, unit), "Thrust to " + beta + " Position");
    EXPECT_STREQ(NavOrderMenuText(NavOrderAttack, text, sizeof text, unit), "");
    unit->disruptionTicks = 3;
    Nav().orderKind = NavOrderTractored;
    // A tractored unit with disruption ticks left reads as adrift. The last argument may be null
    // when the caller has no use for the mark.
    EXPECT_STREQ(NavOrderStatusText(&Nav(), text, sizeof text, nullptr), "Adrift");
}

TEST_F(NavigatorTest, APortalThroughAnUnlearnedWormholeReadsUnknown) {
    auto* const end = new Wormhole(0);
    end->SetName("Rift");
    unit->objectBeneath = end;
    Destination at = Point(0, 0, 0);
    SetNavOrder(&Nav(), NavOrderPortalTo, at);
    // The kind is written directly so that the status reads as a portal under way without running
    // an update, which would start the travel itself.
    Nav().orderKind = NavOrderPortalTo;
    char text[64];
    EXPECT_STREQ(NavOrderStatusText(&Nav(), text, sizeof text, nullptr), "Portaling to Unknown Wormhole");
    // The name shows once player 1, the human here, knows where this end leads; the same object
    // reads differently before and after the call.
    WormholeMarkDestinationKnown(end, 1);
    EXPECT_STREQ(NavOrderStatusText(&Nav(), text, sizeof text, nullptr), "Portaling to Rift");
    // Anything else it stands on reads by its own name.
    auto* const planet = new Marker(0, 8000, 8000);
    planet->SetName("Dock");
    unit->objectBeneath = planet;
    EXPECT_STREQ(NavOrderStatusText(&Nav(), text, sizeof text, nullptr), "Portaling to Dock");
    // The pointer is cleared before the fixture destroys the galaxy, so it cannot be left pointing
    // at a freed object.
    unit->objectBeneath = nullptr;
}

}  // namespace
