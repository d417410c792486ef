// Travel in a started game on the booted engine: the human's scout cruises with drive burns,
// jumps with its drives, and finds its way through gates and wormholes. The steps run once per
// date unit; between them the test commits the planned move the way the unit's tick does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_route.h"
#include "command/navigation/navigator_stop.h"
#include "command/navigation/navigator_travel.h"
#include "engine/app.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/freighter.h"
#include "galaxy/jump_points.h"
#include "galaxy/stars.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/galaxy_grid.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/tractor.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

// A drive's ten burns from rest, each adding its thrust.
std::vector<int32_t> TenBurnsOf(int32_t thrust) {
    // For a thrust of 20 this gives 20, 40 and so on up to 200, the speed after each of the ten
    // dates.
    std::vector<int32_t> speeds;
    for (int32_t i = 1; i <= 10; ++i) speeds.push_back(i * thrust);
    return speeds;
}

// With this bit in unitFlags the route search makes use of wormholes; the route test clears it to
// make the jump gate the way instead.
constexpr uint32_t WormholeTap = 0x800;

// Tests write the navigator's fields directly and call the single step functions, so one date unit
// of cruising or jumping can be checked alone. The pointers kept here are borrowed from the
// started game and are good until TearDown.
class TravelGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here keeps the lines below from reading players and ships of a game
        // that did not start.
        ASSERT_TRUE(testgame::BootTwoCivilizationGame(57));
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        nav = scout->navigator.get();
        set = scout->componentSet.get();
        // Only what each test fits: no generator, no other energy user.
        Strip();
        // A date other than zero lets a recorded start date be told from an unset one, as the
        // check on cruiseStartDate needs.
        CurrentDate.currentDate = 100;
    }
    void TearDown() override {
        // The order runs from the inside out: a popup still open, then the game, then the engine
        // that both rest on.
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    // Index 0 is removed until the count reaches zero, which relies on the remaining components
    // closing up behind it.
    void Strip() {
        while (set->installed > 0) RemoveComponent(set, 0, 0);
        // The generator count is a field of its own that the tests also write directly, so it is
        // set to zero explicitly.
        set->generators = 0;
    }
    // Adding may move the components already there: look them up afterwards.
    Component* AddDrive(const char* code, bool charged = true) {
        // The returned pointer holds until the next component is added. A code that cannot be
        // fitted is reported here by its name, before a test goes on to use the drive.
        const int32_t index = AddComponentByCode(set, code, 0, 0, 0);
        EXPECT_NE(index, NoComponent) << code;
        Component* const c = GetComponent(set, index);
        // A drive must hold its full ChargeNeeded before a cruise can claim it, so an uncharged
        // one is how a test makes a cruise fail to start.
        if (c && charged) c->charge = ComponentType(*c)->ChargeNeeded();
        return c;
    }
    // The position counts within the list of drives, whose entries are indices into the whole set;
    // the two numbers differ as soon as something else is fitted.
    Component* DriveAt(int32_t position) { return GetComponent(set, GetCategoryList(set, ListDrives)[position]); }
    // Finds a drive again by its code after later additions may have moved it. With two drives of
    // the same code it returns the first, and null when there is none.
    Component* Drive(const char* code) {
        for (const int8_t entry : GetCategoryList(set, ListDrives))
            if (Component* const c = GetComponent(set, entry); std::string(ComponentType(*c)->Code()) == code) return c;
        return nullptr;
    }
    // The count of burns in hand is kept in a word of the component's geometry. It rises by one
    // with each burn and falls again while braking.
    static int32_t Burns(const Component* c) { return c->geometry[DriveBurnCountWord]; }

    void Place(int32_t x, int32_t y) {
        // The planned point is moved along with the ship, or the next commit would pull it back to
        // the old plan.
        scout->SetPosition(x, y);
        nav->nextX = x;
        nav->nextY = y;
    }
    // A cruise facing its destination, dx east of the scout.
    void StartCruise(int32_t dx) {
        // The order is written straight into the navigator, past SetNavOrder, so a distance that
        // would be changed to a Go to can still be tried as a cruise.
        nav->destination.x = scout->x + dx;
        nav->destination.y = scout->y;
        nav->destination.star = scout->GetStarIndex();
        nav->orderKind = nav->requestedKind = NavOrderCruiseTo;
        // The cruise starts in its turning stage, but the heading set below already points at the
        // destination, so the first step goes straight on to a burn.
        nav->cruiseStage = CruiseStageTurning;
        nav->heading = nav->desiredHeading = 0;
        Place(scout->x, scout->y);
    }
    // One date unit: the step, then the commit of the planned point and heading.
    void CruiseDate() {
        // The last argument is the built-in drive of a hull without a component set; the scout has
        // a set, so it passes null.
        CruiseStep(nav, scout->x, scout->y, nullptr);
        scout->SetPosition(nav->nextX, nav->nextY);
        nav->heading = nav->desiredHeading;
        ++CurrentDate.currentDate;
    }
    // Cruises until the order ends; the cruise speed after each date.
    std::vector<int32_t> CruiseToEnd() {
        std::vector<int32_t> speeds;
        // The limit of 500 dates turns a cruise that does not end into a failed check rather than
        // an endless loop.
        for (int32_t i = 0; i < 500 && nav->orderKind == NavOrderCruiseTo; ++i) {
            CruiseDate();
            speeds.push_back(nav->cruiseSpeed);
        }
        return speeds;
    }
    void StartJump(int32_t kind, int32_t x, int32_t y, uint8_t gate = 0) {
        nav->destination.x = x;
        nav->destination.y = y;
        // The star is looked up from the grid cell of the target, so the destination's star agrees
        // with its coordinates.
        nav->destination.star = GetGalaxyGridCell(x, y);
        nav->orderKind = nav->requestedKind = static_cast<int16_t>(kind);
        // State 1 is a jump still to be made and state 2 the arrival. A gate value of 1 marks a
        // passage that does not use the ship's own drives.
        nav->jumpState = 1;
        nav->gateJump = gate;
        nav->jumpDate = GetCurrentDate();
    }
    // One date unit of a jump, landing on the arrival date as the commit does.
    void JumpDate() {
        JumpStep(nav);
        // JumpStep does not move the ship itself; reaching state 2 is the signal to put it down at
        // the destination.
        if (nav->jumpState == 2) Place(nav->destination.x, nav->destination.y);
        ++CurrentDate.currentDate;
    }
    static Wormhole* NewEnd(int32_t star) {
        auto* const end = new Wormhole(star);
        // Ends are paired by their place in the list, 0 with 1 and 2 with 3, so the order of the
        // calls decides which ends belong together.
        PtrListAppendPtr(&WormholeList, end);
        return end;
    }

    Player* human = nullptr;
    Starship* scout = nullptr;
    World* home = nullptr;
    Navigator* nav = nullptr;
    ComponentSet* set = nullptr;
};

TEST_F(TravelGame, OneDriveBurnsTenTimesPaysOnceAndBrakesOntoThePoint) {
    Component* const rocket = AddDrive("RoDr");
    const int32_t thrust = 20 * DriveThrustScale;
    // The distance is far more than ten burns and their braking need, so the cruise reaches full
    // speed and coasts.
    StartCruise(20000 * DriveThrustScale);
    // The target is kept aside because ending an order may rewrite the destination.
    const int32_t tx = nav->destination.x, ty = nav->destination.y;
    CruiseDate();
    EXPECT_EQ(nav->cruiseSpeed, thrust);
    // The whole charge is taken with the first burn, and the commander is told to sort its energy
    // users again.
    EXPECT_EQ(rocket->charge, 0);
    EXPECT_EQ(scout->commander->resortEnergy, 1);
    EXPECT_NE(nav->cruiseStartDate, 0u);
    // A full drive again: braking must not pay a second time.
    rocket->charge = ComponentType(*rocket)->ChargeNeeded();
    std::vector<int32_t> speeds{nav->cruiseSpeed};
    for (const int32_t s : CruiseToEnd()) speeds.push_back(s);
    const std::vector<int32_t> burns(speeds.begin(), speeds.begin() + 10);
    EXPECT_EQ(burns, TenBurnsOf(thrust));
    // The eleventh date adds nothing: after ten burns the drive is used up and the ship coasts at
    // 10 * thrust.
    EXPECT_EQ(speeds[10], 10 * thrust);
    int32_t braking = 0;
    for (size_t i = 1; i < speeds.size(); ++i) braking += speeds[i] < speeds[i - 1];
    // Braking gives the burns back one a date, so ten burns mean ten dates on which the speed
    // falls.
    EXPECT_EQ(braking, 10);
    // The charge refilled after the first date is still whole, so neither the other nine burns nor
    // the braking took any of it.
    EXPECT_EQ(rocket->charge, ComponentType(*rocket)->ChargeNeeded());
    EXPECT_EQ(Burns(rocket), 0);
    EXPECT_EQ(scout->x, tx);
    EXPECT_EQ(scout->y, ty);
    EXPECT_EQ(nav->cruiseStage, 0);
    EXPECT_EQ(nav->orderKind, NavOrderFullStop);
}

// A hull with its drive built in (a freighter's): the cruise burns that drive ten times, charge or
// no charge, and brakes onto the point; the navigator's own update hands it the built-in drive.
TEST_F(TravelGame, ABuiltInDriveBurnsTenTimesAndTheUpdateHandsItOver) {
    // A freighter has no component set, so its drive comes from GetEmbeddedComponent and is passed
    // to CruiseStep by hand.
    const int32_t star = home->GetStarIndex();
    Freighter* const freighter = AllocFreighter(star, home, 0);
    ASSERT_NE(freighter, nullptr);
    Component* const drive = freighter->GetEmbeddedComponent();
    ASSERT_NE(drive, nullptr);
    ASSERT_EQ(freighter->componentSet, nullptr);
    // Giving the built-in drive a known type fixes its thrust at 20 * DriveThrustScale, the same
    // as the scout's in the test before.
    drive->typeIndex = FindTechnologyItem("RoDr")->serial;
    Navigator* const n = freighter->navigator.get();
    const auto start = [&](int32_t dx) {
        // Stopping first clears what is left of an earlier cruise, since this helper runs twice on
        // the same navigator.
        NavigatorStop(n, freighter);
        n->nextX = freighter->x;
        n->nextY = freighter->y;
        n->destination.x = freighter->x + dx;
        n->destination.y = freighter->y;
        n->destination.star = star;
        n->orderKind = n->requestedKind = NavOrderCruiseTo;
        n->cruiseStage = CruiseStageTurning;
        n->heading = n->desiredHeading = 0;
    };
    start(20000 * DriveThrustScale);
    const int32_t tx = n->destination.x;
    std::vector<int32_t> speeds;
    for (int32_t i = 0; i < 500 && n->orderKind == NavOrderCruiseTo; ++i) {
        CruiseStep(n, freighter->x, freighter->y, drive);
        freighter->SetPosition(n->nextX, n->nextY);
        n->heading = n->desiredHeading;
        ++CurrentDate.currentDate;
        speeds.push_back(n->cruiseSpeed);
        EXPECT_LE(Burns(drive), BurnsPerDrive);
    }
    // This must be a fatal check, because the next line takes the first ten entries and would run
    // past the end of a shorter list.
    ASSERT_GE(speeds.size(), 11u);
    EXPECT_EQ(std::vector<int32_t>(speeds.begin(), speeds.begin() + 10),
              TenBurnsOf(20 * DriveThrustScale));
    EXPECT_EQ(freighter->x, tx);
    EXPECT_EQ(n->orderKind, NavOrderFullStop);
    EXPECT_EQ(Burns(drive), 0);

    // Through the navigator's own update: the built-in drive moves it.
    start(20000);
    const int32_t x0 = freighter->x;
    // NavigatorUpdate is not given the drive, so the freighter moves off only if the update finds
    // the built-in one itself. The first dates are enough to see it.
    for (int32_t i = 0; i < 3; ++i) {
        NavigatorUpdate(n);
        freighter->SetPosition(n->nextX, n->nextY);
        ++CurrentDate.currentDate;
    }
    EXPECT_GT(freighter->x, x0);
    // The freighter was made by this test, so it is taken out of the game before the fixture ends
    // it.
    RetireFreighter(freighter);
}

TEST_F(TravelGame, TwoDrivesBurnInTurnAndBrakeInClaimOrder) {
    AddDrive("RoDr");
    AddDrive("RoDr");
    Component* const first = DriveAt(0);
    Component* const second = DriveAt(1);
    StartCruise(60000 * DriveThrustScale);
    // The first drive burns on dates 1 to 10 and the second on dates 11 to 20, which adds up to 20
    // * 20 = 400 times the scale.
    for (int32_t i = 0; i < 20; ++i) CruiseDate();
    EXPECT_EQ(nav->cruiseSpeed, 400 * DriveThrustScale);
    EXPECT_EQ(Burns(first), 10);
    EXPECT_EQ(Burns(second), 10);
    EXPECT_EQ(first->charge, 0);
    EXPECT_EQ(second->charge, 0);
    // The link records the order in which the drives were claimed, starting at 1, and braking
    // works through them in that order.
    EXPECT_EQ(first->link, 1);
    EXPECT_EQ(second->link, 2);
    // Braking releases the first drive's burns before the second's.
    bool firstEmptiedFirst = false;
    while (nav->orderKind == NavOrderCruiseTo && nav->cruiseSpeed > 0) {
        CruiseDate();
        if (Burns(first) == 0 && Burns(second) == 10) firstEmptiedFirst = true;
        // As long as the first drive has burns left the second must still hold its ten, so the two
        // are not released in parallel.
        if (Burns(first) > 0) EXPECT_EQ(Burns(second), 10);
    }
    // The loop above may leave at speed zero with the order still in hand, so the remaining dates
    // are run out here.
    CruiseToEnd();
    EXPECT_TRUE(firstEmptiedFirst);
    EXPECT_EQ(Burns(second), 0);
    EXPECT_EQ(scout->x, nav->destination.x);
    EXPECT_EQ(nav->orderKind, NavOrderFullStop);
}

TEST_F(TravelGame, ADriveSlotPastTheDriveListMeansNoDriveBurning) {
    AddDrive("RoDr");
    AddDrive("RoDr");
    Component* const spare = DriveAt(1);
    StartCruise(60000 * DriveThrustScale);
    CruiseDate();
    ASSERT_EQ(nav->driveSlot, 0);
    // As a loaded game or a shrunk list would leave it: the next charged drive is claimed.
    nav->driveSlot = 2;
    CruiseDate();
    // The speed of the first drive's burn is kept and the second adds its own: 20 + 20 = 40 times
    // the scale. The slot is now 1, the position of the claimed drive.
    EXPECT_EQ(nav->cruiseSpeed, 40 * DriveThrustScale);
    EXPECT_EQ(nav->driveSlot, 1);
    EXPECT_EQ(spare->charge, 0);
    EXPECT_EQ(Burns(spare), 1);
    // With no charged drive left the unit coasts on.
    nav->driveSlot = 99;
    CruiseDate();
    EXPECT_EQ(nav->cruiseSpeed, 40 * DriveThrustScale);
    EXPECT_EQ(nav->driveSlot, -1);
    EXPECT_EQ(nav->cruiseStage, CruiseStageUnderWay);
}

// A first burn needs more distance than it covers: exactly 20 * DriveThrustScale ends the cruise,
// and one unit more lets it start. The third case has distance enough but no charge.
TEST_F(TravelGame, ACruiseTooShortOrWithoutChargeEndsWhereTheUnitStands) {
    struct Case {
        int32_t distance;
        bool charged;
        bool ends;
    } const cases[] = {{20 * DriveThrustScale, true, true}, {20 * DriveThrustScale + 1, true, false}, {5000, false, true}};
    for (const Case& c : cases) {
        Strip();
        AddDrive("RoDr", c.charged);
        const int32_t x = scout->x;
        StartCruise(c.distance);
        CruiseDate();
        EXPECT_EQ(nav->orderKind == NavOrderFullStop, c.ends) << c.distance;
        EXPECT_EQ(nav->cruiseSpeed, c.ends ? 0 : 20 * DriveThrustScale) << c.distance;
        if (c.ends) {
            EXPECT_EQ(scout->x, x) << c.distance;
            // Ending in place moves the destination to the ship, so nothing is left to travel
            // toward.
            EXPECT_EQ(nav->destination.x, x) << c.distance;
        }
        // The second case leaves a cruise under way, so the stage is cleared before the next one
        // starts.
        nav->cruiseStage = 0;
    }
}

// A hop no burn of the ship's strongest drive fits is flown as a Go to: cruised, it would end
// where the ship stands, to be ordered again for ever.
TEST_F(TravelGame, ACruiseOrderShorterThanOneBurnIsFlownAsAGoTo) {
    // The limit is the larger of 512 and one burn of the strongest drive. One burn of "RoDr" is
    // below 512, so 512 is already a cruise; one of "HyDr" is 120 * DriveThrustScale, and that
    // exact distance is still a Go to.
    struct Case {
        const char* drive;
        int32_t distance;
        int32_t kind;
    } const cases[] = {{"RoDr", 511, NavOrderGoTo},    {"RoDr", 512, NavOrderCruiseTo}, {"HyDr", 700, NavOrderGoTo},
                       {"HyDr", 120 * DriveThrustScale, NavOrderGoTo}, {"HyDr", 120 * DriveThrustScale + 1, NavOrderCruiseTo}};
    for (const Case& c : cases) {
        Strip();
        AddDrive(c.drive);
        Destination place;
        place.x = scout->x + c.distance;
        place.y = scout->y;
        place.star = scout->GetStarIndex();
        // Here the order goes through SetNavOrder, where the kind is chosen; the steps of the
        // other cruise tests come after that choice.
        SetNavOrder(nav, NavOrderCruiseTo, place);
        EXPECT_EQ(nav->requestedKind, c.kind) << c.drive << " " << c.distance;
    }

    // Through the navigator's own updates the Hyper Drive ship reaches a point 700 away.
    Strip();
    AddDrive("HyDr");
    // The cases above left a request waiting, so the navigator is stopped before the trip starts
    // from a known place and heading.
    NavigatorStop(nav, scout);
    Place(scout->x, scout->y);
    nav->heading = nav->desiredHeading = 0;  // facing the point, east
    Destination place;
    place.x = scout->x + 700;
    place.y = scout->y;
    place.star = scout->GetStarIndex();
    SetNavOrder(nav, NavOrderCruiseTo, place);
    // The loop watches for the arrival and not for the end of the order, which can follow a date
    // later. The limit of 300 dates catches a ship that stays where it is.
    for (int32_t i = 0; i < 300 && !(scout->x == place.x && scout->y == place.y); ++i) {
        ++GameTime;
        NavigatorUpdate(nav);
        scout->SetPosition(nav->nextX, nav->nextY);
        nav->heading = nav->desiredHeading;
        ++CurrentDate.currentDate;
    }
    EXPECT_EQ(scout->x, place.x);
    EXPECT_EQ(scout->y, place.y);
}

// The two speeds follow different rules. The cruise speed is the thrust of the strongest active
// drive, so switching "TrDr" off drops it from 120 to 20. The manoeuvre speed still counts a drive
// that is switched off and loses its share when it is destroyed, and it also depends on the hull
// class.
TEST_F(TravelGame, DriveSpeedsComeFromActiveAndIntactDrives) {
    AddDrive("TrDr");
    AddDrive("RoDr");
    // The pointers are fetched after both additions, because the second one may have moved the
    // first.
    Component* const trans = Drive("TrDr");
    Component* const rocket = Drive("RoDr");
    ASSERT_TRUE(trans && rocket);
    struct Case {
        int16_t hullClass;
        uint8_t transInactive, transDestroyed;
        int32_t speed, manoeuvre;
    } const cases[] = {
        {0, 0, 0, 120 * DriveThrustScale, 40},
        {5, 0, 0, 120 * DriveThrustScale, 30},
        {5, 1, 0, 20 * DriveThrustScale, 30},
        {0, 1, 1, 20 * DriveThrustScale, 24},
    };
    for (const Case& c : cases) {
        scout->hullClass = c.hullClass;
        trans->inactive = c.transInactive;
        trans->destroyed = c.transDestroyed;
        rocket->inactive = 0;
        // The speeds are stored values, so a changed drive or hull has no effect on them until
        // this call.
        UpdateDriveSpeeds(nav, scout);
        EXPECT_EQ(nav->speed, c.speed) << c.hullClass << int(c.transInactive) << int(c.transDestroyed);
        EXPECT_EQ(nav->manoeuvreSpeed, c.manoeuvre) << c.hullClass << int(c.transInactive) << int(c.transDestroyed);
    }
}

TEST_F(TravelGame, TheDriveModeWeighsDistanceChargeAndGenerators) {
    Destination place;
    place.y = scout->y;
    // The modes are 0 for none, 1 for a cruise and 2 for a jump. Without drives the answer is 0,
    // and with a jump drive alone it is a jump even for a distance of 100.
    EXPECT_EQ(ChooseDriveMode(nav, place, nullptr, nullptr), 0);
    AddDrive("JuDr");
    place.x = scout->x + 100;
    EXPECT_EQ(ChooseDriveMode(nav, place, nullptr, nullptr), 2);
    AddDrive("RoDr");
    set->generators = 1;
    // Without a generator request the distance decides: up to 5632 a cruise, from 5633 a jump.
    // With the request the drive that is ready, marked 2, wins at either distance, and if neither
    // is ready the answer is to wait with 0.
    struct Case {
        int32_t distance;
        uint8_t cruiseReady, jumpReady;
        uint32_t requests;
        int32_t mode;
    } const cases[] = {
        {5632, 0, 0, 0, 1},
        {5633, 0, 0, 0, 2},
        {9000, 2, 0, RequestGenerators, 1},
        {100, 0, 2, RequestGenerators, 2},
        {100, 1, 1, RequestGenerators, 0},
    };
    for (const Case& c : cases) {
        int32_t x = 1000, y = 1000;
        place.x = x + c.distance;
        place.y = y;
        // The field driveState holds the readiness of the cruise and jumpLock that of the jump; in
        // both, 1 means still charging and 2 means ready.
        set->driveState = c.cruiseReady;
        set->jumpLock = c.jumpReady;
        scout->commander->requestMask = c.requests;
        EXPECT_EQ(ChooseDriveMode(nav, place, &x, &y), c.mode) << c.distance;
    }
}

TEST_F(TravelGame, AJumpWaitsForChargeLandsTheDateAfterAndSpendsIt) {
    Component* const jump = AddDrive("JuDr");
    int32_t tx = 0, ty = 0;
    home->GetPosition(&tx, &ty);
    const int32_t fromX = scout->x + 30000, fromY = scout->y;
    Place(fromX, fromY);
    StartJump(NavOrderJumpTo, tx, ty);
    // Charging for three dates: the jump slips each time.
    for (int32_t i = 0; i < 3; ++i) {
        set->jumpLock = 1;
        JumpDate();
        // The step moves the jump date on by one while the drives charge. JumpDate then advances
        // the calendar, so the two agree again after the call.
        EXPECT_EQ(nav->jumpDate, GetCurrentDate());
        EXPECT_EQ(nav->jumpPoint, nullptr);
    }
    set->jumpLock = 2;
    const uint32_t jumpDate = GetCurrentDate();
    JumpDate();
    // With the charge complete the date no longer slips. This first step opens the jump point
    // while the ship still stands at its start.
    EXPECT_EQ(nav->jumpDate, jumpDate);
    ASSERT_NE(nav->jumpPoint, nullptr);
    EXPECT_EQ(scout->x, fromX);
    EXPECT_EQ(scout->turnDirection, 1);
    JumpDate();
    EXPECT_EQ(nav->jumpState, 2);
    EXPECT_EQ(scout->x, tx);
    EXPECT_EQ(jump->charge, 0);
    EXPECT_EQ(scout->commander->resortEnergy, 1);
    // The pointer is copied because the navigator clears its own on the next date; the copy is
    // used to see that the jump point was marked as removed.
    JumpPoint* const point = static_cast<JumpPoint*>(nav->jumpPoint);
    // The third step closes the jump: the order ends, the state returns to 0 and the ship's turn
    // direction is reset.
    JumpDate();
    EXPECT_EQ(nav->orderKind, NavOrderFullStop);
    EXPECT_EQ(nav->jumpState, 0);
    EXPECT_EQ(nav->jumpPoint, nullptr);
    EXPECT_EQ(point->lifeState, LifeRemoved);
    EXPECT_EQ(scout->turnDirection, 0);
}

TEST_F(TravelGame, AFoldDriveFailsAtItsSecondArrival) {
    Component* const fold = AddDrive("FoDr");
    // Fitting the fold drive gives the ship this unit flag, which is checked before the jumps
    // begin.
    ASSERT_NE(HasUnitFlags(scout, 0x400), 0u);
    for (int32_t jump = 1; jump <= 2; ++jump) {
        StartJump(NavOrderJumpTo, scout->x + 20000 * jump, scout->y);
        // Three dates make one full jump: opening the point, landing, and ending the order.
        for (int32_t date = 0; date < 3; ++date) JumpDate();
        // The word counts the arrivals left. It reads 1 after the first jump and 0 after the
        // second, and at 0 the drive is destroyed.
        EXPECT_EQ(fold->geometry[1], 2 - jump);
        EXPECT_EQ(fold->destroyed, jump == 2 ? 1 : 0);
    }
    EXPECT_EQ(fold->failed, 1);
    // It was the sole drive aboard, so its loss must reach the stored speeds and leave nothing to
    // manoeuvre with.
    EXPECT_EQ(nav->manoeuvreSpeed, 0);
}

TEST_F(TravelGame, AHeldShipIsTowedSixtyUnitsBehindTheHolder) {
    SpaceObject* const other = PlayerStarshipAt(GetPlayer(2), 0);
    ASSERT_NE(other, nullptr);
    Component* const beam = GetComponent(set, AddComponentByCode(set, "TrBe", 0, 0, 0));
    ASSERT_NE(beam, nullptr);
    EngageTractor(beam, other);
    ASSERT_EQ(GetTractoredObject(set), other);
    Navigator* const towed = other->navigator.get();
    const uint16_t moves = towed->moveCount;
    nav->nextX = 50000;
    nav->nextY = 60000;
    // 90 degrees at 182 angle units each points along +y, so 60 units behind the holder means a y
    // smaller by 60 and the same x.
    nav->desiredHeading = 90 * 182;
    // The place is taken from the holder's planned point and heading, not from where it stands
    // now, so both ships arrive together at the next commit.
    HoldTractoredObject(set);
    EXPECT_EQ(towed->nextX, 50000);
    EXPECT_EQ(towed->nextY, 60000 - 60);
    EXPECT_EQ(towed->desiredHeading, 90 * 182);
    // The towing counts as one move of the held ship.
    EXPECT_EQ(towed->moveCount, moves + 1);
}

TEST_F(TravelGame, RoutesTakeGatesAndTheOtherEndOfAKnownWormhole) {
    // The started game may have wormholes of its own; they are cleared so that the pairs made
    // below have known places in the list.
    ClearWormholes();
    const int32_t start = scout->GetStarIndex();
    int32_t far = -1, other = -1;
    for (int32_t s = 0; s < GetStarTableCount(); ++s) {
        if (s == start) continue;
        // The destination is the star farthest from the start, which gives a shortcut the most to
        // save.
        if (far < 0 || StarDistance(start, s) > StarDistance(start, far)) far = s;
    }
    for (int32_t s = 0; s < GetStarTableCount(); ++s)
        if (s != start && s != far) other = s;
    // Pair 0: its even end here, its odd end at the destination star; pair 1 elsewhere. Only the
    // even end of pair 0 knows where it leads.
    Wormhole* const here = NewEnd(start);
    Wormhole* const there = NewEnd(far);
    NewEnd(other);
    NewEnd(other);
    // These masks hold one bit for each player id, so the human's knowledge is set without
    // touching the others'.
    here->seen |= 1u << HumanPlayerId;
    here->destinationKnown |= 1u << HumanPlayerId;
    // The second pair is known to everyone but joins a star to itself, so it is open to the search
    // and still brings nothing.
    GetWormholeEnd(2)->seen = GetWormholeEnd(3)->seen = 0xFFFF;
    GetWormholeEnd(2)->destinationKnown = GetWormholeEnd(3)->destinationKnown = 0xFFFF;
    scout->unitFlags |= WormholeTap;
    human->knowsWormholes = 1;
    CreateJumpGateAtWorld(home);
    // The gate has to be in the scout's own system for the tie between gate and wormhole to arise.
    ASSERT_EQ(home->GetStarIndex(), start);
    AddDrive("RoDr");
    // The stored speeds are brought up to date with the fitted drive before a route is weighed.
    UpdateDriveSpeeds(nav, scout);

    Destination goal;
    goal.star = far;
    GetStarObject(far)->GetPosition(&goal.x, &goal.y);
    // The gate here costs nothing onward, and nor does the wormhole: the later one wins the tie.
    RouteChoice route = SearchRoute(nav, start, goal);
    EXPECT_EQ(route.best, here);
    EXPECT_EQ(route.exit, there);
    // Standing on it, the unit is sent through to the other end of the same pair.
    int32_t wx = 0, wy = 0;
    here->GetPosition(&wx, &wy);
    Place(wx, wy);
    // Standing on the wormhole is told by objectBeneath as well as by the position, so both are
    // set by hand.
    scout->objectBeneath = here;
    TravelTo(nav, goal);
    EXPECT_EQ(nav->requestedKind, NavOrderPortalTo);
    EXPECT_EQ(nav->requested.object, there);
    int32_t x = wx, y = wy;
    // FindRoute writes the first leg's end into x and y, here the far end of the pair, and returns
    // 2 for the passage.
    EXPECT_EQ(FindRoute(nav, &x, &y, goal, 7), 2);
    there->GetPosition(&wx, &wy);
    EXPECT_EQ(x, wx);
    EXPECT_EQ(y, wy);
    // Without the tap the gate is the way: from its own spot it jumps straight on.
    scout->unitFlags &= ~WormholeTap;
    int32_t gx = 0, gy = 0;
    home->jumpGate->GetPosition(&gx, &gy);
    Place(gx, gy);
    scout->objectBeneath = home->jumpGate;
    TravelTo(nav, goal);
    // With the ship on the gate itself there is no approach to fly, so the request is the jump and
    // not a trip to the gate.
    EXPECT_EQ(nav->requestedKind, NavOrderJumpTo);
}

TEST_F(TravelGame, APortalJumpTeachesWhereTheWormholeLeads) {
    ClearWormholes();
    const int32_t start = scout->GetStarIndex();
    Wormhole* const here = NewEnd(start);
    // The remainder wraps from the last star to star 0, so with more than one star the two ends
    // lie in different systems.
    Wormhole* const there = NewEnd((start + 1) % GetStarTableCount());
    ASSERT_FALSE(WormholeDestinationKnown(here, HumanPlayerId));
    scout->objectBeneath = here;
    int32_t tx = 0, ty = 0;
    there->GetPosition(&tx, &ty);
    // The gate value of 1 makes this a transit through the wormhole beneath the ship, with the
    // other end as its target.
    StartJump(NavOrderPortalTo, tx, ty, 1);
    set->jumpLock = 1;  // charging drives do not hold a transit
    JumpDate();
    // One date is enough, and the knowledge is entered at both ends, so the way back is known too.
    // The player's general flag for wormholes is set with it.
    EXPECT_TRUE(WormholeDestinationKnown(here, HumanPlayerId));
    EXPECT_TRUE(WormholeDestinationKnown(there, HumanPlayerId));
    EXPECT_EQ(human->knowsWormholes, 1);
}

TEST_F(TravelGame, AnApproachGoesStraightWhenNearOrAtHomeAndCruisesOtherwise) {
    AddDrive("RoDr");
    struct Case {
        int32_t distance;
        uint8_t generators;
        int32_t kind;
    } const cases[] = {
        {5000, 0, NavOrderGoTo},  // a scout without generators in its home system
        {5000, 1, NavOrderCruiseTo},
        {300, 1, NavOrderGoTo},
    };
    // The same distance of 5000 gives a Go to or a cruise depending on the generators. At 300 the
    // unit goes straight there even with one.
    for (const Case& c : cases) {
        set->generators = c.generators;
        Destination place;
        place.x = scout->x + c.distance;
        place.y = scout->y;
        place.star = scout->GetStarIndex();
        // This places a request and leaves the order in hand alone, so the checks read the
        // requested fields and no update is run.
        ApproachDestination(nav, place);
        EXPECT_EQ(nav->requestedKind, c.kind) << c.distance << " " << int(c.generators);
        EXPECT_EQ(nav->requested.x, place.x);
    }
}

TEST_F(TravelGame, FindRouteCruisesStraightWithoutShortcuts) {
    AddDrive("RoDr");
    // The speed is written after the drive is fitted, so the estimate below rests on 10 and not on
    // the drive's own value.
    nav->speed = 10;
    nav->turnLimit = 15;
    Destination goal;
    goal.x = scout->x + 10000;
    goal.y = scout->y;
    goal.star = scout->GetStarIndex();
    int32_t x = scout->x, y = scout->y;
    // The estimate is 100 for the distance, the 11 passed in and 6 more, 117 in all. With no
    // shortcut the first leg ends at the goal itself.
    EXPECT_EQ(FindRoute(nav, &x, &y, goal, 11), 10000 / 100 + 11 + 6);
    EXPECT_EQ(x, goal.x);
    EXPECT_EQ(y, goal.y);
    nav->speed = 0;
    // The call before moved x to the goal, so it is set back to see that a ship without speed
    // still gets the goal written, with an estimate of 0.
    x = scout->x;
    EXPECT_EQ(FindRoute(nav, &x, &y, goal, 11), 0);
    EXPECT_EQ(x, goal.x);
}

}  // namespace
