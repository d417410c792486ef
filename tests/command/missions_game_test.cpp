// Missions, mission switching, the mission-target table and the unit decision in a real new game
// of three civilizations on the booted engine. Units do not move yet, so the tests read the
// orders the missions give, the table entries and the commanders' states; a counting allocator
// watches missions start and end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/allocation_counter.h"
#include "../support/new_game_fixture.h"
#include "../support/queued_news.h"
#include "command/commander.h"
#include "technology/component_set.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/missions/home_mission.h"
#include "command/navigation/navigator.h"
#include "command/world_governor.h"
#include "engine/app.h"
#include "engine/text_box.h"
#include "galaxy/cities.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/focus_unit.h"
#include "technology/component_set.h"
#include "players/mission_registration.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "command/mission_routines.h"
#include "engine/random.h"
#include "shell/new_game_setup.h"
#include "technology/research.h"
#include "shell/prompts.h"
#include "engine/program_entry.h"
#include "galaxy/object_refs.h"
#include "galaxy/stars.h"
#include "support/headless.h"
#include "technology/components/hulls.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

// Boots a headless game of three players and drives missions by direct calls. A test puts a target
// on the owner's hook, lets SetMission record the choice, then starts it with StartPendingMission
// or calls a mission's Begin and Execute itself. The results are read from the commander, the
// navigator's requested order, the players' mission-target tables and the queued news. Players,
// prompt state, game time and news queue are shared globals, so the order of resetting, draining
// and restoring them matters throughout.
class MissionsGame : public ::testing::Test {
protected:
    // The order matters: the engine must run before a game can be generated, and the players must
    // exist before their fleets are topped up to at least four ships. Tests index into those
    // fleets, and the capture test alone uses up three ships of player 2.
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, 91);
        for (int32_t id = 1; id <= 3; ++id) {
            ASSERT_NE(GetPlayer(id), nullptr);
            // Home reads the world at index 0, so a player without one must fail here before the
            // ship-building loop uses it.
            ASSERT_GE(PlayerWorldCount(GetPlayer(id)), 1);
            while (PlayerStarshipCount(GetPlayer(id)) < 4) ASSERT_NE(BuildStarshipOfHull(Home(id), 4, 1), nullptr);
        }
        // Discards whatever setup queued, because several tests compare the whole news text and
        // not just a part of it.
        testnews::TakeQueuedTexts();
    }
    // Runs even when a test stops at a failed assertion. Some tests leave a ship in the prompt
    // queue with the prompt state pointing at it, so both are cleared before the game that owns
    // the ship ends.
    void TearDown() override {
        ClearPromptState();
        ClearPromptQueue();
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    // The index is a position in the player's current list, not a lasting identity. Once a ship is
    // captured or removed, the same index names another ship, so tests keep the pointer when they
    // need the same one.
    static Starship* Ship(int32_t player, int32_t i = 0) { return AsStarship(PlayerStarshipAt(GetPlayer(player), i)); }
    static World* Home(int32_t player) { return static_cast<World*>(PlayerWorldAt(GetPlayer(player), 0)); }
    static Commander& Captain(SpaceObject* unit) { return *unit->commander; }

    // The stationary list also holds things other than planets, so the kind letter is checked
    // before the cast. Returns null when the system has no planet.
    static Planet* FirstPlanet(const StarSystem* system) {
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (o && o->kindLetter == 'p') return static_cast<Planet*>(o);
        }
        return nullptr;
    }
    // A star without a world, with a planet, that the player has not explored.
    static int32_t UnexploredStar(int32_t player) {
        // Passing -99 only asks for the explored mark; tests pass 1 or 0 in the same place to set
        // or clear it. The lowest matching star number wins, and -1 means there is none.
        for (int32_t s = 0; s < GetStarTableCount(); ++s) {
            StarSystem* const system = GetStarSystem(s);
            if (system && !StarSystemExploredBy(system, player, -99) && !system->hasWorld && FirstPlanet(system))
                return s;
        }
        return -1;
    }
    // The ship is on an Explore mission of the star, begun but not stepped.
    static void BeginExplore(Starship* ship, int32_t star) {
        // Begin takes no target, so the star travels through the owner's hook, which stays changed
        // afterwards. The mission field is set by hand because this path skips SetMission and
        // StartPendingMission, leaving the test to decide when each Execute step runs.
        Player* const owner = GetPlayer(ship->owner);
        SetHook(owner, StarPlace(star));
        GetMission(MissionExplore)->Begin(ship);
        ship->commander->mission = MissionExplore;
    }
    // Only the star and its coordinates are filled in. A target that also names an object gets it
    // from the caller.
    static Destination StarPlace(int32_t star) {
        Destination place;
        place.star = star;
        place.x = GetStarRecord(star)->x;
        place.y = GetStarRecord(star)->y;
        return place;
    }
    // Puts the ship over the object, in its system.
    // Shields on both sides: a computer captain then finds its ship fit and plans no refit trip.
    static void Shield(Starship* ship) {
        for (int32_t side = 0; side < 2; ++side) AddComponentByCode(ship->componentSet.get(), "LaSc", 0, 0, 0);
    }
    static void PlaceOver(Starship* ship, SpaceObject* object) {
        // The system changes first, then the position within it, and what lies beneath is
        // recomputed last. Without that last call, GetPlanetBeneath could still answer for the
        // ship's previous place.
        ship->SpaceObjectChangeStar(object->GetStarIndex());
        int32_t x = 0, y = 0;
        object->GetPosition(&x, &y);
        ship->SetPosition(x, y);
        ship->UpdateObjectBeneath();
    }
    // Starts a mission for the ship on the target through the owner's hook.
    static void StartMission(Starship* ship, int32_t mission, const Destination& target) {
        // SetMission has no target parameter, so the owner's hook carries it. The old hook is put
        // back before StartPendingMission runs, which relies on SetMission having already picked
        // the target up; the player's hook is the same after the call as before.
        Player* const owner = GetPlayer(ship->owner);
        const Destination saved = owner->hook;
        SetHook(owner, target);
        ship->commander->SetMission(ship, mission, 0);
        SetHook(owner, saved);
        StartPendingMission(ship);
    }
    // The navigator takes its request and is done with it at once (units do not move yet).
    static void RequestDone(Navigator* nav) {
        // Copying the request also copies its serial, so RequestedFresh turns false until another
        // order is given. Clearing both order kinds makes the ship look idle, and a later check of
        // requestedKind can then only see an order from the next Execute.
        nav->destination = nav->requested;
        nav->orderKind = NavOrderFullStop;
        nav->requestedKind = NavOrderFullStop;
    }
    static bool RequestedFresh(const Starship* ship) {
        // A lead of exactly one means one new order since the last was taken over: with the
        // destination at serial 4, the request must be at 5.
        return ship->navigator->requested.serial == ship->navigator->destination.serial + 1;
    }
};

// Covers both ways a choice begins. For an ordinary unit SetMission only fills the pending fields;
// for the unit being prompted it starts the mission and empties them before returning.
TEST_F(MissionsGame, AChosenMissionWaitsForTheCaptainUnlessItsUnitIsPrompted) {
    Starship* const ship = Ship(2);
    Commander& c = Captain(ship);
    const int32_t star = UnexploredStar(2);
    ASSERT_GE(star, 0);
    // The hook stays on this star through all three choices, so the Explore choice made under the
    // prompt also gets it as its destination.
    SetHook(GetPlayer(2), StarPlace(star));
    c.SetMission(ship, MissionExplore, 0);
    c.SetMission(ship, MissionHome, 3);  // the last choice wins
    EXPECT_EQ(c.mission, MissionNone);
    EXPECT_EQ(c.pendingMission, MissionHome);
    EXPECT_EQ(c.pendingFlag, 3);
    EXPECT_EQ(c.startPending, 1);

    // While the player answers this unit's prompt, the choice starts in the same call.
    AppendToPromptQueue(ship);
    // The orders state with index 0 selects the ship just appended, which is what makes it the
    // prompted unit.
    PromptState.state = PromptOrders;
    PromptState.index = 0;
    c.SetMission(ship, MissionExplore, 0);
    EXPECT_EQ(c.mission, MissionExplore);
    EXPECT_EQ(c.pendingMission, MissionNone);
    EXPECT_EQ(c.startPending, 0);
    EXPECT_EQ(c.destination.star, star);
    // Explore entries are keyed by star number, so the star itself serves as the lookup key.
    const MissionTargetEntry* const entry = FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionExplore, star);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(MissionTargetUnit(entry, 0), ship);

    // Cancelling an idle unit gives no order and leaves the table.
    ship->navigator->orderKind = NavOrderFullStop;
    // Taken before the cancel, so an unchanged serial shows that no stop order was sent to a unit
    // already at full stop.
    const int32_t serial = ship->navigator->requested.serial;
    c.SetMission(ship, MissionNone, 0);
    EXPECT_EQ(c.mission, MissionNone);
    EXPECT_EQ(ship->navigator->requested.serial, serial);
    EXPECT_EQ(FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionExplore, star), nullptr);
}

TEST_F(MissionsGame, CancellingStopsOnlyAMovingUnitAndAWorldNeverStartsAMission) {
    Starship* const ship = Ship(2);
    // With both the current and the requested order set to travel, the ship counts as moving, so
    // cancelling must issue exactly one new request, and that a full stop.
    ship->navigator->orderKind = NavOrderGoTo;
    ship->navigator->requestedKind = NavOrderGoTo;
    Captain(ship).SetMission(ship, MissionNone, 0);
    EXPECT_TRUE(RequestedFresh(ship));
    EXPECT_EQ(ship->navigator->requestedKind, NavOrderFullStop);

    World* const world = Home(2);
    Commander& governor = Captain(world);
    // Planted directly, so the checks below show that the attempt clears even a mission the world
    // already had, as well as leaving nothing pending.
    governor.mission = MissionExplore;
    governor.SetMission(world, MissionHome, 0);
    StartPendingMission(world);
    EXPECT_EQ(governor.mission, MissionNone);
    EXPECT_EQ(governor.pendingMission, MissionNone);
    EXPECT_EQ(governor.startPending, 0);
}

// Player 1 is the captor throughout. A hand-over must take the ship off the old owner's table in
// every case, and put it on the captor's only when the mission is kept.
TEST_F(MissionsGame, ACapturedUnitKeepsOnlyAMissionItsCaptorCanPursue) {
    Starship* const explorer = Ship(2);
    const int32_t star = UnexploredStar(2);
    StartMission(explorer, MissionExplore, StarPlace(star));
    ASSERT_EQ(Captain(explorer).mission, MissionExplore);
    // Here the ship changes hands: its owner reads 1 afterwards. The Explore mission is dropped,
    // and its entry in player 2's table goes with it.
    CommanderMissionEvent(explorer->commander.get(), explorer, 1, 2);
    EXPECT_EQ(Captain(explorer).mission, MissionNone);
    EXPECT_EQ(explorer->owner, 1);
    EXPECT_EQ(FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionExplore, star), nullptr);

    // An attacker of player 3's home system, taken by a captor at war with player 3 or not.
    const int32_t target = Home(3)->GetStarIndex();
    // Each pass takes whichever ship now stands first in player 2's list, since the earlier
    // captives have left it.
    for (const bool atWar : {true, false}) {
        Starship* const raider = Ship(2, 0);
        ASSERT_EQ(raider->owner, 2);
        Commander& c = Captain(raider);
        // The mission is assembled by hand instead of being started. Mission, destination and
        // table key have to agree, because the hand-over must find the old owner's entry from them
        // to remove it.
        c.mission = MissionAttack;
        c.destination = StarPlace(target);
        c.missionTargetKey = static_cast<uint32_t>(PlayerAddMissionTarget(GetPlayer(2), raider, MissionAttack, c.destination, 0));
        SetRelation(GetPlayer(1)->relations.get(), 3, atWar ? RelationAtWar : RelationNeutral);
        // Drained after the registration, so the empty-news check further down covers the
        // hand-over alone.
        testnews::TakeQueuedTexts();
        CommanderMissionEvent(raider->commander.get(), raider, 1, 2);
        EXPECT_EQ(raider->owner, 1);
        EXPECT_EQ(FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionAttack, target), nullptr);
        const MissionTargetEntry* const entry =
            FindMissionTargetEntry(GetPlayer(1)->missionTargets.get(), MissionAttack, target);
        if (atWar) {
            EXPECT_EQ(c.mission, MissionAttack);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(MissionTargetUnit(entry, 0), raider);
            // The hand-over is quiet: the human hears no attack advice.
            EXPECT_EQ(testnews::TakeQueuedTexts(), "");
            // One, not two: the old owner's entry has been taken off the system's count and the
            // captor's added.
            EXPECT_EQ(GetStarSystem(target)->attackCount, 1);
            // The kept attack is cancelled so that the count drops back to zero, which the check
            // after both branches expects and the next pass starts from.
            c.SetMission(raider, MissionNone, 0);
        } else {
            EXPECT_EQ(c.mission, MissionNone);
            EXPECT_EQ(entry, nullptr);
        }
        EXPECT_EQ(GetStarSystem(target)->attackCount, 0);
    }
}

// Follows the system's attack count and mask through shared, repeated and quiet registrations,
// ending with the removal of a unit that never registered.
TEST_F(MissionsGame, RaidersShareAnEntryAndAttacksAdviseTheHumanOnce) {
    MissionTargetTable* const table = GetPlayer(2)->missionTargets.get();
    StarSystem* const system = GetStarSystem(Home(3)->GetStarIndex());
    const Destination target = StarPlace(system->systemIndex);
    Starship* const a = Ship(2, 0);
    // The last position differs from the first as long as the player has more than one ship, which
    // the assertion below confirms.
    Starship* const b = Ship(2, PlayerStarshipCount(GetPlayer(2)) - 1);
    ASSERT_NE(a, b);
    AddMissionTarget(table, MissionRaid, &target, a, 0);
    AddMissionTarget(table, MissionRaid, &target, b, 0);
    const MissionTargetEntry* const entry = FindMissionTargetEntry(table, MissionRaid, system->systemIndex);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(MissionTargetUnitCount(entry), 2);
    EXPECT_EQ(MissionTargetOtherUnitCount(entry, a), 1);
    // The count goes up once for the shared entry, not once for each ship, so two raiders of one
    // player still make 1.
    EXPECT_EQ(system->attackCount, 1);
    // The mask has one bit for each attacking player, at the position of the player's number:
    // player 2 gives the value 4.
    EXPECT_EQ(system->attackerMask, 1u << 2);
    // Returns 0 while another unit remains on the entry and 1 when the last one leaves. Only then
    // do the system's count and mask drop.
    EXPECT_EQ(RemoveMissionTarget(table, MissionRaid, system->systemIndex, a), 0);
    EXPECT_EQ(system->attackCount, 1);
    EXPECT_EQ(RemoveMissionTarget(table, MissionRaid, system->systemIndex, b), 1);
    EXPECT_EQ(system->attackCount, 0);
    EXPECT_EQ(system->attackerMask, 0u);

    // The human without an ally, once for the first attacker; a quiet registration says nothing.
    MissionTargetTable* const human = GetPlayer(1)->missionTargets.get();
    Starship* const h = Ship(1);
    testnews::TakeQueuedTexts();
    AddMissionTarget(human, MissionAttack, &target, h, 0);
    AddMissionTarget(human, MissionAttack, &target, h, 0);
    // The expected text holds one line although the attack is registered twice, so a second advice
    // would break the comparison.
    const std::string line = std::string(": Your attack on ") + system->world->GetName() +
                             " should involve lots of starships\n";
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_EQ(news, CurrentDateText() + line);
    RemoveMissionTarget(human, MissionAttack, system->systemIndex, h);
    // Registering the same ship twice put it on the entry twice. One removal therefore leaves a
    // count of 1, and a second is needed before the capture is registered.
    EXPECT_EQ(MissionTargetUnitCount(FindMissionTargetEntry(human, MissionAttack, system->systemIndex)), 1);
    RemoveMissionTarget(human, MissionAttack, system->systemIndex, h);
    AddMissionTarget(human, MissionCapture, &target, h, 1);
    EXPECT_EQ(testnews::TakeQueuedTexts(), "");
    // A unit not on the entry still has its mission step cleared: the second mark of an attack,
    // the third of a capture.
    Starship* const other = Ship(3);
    // Any non-zero value would do: what matters is which of the two is reset. Removing a capture
    // must clear the mark at index 2 and leave the one at index 1 alone.
    other->commander->missionMarks[1] = 5;
    other->commander->missionMarks[2] = 5;
    // Zero, because the ship is not on the entry and so cannot be the last to leave it.
    EXPECT_EQ(RemoveMissionTarget(human, MissionCapture, system->systemIndex, other), 0);
    EXPECT_EQ(other->commander->missionMarks[1], 5);
    EXPECT_EQ(other->commander->missionMarks[2], 0);
}

TEST_F(MissionsGame, ExploringAPlanetHoldsTwoDateUnitsAndScansAfterFortyFrames) {
    Starship* const ship = Ship(2);
    Shield(ship);
    const int32_t star = UnexploredStar(2);
    StarSystem* const system = GetStarSystem(star);
    Planet* const planet = FirstPlanet(system);
    ASSERT_NE(planet, nullptr);
    planet->Record().sentryKind = 0;
    PlaceOver(ship, planet);
    ASSERT_EQ(GetPlanetBeneath(ship), planet);
    BeginExplore(ship, star);
    EXPECT_EQ(Captain(ship).destination.star, star);
    Mission* const explore = GetMission(MissionExplore);
    Navigator* const nav = ship->navigator.get();

    const uint32_t kept = GameTime;
    // A fixed start makes the limit easy to follow. The first step starts the scan at 1000; at
    // 1040 exactly 40 have passed and the ship is still told to hold; at 1041 the planet becomes
    // known.
    GameTime = 1000;
    nav->orderKind = NavOrderFullStop;
    explore->Execute(ship);
    EXPECT_EQ(nav->requestedKind, NavOrderHoldPositionTimed);
    EXPECT_EQ(nav->requested.param, 2);
    EXPECT_NE(ship->scanStart, 0);
    // The first hold has to be cleared away, or the next check would pass on the old request
    // without showing that Execute gave a second one.
    RequestDone(nav);
    GameTime += 40;
    explore->Execute(ship);
    EXPECT_EQ(nav->requestedKind, NavOrderHoldPositionTimed);
    EXPECT_FALSE(PlanetKnownTo(&planet->Record(), 2, -99, 1));
    RequestDone(nav);
    GameTime += 1;
    explore->Execute(ship);
    EXPECT_TRUE(PlanetKnownTo(&planet->Record(), 2, -99, 1));
    // Date units start only on a whole second of game time.
    GameTime = kept;
}

// Wisdom is won by scanning: a new age clears it and the scans of every system but the player's
// own, so a thorough explorer, who scanned all it could, can win it again in the next age.
TEST_F(MissionsGame, AFreshAgeLetsAThoroughExplorerScanAgainForFullWisdom) {
    Starship* const ship = Ship(2);
    Shield(ship);
    Player* const p = GetPlayer(2);
    ResearchState* const research = p->research.get();
    Mission* const explore = GetMission(MissionExplore);
    Navigator* const nav = ship->navigator.get();
    const int32_t home = Home(2)->GetStarIndex();
    // Collects the live planets of a system and gives an empty list for a missing system, so
    // callers can loop over star numbers without checking first.
    const auto planetsOf = [](int32_t star) {
        std::vector<Planet*> planets;
        const StarSystem* const system = GetStarSystem(star);
        for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (o && o->kindLetter == 'p' && IsLiveObject(o)) planets.push_back(static_cast<Planet*>(o));
        }
        return planets;
    };
    // The home system is explored, its planets scanned.
    for (Planet* const planet : planetsOf(home)) EXPECT_TRUE(PlanetKnownTo(&planet->Record(), 2, -99, 1));
    // Every planet of the free systems, through the mission's own scan.
    const auto scanAll = [&] {
        // Scans every planet still unknown in the unowned systems, then returns the wisdom
        // percentage. The game clock is run forward for the scans and put back at the end.
        const uint32_t kept = GameTime;
        for (int32_t s = 0; s < GetStarTableCount(); ++s) {
            if (s == home || StarSystemOwner(GetStarSystem(s)) != 0) continue;
            for (Planet* const planet : planetsOf(s)) {
                // Planets already known are skipped, so the second run scans again only what the
                // new age has cleared.
                if (PlanetKnownTo(&planet->Record(), 2, -99, 1)) continue;
                PlaceOver(ship, planet);
                BeginExplore(ship, s);
                // The jump and the zeroed scan start separate this planet from the one before. The
                // first Execute then starts a new scan, and the second, 41 later, is just past the
                // limit of 40 and completes it.
                GameTime += 1000;
                ship->scanStart = 0;
                nav->orderKind = NavOrderFullStop;
                explore->Execute(ship);
                RequestDone(nav);
                GameTime += 41;
                explore->Execute(ship);
                RequestDone(nav);
            }
        }
        GameTime = kept;
        return CurrentWisdomPercent(research);
    };
    // Both figures start from zero so that the percentage reflects the scans made here and not
    // what the new game already granted.
    research->wisdom = research->wisdomTotal = 0;
    ASSERT_EQ(scanAll(), 100);
    const int32_t age = p->age;
    // Without a later age to reach, the reset below could not be tested.
    ASSERT_LT(age, LastAge());
    ReachNextAge(research);
    ASSERT_EQ(p->age, age + 1);
    EXPECT_EQ(CurrentWisdomPercent(research), 0);
    for (int32_t s = 0; s < GetStarTableCount(); ++s) {
        if (s == home || StarSystemOwner(GetStarSystem(s)) != 0) continue;
        for (Planet* const planet : planetsOf(s)) EXPECT_FALSE(PlanetKnownTo(&planet->Record(), 2, -99, 1)) << s;
    }
    for (Planet* const planet : planetsOf(home)) EXPECT_TRUE(PlanetKnownTo(&planet->Record(), 2, -99, 1));
    EXPECT_EQ(scanAll(), 100);
}

TEST_F(MissionsGame, ASystemWithNothingLeftIsMarkedExploredAndHandedBackInOneStep) {
    Starship* const ship = Ship(2);
    Shield(ship);
    const int32_t star = UnexploredStar(2);
    StarSystem* const system = GetStarSystem(star);
    ASSERT_FALSE(system->hasWorld);
    // Marks each planet as known to player 2 without sending the ship to scan it.
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (o && o->kindLetter == 'p') PlanetKnownTo(&static_cast<Planet*>(o)->Record(), 2, 1, 0);
    }
    // Debris would be something left to explore, and the mission could not finish in a single
    // step.
    system->debrisCount = 0;
    ship->SpaceObjectChangeStar(star);
    BeginExplore(ship, star);
    // Zeroed first, so the 1 found after the step can only come from the mission handing the ship
    // back.
    GetPlayer(2)->routePending = 0;
    ship->navigator->orderKind = NavOrderFullStop;
    GetMission(MissionExplore)->Execute(ship);
    EXPECT_TRUE(StarSystemExploredBy(system, 2, -99));
    EXPECT_EQ(GetPlayer(2)->routePending, 1);
    // Explored now: the same target is refused.
    EXPECT_EQ(GetMission(MissionExplore)->IsTargetValid(ship, &Captain(ship).destination), 0);
}

TEST_F(MissionsGame, TheLastAgeWithAnOpponentCutsTheExploreWeightToAFifth) {
    Starship* const ship = Ship(2);
    Player* const p = GetPlayer(2);
    Mission* const explore = GetMission(MissionExplore);
    Destination out;
    int32_t area = -1;
    p->age = 0;
    // The weight at age 0 is the yardstick for the later calls. It has to be positive, or the
    // comparison with a fifth of it would mean nothing.
    const int32_t full = explore->ChooseTarget(ship, &out, &area);
    ASSERT_GT(full, 0);
    EXPECT_EQ(area, 0);
    p->age = static_cast<uint8_t>(LastAge());
    EXPECT_EQ(explore->ChooseTarget(ship, &out, &area), full) << "no opponent yet";
    // Hostility toward player 3 supplies the opponent. The cut divides in whole numbers but never
    // goes below 1: a weight of 12 becomes 2, and a weight of 3 would become 0 but is raised to 1.
    SetHostility(p->relations.get(), 3, 1);
    EXPECT_EQ(explore->ChooseTarget(ship, &out, &area), std::max(full / 5, 1));

    // A human's captain told to mind exploration keeps the whole weight, also as its area weight.
    Starship* const scout = Ship(1);
    Player* const human = GetPlayer(1);
    SetCombatMode(scout, 2);
    human->age = 0;
    int32_t humanArea = 0;
    const int32_t humanFull = explore->ChooseTarget(scout, &out, &humanArea);
    ASSERT_GT(humanFull, 0);
    human->age = static_cast<uint8_t>(LastAge());
    SetHostility(human->relations.get(), 3, 1);
    AreaOfConcern(scout->commander.get(), 1);
    // The last age and an opponent both apply here, yet the concern for exploration overrides the
    // cut. Switching to another concern brings the cut back and sets the area weight to 0.
    EXPECT_EQ(explore->ChooseTarget(scout, &out, &humanArea), humanFull);
    EXPECT_EQ(humanArea, humanFull);
    AreaOfConcern(scout->commander.get(), 2);
    EXPECT_EQ(explore->ChooseTarget(scout, &out, &humanArea), std::max(humanFull / 5, 1));
    EXPECT_EQ(humanArea, 0);
}

TEST_F(MissionsGame, AMissionTextStopsAtItsSixtyThreeCharacters) {
    Starship* const ship = Ship(2);
    const int32_t star = UnexploredStar(2);
    BeginExplore(ship, star);
    // Seventy letters are more than enough: "Explore " takes 8 of the 63 characters, so 55 of them
    // survive.
    const std::string name(70, 'Q');
    std::vector<std::string> names;
    std::vector<const char*> texts;
    for (int32_t s = 0; s < GetStarTableCount(); ++s) names.push_back(s == star ? name : "S");
    // The pointers are taken only after the list of names is complete. Growing that list could
    // move its strings and leave earlier pointers dangling.
    for (const std::string& n : names) texts.push_back(n.c_str());
    SetStarNames(texts.data(), static_cast<int32_t>(texts.size()));
    // Confirms that the star table holds the whole name, so any shortening seen below happens in
    // Describe.
    ASSERT_EQ(std::string(GetStarName(star)), name);
    int32_t outStar = -1;
    const std::string text = GetMission(MissionExplore)->Describe(ship, &Captain(ship).destination, 1, &outStar);
    EXPECT_EQ(text, ("Explore " + name).substr(0, 63));
    EXPECT_EQ(outStar, star);
}

TEST_F(MissionsGame, HookingAnOwnCityTakesTheShipHomeToItsWorld) {
    Starship* const ship = Ship(1);
    World* const home = Home(1);
    ASSERT_GT(PtrListCount(&home->cities), 0);
    Destination city;
    city.object = PtrListGetPtr<SpaceObject>(&home->cities, 0);
    RefreshDestination(&city);
    SetHook(GetPlayer(1), city);
    // The hook names a city, but the answer is the world it belongs to.
    EXPECT_EQ(ChooseHomeWorld(ship), home);
    // No destination is passed, so the text has to come from the choice of home itself, and it
    // names the world and not the city.
    const std::string text = GetMission(MissionHome)->Describe(ship, nullptr, 1, nullptr);
    EXPECT_EQ(text, std::string("Return to ") + home->GetName());
    // Hooked elsewhere, a ship over its home gets no Home weight.
    PlaceOver(ship, home);
    Destination out;
    int32_t area = 0;
    // Repeated so that a choice depending on a random draw would have many chances to show a
    // weight other than zero.
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(GetMission(MissionHome)->ChooseTarget(ship, &out, &area), 0);
}

TEST_F(MissionsGame, TheDecisionRespectsWhoChoosesTheMission) {
    // A human's ship whose captain only handles combat: the mission goes, the hook moves.
    Starship* const scout = Ship(1);
    Player* const human = GetPlayer(1);
    SetCombatMode(scout, 1);
    scout->SpaceObjectChangeStar(Home(2)->GetStarIndex());  // away from home: no arrival yet
    scout->UpdateObjectBeneath();
    Destination home;
    home.object = Home(1);
    RefreshDestination(&home);
    StartMission(scout, MissionHome, home);
    ASSERT_EQ(Captain(scout).mission, MissionHome);
    Destination before;
    // The value -1 is no star, so any change to it shows that the hook has been moved to a
    // suggestion.
    before.star = -1;
    SetHook(human, before);
    // A single decision may not produce a suggestion, so up to ten are made, stopping once the
    // hook has moved.
    for (int32_t i = 0; i < 10 && human->hook.star == -1; ++i) PlayerDecideUnit(human, scout, 0);
    EXPECT_EQ(Captain(scout).mission, MissionNone);
    EXPECT_EQ(Captain(scout).pendingMission, MissionNone);
    EXPECT_NE(human->hook.star, -1) << "the hook points at the suggestion";

    // Sent home while on the way home: nothing changes.
    Starship* const ship = Ship(2);
    // The Home mission is given an empty target and still starts, so it has to find the ship's
    // home by itself.
    StartMission(ship, MissionHome, Destination{});
    ASSERT_EQ(Captain(ship).mission, MissionHome);
    PlayerDecideUnit(GetPlayer(2), ship, 1);
    EXPECT_EQ(Captain(ship).pendingMission, MissionNone);
    // A computer player's idle ship gets a mission waiting to start.
    Captain(ship).SetMission(ship, MissionNone, 0);
    // Retried up to ten times, since one decision may choose nothing. The message adds speed and
    // stranding because those could explain a ship that never gets a mission.
    for (int32_t i = 0; i < 10 && !Captain(ship).startPending; ++i) PlayerDecideUnit(GetPlayer(2), ship, 0);
    EXPECT_EQ(Captain(ship).startPending, 1) << "speed " << ship->navigator->speed << " stranded "
                                             << IsStranded(ship, ship);

    // The Dealer registers nothing and leaves the service plan alone.
    Player* const dealer = GetPlayer(0);
    ASSERT_NE(dealer, nullptr);
    // One plan entry is spread over three parallel lists: the code to install, the code it
    // replaces (null for a plain addition) and the operation. They must grow together to stay
    // aligned.
    PtrListAppendPtr(&Captain(ship).targets[CommanderInstallCodes], FindTechnologyItem("Lab")->Code());
    PtrListAppendPtr<const char>(&Captain(ship).targets[CommanderReplacedCodes], nullptr);
    ByteArrayAppend(&Captain(ship).planOperations, PlanAdd);
    // The Dealer is player 0. Its registration returns 0 and the matching removal does nothing
    // either, so the plan entry added above must still be there.
    EXPECT_EQ(PlayerAddMissionTarget(dealer, ship, MissionRaid, StarPlace(0), 0), 0);
    PlayerRemoveMissionTarget(dealer, ship, MissionRaid, 0, 0);
    EXPECT_EQ(PtrListCount(&Captain(ship).targets[CommanderInstallCodes]), 1);
}

// A prompted unit's new mission may end in the same call and hand it back: it is decided again
// there and then, not left on its finished mission until the next date unit.
TEST_F(MissionsGame, AUnitHandedStraightBackIsDecidedAgainAtOnce) {
    // Arranges two unexplored systems: the ship is over one where nothing is left to do, the other
    // lies far away. Exploring the first ends at once, and the second is then the expected next
    // choice.
    Starship* const ship = Ship(2);
    Player* const p = GetPlayer(2);
    const int32_t star = UnexploredStar(2);
    ASSERT_GE(star, 0);
    StarSystem* const system = GetStarSystem(star);
    PlaceOver(ship, FirstPlanet(system));
    system->debrisCount = 0;
    // Every other system but the farthest is explored: this one comes first, then that one.
    int32_t other = -1;
    for (int32_t s = 0; s < GetStarTableCount(); ++s) {
        StarSystem* const each = GetStarSystem(s);
        if (s == star || !each) continue;
        StarSystemExploredBy(each, 2, 1);
        // The check for a negative number comes first, so StarDistance is not asked about star -1
        // before a candidate has been found.
        if (!each->hasWorld && (other < 0 || StarDistance(star, s) > StarDistance(star, other))) other = s;
    }
    ASSERT_GE(other, 0);
    // Clears the mark that the loop above also put on the chosen system, leaving it as the only
    // other one to explore.
    StarSystemExploredBy(GetStarSystem(other), 2, 0);
    GetStarSystem(other)->debrisCount = 0;
    AppendToPromptQueue(ship);
    PromptState.state = PromptOrders;
    PromptState.index = 0;
    bool handedBack = false;
    for (uint32_t seed = 1; seed < 300 && !handedBack; ++seed) {
        // Nothing left to scan, though the system is not marked explored yet.
        StarSystemExploredBy(system, 2, 0);
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (o && o->kindLetter == 'p') PlanetKnownTo(&static_cast<Planet*>(o)->Record(), 2, 1, 0);
        }
        // Undoes the previous draw: no mission, and a navigator that is at rest with no order
        // waiting. Each seed then starts from the same position.
        Captain(ship).SetMission(ship, MissionNone, 0);
        ship->navigator->orderKind = NavOrderFullStop;
        ship->navigator->requestedKind = NavOrderFullStop;
        // Set just before the decision, so each attempt makes the same draws whenever the test is
        // run.
        SetRandomSeed(seed);
        PlayerDecideUnit(p, ship, 0);
        // Another choice than exploring this system: try another draw.
        if (!StarSystemExploredBy(system, 2, -99)) continue;
        handedBack = true;
        // The explored mark was cleared before the decision, so finding it set means the mission
        // ran and finished inside that one call. The ship must no longer be on that star's
        // mission.
        EXPECT_FALSE(Captain(ship).mission == MissionExplore && Captain(ship).destination.star == star)
            << "left on its finished mission";
        EXPECT_EQ(Captain(ship).mission, MissionExplore) << "decided again";
        EXPECT_EQ(Captain(ship).destination.star, other) << "decided again";
    }
    // Without this check the test would pass even if no seed led to the case it is about.
    EXPECT_TRUE(handedBack);
}

TEST_F(MissionsGame, TheLastStarshipOfARaceWithoutWorldsTakesTheRaceWithIt) {
    Player* const p = GetPlayer(3);
    // Only the player's list of worlds is emptied, which is enough to make the race count as
    // having none.
    PtrListClear(&p->worlds);
    while (PlayerStarshipCount(p) > 1) PlayerRemoveStarship(p, PlayerStarshipAt(p, 1));
    Starship* const last = Ship(3);
    StartMission(last, MissionHome, Destination{});
    // The state is set before the event, so the change to LifeBeingDestroyed checked below must
    // come from OnUnitDestroyed.
    last->lifeState = LifeHidden;
    last->commander->OnUnitDestroyed(last);
    EXPECT_EQ(last->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(Captain(last).mission, MissionNone);
    EXPECT_EQ(p->fate, 1);
}

TEST_F(MissionsGame, StartingAndEndingMissionsAllocatesNothingOnceWarm) {
    Player* const p = GetPlayer(2);
    const int32_t ships = PlayerStarshipCount(p);
    std::vector<int32_t> unexplored;
    for (int32_t s = 0; s < GetStarTableCount(); ++s)
        if (!StarSystemExploredBy(GetStarSystem(s), 2, -99)) unexplored.push_back(s);
    // The rounds read up to position ships + 1 for the missions and position 4 for the shared
    // target. With 4 ships the highest is 5, and the 9 stars required here cover it.
    ASSERT_GE(unexplored.size(), static_cast<size_t>(ships + 5));
    Destination home;
    home.object = Home(2);
    RefreshDestination(&home);
    // Every way a ship starts and ends a mission, the player's decision on it included.
    const auto round = [&](int32_t n) {
        for (int32_t i = 0; i < ships; ++i) {
            Starship* const ship = Ship(2, i);
            Commander& c = Captain(ship);
            // The offset n % 3 gives each ship a different star from round to round, so later
            // rounds do not simply repeat the first.
            StartMission(ship, MissionExplore, StarPlace(unexplored[static_cast<size_t>(i + n % 3)]));
            EXPECT_EQ(c.mission, MissionExplore);
            StartMission(ship, MissionHome, home);
            EXPECT_EQ(c.mission, MissionHome);
            c.SetMission(ship, MissionNone, 0);
            ship->navigator->orderKind = NavOrderFullStop;
            PlayerDecideUnit(p, ship, 0);
            StartPendingMission(ship);
            c.SetMission(ship, MissionNone, 0);
        }
        // Every listed kind: the ships join one target in turn, then leave it, the last one
        // taking the entry with it.
        for (int32_t kind = MissionRescue; kind <= MissionCapture; ++kind) {
            Destination target = StarPlace(unexplored[static_cast<size_t>(n % 5)]);
            target.object = Ship(2, ships - 1);
            for (int32_t i = 0; i < ships; ++i) EXPECT_NE(PlayerAddMissionTarget(p, Ship(2, i), kind, target, 1), -1);
            // The key depends on the kind as well as the target, so it is worked out again for
            // each kind before the ships are removed.
            const int32_t key = MissionTargetKey(kind, target);
            for (int32_t i = 0; i < ships; ++i) PlayerRemoveMissionTarget(p, Ship(2, i), kind, key, 0);
            EXPECT_EQ(FindMissionTargetEntry(p->missionTargets.get(), kind, key), nullptr);
        }
    };
    headless::StepFrames(200);
    // Eight rounds run uncounted so that lists and tables reach their full size. The counted
    // rounds then repeat the same values of n, and with them the same choice of stars.
    for (int32_t n = 0; n < 8; ++n) round(n);
    testalloc::Arm();
    for (int32_t n = 0; n < 8; ++n) round(n);
    EXPECT_EQ(testalloc::Disarm(), 0u);
}

TEST_F(MissionsGame, ReplacementRequestsMakeAComputerWorldPlanEveryMonth) {
    World* const world = Home(2);
    WorldGovernor& governor = static_cast<WorldGovernor&>(Captain(world));
    world->productionQueue.count = 0;
    // The first two masks must lead to a plan in all 40 passes. The third is left partly to
    // chance, so its range from 24 to 39 asks for frequent plans but also for at least one skipped
    // month.
    const struct {
        uint32_t requests;
        int32_t least, most;
    } cases[] = {{0x002, 40, 40}, {0x200, 40, 40}, {0x001, 24, 39}};
    for (const auto& c : cases) {
        governor.requestMask = c.requests;
        int32_t planned = 0;
        for (int32_t month = 1; month <= 40; ++month) {
            // The profile, the date gate and the queue are reset before each pass. A 3 found in
            // slot 1 then comes from this pass alone, and no earlier plan keeps the next from
            // being made.
            std::memset(governor.refitProfile, 0, sizeof governor.refitProfile);
            governor.nextPlanningDate = 0;
            world->productionQueue.count = 0;
            world->pendingItem = "Lab";  // the easiest tier's one-in-four gate lets it through
            governor.PlanService(world, 0, 0, nullptr, 0);
            // The comparison adds 1 for a month with a plan and 0 for one without.
            planned += governor.refitProfile[1] == 3;
        }
        EXPECT_GE(planned, c.least) << std::hex << c.requests;
        EXPECT_LE(planned, c.most) << std::hex << c.requests;
    }
}

TEST_F(MissionsGame, AnUnpaidPlanEntryIsTriedAgainWithoutANewMonth) {
    World* const world = Home(2);
    Player* const owner = GetPlayer(2);
    WorldGovernor& governor = static_cast<WorldGovernor&>(Captain(world));
    world->productionQueue.count = 0;
    // Puts a ready plan entry in place across the three parallel lists, so the governor has
    // something to pay for without planning anew.
    PtrListAppendPtr(&governor.targets[CommanderInstallCodes], FindTechnologyItem("Lab")->Code());
    PtrListAppendPtr<const char>(&governor.targets[CommanderReplacedCodes], nullptr);
    ByteArrayAppend(&governor.planOperations, PlanAdd);
    governor.nextPlanningDate = GetMonthBoundary();  // this month's gate is spent
    owner->cash = 0;
    // With no cash the call returns 1 and queues nothing, but the entry stays in the plan. Once
    // there is money, the same call returns 0 and the item is in the queue.
    EXPECT_EQ(governor.PlanService(world, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(world->productionQueue.count, 0);
    owner->cash = 1000000;
    EXPECT_EQ(governor.PlanService(world, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(world->productionQueue.count, 1);
}

}  // namespace

namespace {

// A player whose first unit carries a wormhole tap finds the wormhole of a system it discovers.
TEST_F(MissionsGame, DiscoveringASystemWithATapFindsItsWormhole) {
    Player* const human = GetPlayer(1);
    // The discovery looks at the player's first live unit, so the ship is made the focus unit to
    // put it in that place.
    SetPlayerFocusUnit(human, Ship(1));
    SpaceObject* const first = FirstLiveUnitOf(human);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(IsKind(first, "Ship"));
    Wormhole* end = nullptr;
    // Looks for a wormhole end whose system player 1 does not know yet, since discovering a known
    // system would prove nothing. If there is none, the test is skipped and does not fail.
    for (int32_t i = 0; i < WormholeCount() && !end; ++i) {
        Wormhole* const candidate = GetWormholeEnd(i);
        if (candidate && !StarSystemKnownTo(GetStarSystem(candidate->GetStarIndex()), 1)) end = candidate;
    }
    if (!end) GTEST_SKIP() << "no wormhole in an unknown system";
    first->unitFlags |= 0x800u;  // what a fitted tap sets
    ASSERT_EQ(WormholeKnownTo(end, 1), 0);
    // Drained so that the search below cannot match an older message. It looks for a piece of the
    // text because the discovery may queue other news as well.
    testnews::TakeQueuedTexts();
    StarSystem* const system = GetStarSystem(end->GetStarIndex());
    StarSystemDiscover(system, 1);
    EXPECT_EQ(WormholeKnownTo(end, 1), 1);
    EXPECT_NE(testnews::TakeQueuedTexts().find(std::string(": Discovered a wormhole in ") + StarSystemName(system) +
                                               " System"),
              std::string::npos);
}

}  // namespace
