// Colony ships in the booted game: the human's home world orders one for a free planet of a
// nearby system; it launches, cruises there, lands its shuttle and founds the world with its
// news. Saved in flight and loaded, it ends alike; the next order reuses the pooled ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "galaxy/starship.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/build_queue.h"
#include "galaxy/colony_ship.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/starship_crew.h"
#include "combat/hit_result.h"
#include "command/navigation/navigator_stop.h"
#include "engine/app.h"
#include "technology/component_set.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "screens/solar_view_nav.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "technology/research.h"
#include "technology/technology_item.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Follows colony ships from the order at the home world to the founding of the new world, through
// a save and load, through hits that destroy them, and through their reuse from a pool. Launch
// goes by the production queue as an order in play would, while other tests call LaunchColonyShip
// directly after setting ItemContextArg to the target planet. RunUntilFounded then steps the game
// until the planet's record holds a world of the human's. The human and home pointers are shared
// by the helpers and belong to the game they were read from, so a load makes them stale. News is
// gathered from the log, the event line and the front of the message queue, since a message may
// still be in any of the three.
std::string AllNews() {
    std::string all;
    for (int32_t i = 0; i < MessageLogCount(); ++i) {
        uint16_t colour = 0;
        if (const char* text = MessageLogGetText(i, &colour)) all += std::string(text) + "\n";
    }
    uint16_t colour = 0;
    if (const char* text = GetEventLineText(&colour)) all += std::string(text) + "\n";
    if (!MessageLogQueueEmpty()) all += std::string(MessageLogPeekText()) + "\n";
    return all;
}

// The fixture starts a two-player game from a fixed seed in a temporary folder, where the save and
// load test can write its file. The folder is removed after the game has ended.
class ColonyShipGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 4711));
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        // Far more than a colony ship costs, so no order fails for want of money.
        human->cash = 1000000;
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    // A bare planet of a living type in another system within colony range, that system made
    // known and the planet scanned; -1 when there is none.
    int32_t FreePlanetNearby(int32_t skip = -1) {
        // Takes the first match in record order. A launch claims the target's system for its
        // owner, so the owner test also passes over systems that a ship is already bound for.
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
            PlanetRecord* const r = GetPlanetRecord(i);
            // A world can be cast to Planet as well, so the kind letter 'p' is what keeps settled
            // planets out.
            auto* const planet = dynamic_cast<Planet*>(r->object);
            if (i == skip || !planet || planet->kindLetter != 'p' || r->planetType < 1 ||
                r->starIndex == home->GetStarIndex() || GetStarSystem(r->starIndex)->world ||
                StarSystemOwner(GetStarSystem(r->starIndex)) != 0 ||
                StarDistance(home->GetStarIndex(), r->starIndex) > human->colonyRange)
                continue;
            // Done for the chosen planet alone, and it changes the game: the system stays
            // discovered and the planet scanned for the human even if no ship is sent.
            StarSystemDiscover(GetStarSystem(r->starIndex), human->id);
            PlanetKnownTo(r, human->id, 1, 0);
            return i;
        }
        return -1;
    }

    // The home world orders the colony ship for the planet and finishes it at once.
    ColonyShip* Launch(int32_t planet) {
        Destination hook;
        hook.object = GetPlanetRecord(planet)->object;
        hook.star = GetPlanetRecord(planet)->starIndex;
        int32_t found = 0;
        const char* const code = BestTechOfKind(human, "Col0", &found);
        int32_t reason = -1;
        // The reason code is printed when the order is turned down, as the return value alone does
        // not tell why.
        EXPECT_EQ(WorldQueueItemIfAllowed(home, code, hook, &reason), 1) << reason;
        const int32_t before = PtrListCount(&human->colonyShips);
        // Compares the 15 characters before the planet's name. It reads entry 0, so the queue must
        // be empty when the order is placed.
        EXPECT_EQ(std::strncmp(home->productionQueue.entries[0].name, "Colony Ship to ", 15), 0);
        // Builds the item directly instead of waiting for the world's production to pay for and
        // finish it.
        WorldBuildItem(home, 1);
        EXPECT_EQ(PtrListCount(&human->colonyShips), before + 1);
        // The new ship is the last in the player's list. If the list did not grow by exactly one
        // the result is null, which callers must check before using it.
        return before + 1 == PtrListCount(&human->colonyShips)
                   ? PtrListGetPtr<ColonyShip>(&human->colonyShips, PtrListCount(&human->colonyShips) - 1)
                   : nullptr;
    }

    void StepAnswering() { playtest::StepAnswering(human); }

    // Plays on until a world of the human's stands on the planet; false after the frame limit.
    bool RunUntilFounded(int32_t planet, ColonyShip* ship, bool picture) {
        for (int i = 0; i < 40000; ++i) {
            // Read again on each frame because founding puts a new object in the record in place
            // of the planet.
            const SpaceObject* const object = GetPlanetRecord(planet)->object;
            if (object && object->kindLetter == 'w' && object->owner == human->id) return true;
            if (picture && ship->arrivalTime != 0) CenterViewOnObject(ship);
            // The landing step is GameTime - 1 - arrivalTime, so a ship that arrived at 999 is
            // pictured from GameTime 1008 on. The flag keeps it to one picture. Without a picture
            // wanted, the ship is not looked at here at all.
            if (picture && !pictured && ship->arrivalTime != 0 &&
                static_cast<int32_t>(GameTime) - 1 - ship->arrivalTime >= 8) {
                pictured = true;
                std::printf("picture: %s\n", headless::DumpFrame("colony_shuttle").c_str());
            }
            StepAnswering();
        }
        return false;
    }

    Player* human = nullptr;
    World* home = nullptr;
    bool pictured = false;
};

TEST_F(ColonyShipGame, AnOrderedShipFoundsTheWorldAndTheNextOrderReusesIt) {
    const int32_t planet = FreePlanetNearby();
    ASSERT_GE(planet, 0);
    const int32_t people = home->PopulationCount();
    ColonyShip* const ship = Launch(planet);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(home->PopulationCount(), people - 50);
    EXPECT_EQ(ship->lifeState, LifeNormal);
    EXPECT_EQ(ship->TargetPlanet(), planet);
    // The claim is made at launch, long before there is a world in the system.
    EXPECT_EQ(StarSystemOwner(GetStarSystem(GetPlanetRecord(planet)->starIndex)), human->id);
    EXPECT_NE(ship->driveCode[0], 0);
    // Counted after the launch, so the one world more found below is the colony.
    const int32_t worlds = PlayerWorldCount(human);

    ASSERT_TRUE(RunUntilFounded(planet, ship, true)) << "at " << CurrentDateText();
    EXPECT_TRUE(pictured);
    auto* const world = static_cast<World*>(GetPlanetRecord(planet)->object);
    EXPECT_EQ(PlayerWorldCount(human), worlds + 1);
    EXPECT_EQ(world->PopulationCount(), 50);
    EXPECT_EQ(world->population.count[PersonnelUnskilled], 50);
    const std::string news = AllNews();
    EXPECT_NE(news.find(std::string(": ") + world->GetName() + " founded!"), std::string::npos) << news;
    EXPECT_EQ(ship->lifeState, LifeRemoved);
    EXPECT_EQ(PtrListCount(&human->colonyShips), 0);
    // The pool index counts from 1, and 0 means the ship is not in the pool.
    EXPECT_GT(PtrListIndexOf(&ColonyShipPool, reinterpret_cast<uintptr_t>(ship)), 0);

    // The next date unit's clean-up leaves the pooled ship alive; the next launch takes it.
    for (int i = 0; i < 400 && IsPendingDelete(ship); ++i) StepAnswering();
    const int32_t second = FreePlanetNearby(planet);
    if (second < 0) GTEST_SKIP() << "no second free planet";
    home->population.count[PersonnelUnskilled] += 100;
    ColonyShip* const again = Launch(second);
    // The same address proves the pooled object was taken again instead of a new one being made.
    EXPECT_EQ(again, ship);
    EXPECT_EQ(again->lifeState, LifeNormal);
    // Landing is timed from the arrival, so a time kept from the first voyage would upset the
    // landing of the second.
    EXPECT_EQ(again->arrivalTime, 0);
    EXPECT_EQ(again->TargetPlanet(), second);
    EXPECT_NE(std::string(again->GetName()).find(GetPlanetRecord(second)->name), std::string::npos);
}

TEST_F(ColonyShipGame, AShipSavedInFlightFoundsTheWorldAfterTheLoad) {
    const int32_t planet = FreePlanetNearby();
    ASSERT_GE(planet, 0);
    ColonyShip* ship = Launch(planet);
    ASSERT_NE(ship, nullptr);
    for (int i = 0; i < 100; ++i) StepAnswering();
    ASSERT_EQ(ship->lifeState, LifeNormal);
    // Copied out before the load, since the old ship object must not be read once the game has
    // been replaced.
    const int32_t x = ship->x;
    ASSERT_TRUE(SaveGame("Colony"));
    ASSERT_TRUE(StartLoadGame("Colony"));
    // The human and the ship are fetched again from the loaded game. The home pointer is not, and
    // nothing after this point uses it.
    human = GetPlayer(HumanPlayerId);
    ASSERT_EQ(PtrListCount(&human->colonyShips), 1);
    ship = PtrListGetPtr<ColonyShip>(&human->colonyShips, 0);
    EXPECT_EQ(ship->x, x);
    EXPECT_EQ(ship->TargetPlanet(), planet);
    // A ship still in flight must not be in the pool, or a later launch could take it while it is
    // under way.
    EXPECT_EQ(PtrListIndexOf(&ColonyShipPool, reinterpret_cast<uintptr_t>(ship)), 0);
    ASSERT_TRUE(RunUntilFounded(planet, ship, false)) << "at " << CurrentDateText();
    EXPECT_EQ(GetPlanetRecord(planet)->object->owner, human->id);
}

TEST_F(ColonyShipGame, ALaunchTakesUpToFiftyPeopleUnskilledFirstAndNeedsAFreePlanet) {
    const int32_t planet = FreePlanetNearby();
    ASSERT_GE(planet, 0);
    // At most 50 leave, one person stays behind, and the unskilled go first. Of 20 unskilled and
    // 10 engineers 29 go, all 20 and then 9 engineers, leaving 1. Of 30 and 40, 50 go, 30 and then
    // 20 engineers, leaving 20. With 400 unskilled no engineer is needed, and a lone inhabitant
    // stays at home.
    const struct {
        int32_t unskilled, engineers, lost, engineersLeft;
    } cases[] = {{1, 0, 0, 0}, {20, 10, 29, 1}, {400, 100, 50, 100}, {30, 40, 50, 20}};
    for (const auto& c : cases) {
        PersonnelClear(&home->population);
        // Raised to the row's head count where it is lower, 500 in the third row, and never
        // reduced.
        home->population.capacity = std::max(home->population.capacity, c.unskilled + c.engineers);
        PersonnelAdd(&home->population, PersonnelUnskilled, c.unskilled);
        PersonnelAdd(&home->population, 1, c.engineers);
        const int32_t before = home->PopulationCount();
        ItemContextArg = planet;
        ColonyShip* const ship = LaunchColonyShip(home, 0);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(before - home->PopulationCount(), c.lost) << before;
        EXPECT_EQ(home->population.count[1], c.engineersLeft) << before;
        // The ship is retired before the next row launches for the same planet.
        ship->lifeState = LifeBeingDestroyed;
        RetireColonyShip(ship);
    }
    // Without colonists nobody leaves.
    const int32_t people = home->PopulationCount();
    ItemContextArg = planet;
    ColonyShip* const empty = LaunchColonyShip(home, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(home->PopulationCount(), people);
    // A ship still pending deletion is not reused.
    RetireColonyShip(empty);
    ItemContextArg = planet;
    ColonyShip* const fresh = LaunchColonyShip(home, 1);
    // The first ship waits for its deletion, so the launch must make or find another object
    // instead of handing out that one.
    EXPECT_NE(fresh, empty);

    // A planet that became a world makes no ship, and no order is placed for a planet of a system
    // that has a world.
    auto* const taken = new World(static_cast<int8_t>(testgame::ComputerPlayers(1).at(0)), 0, planet, 10, 0);
    ItemContextArg = planet;
    // The target is looked up at launch, so an order placed while the planet was free can still
    // come to nothing.
    EXPECT_EQ(LaunchColonyShip(home, 0), nullptr);
    const int32_t other = FreePlanetNearby(planet);
    if (other >= 0 && GetPlanetRecord(other)->starIndex == taken->GetStarIndex()) {
        Destination hook;
        hook.object = GetPlanetRecord(other)->object;
        int32_t reason = -1;
        int32_t found = 0;
        EXPECT_EQ(WorldQueueItemIfAllowed(home, BestTechOfKind(human, "Col0", &found), hook, &reason), 0);
    }
    EXPECT_FALSE(static_cast<Planet*>(taken)->CanColonizePlanet(human->id));
}

TEST_F(ColonyShipGame, HitsCountByTheOwnersAgeAndTheCostGrowsWithTheWorlds) {
    const int32_t planet = FreePlanetNearby();
    ASSERT_GE(planet, 0);
    ItemContextArg = planet;
    ColonyShip* const ship = LaunchColonyShip(home, 1);
    ASSERT_NE(ship, nullptr);
    const int32_t star = GetPlanetRecord(planet)->starIndex;
    ASSERT_EQ(StarSystemOwner(GetStarSystem(star)), human->id);
    SpaceObject* const raider = PlayerStarshipAt(GetPlayer(testgame::ComputerPlayers(1).at(0)), 0);
    // Delivers one landed hit of the given points from a computer player's ship straight to
    // OnAttacked, with no battle or weapon involved.
    const auto hit = [&](int32_t points) {
        AttackEvent attack;
        attack.attacker = raider;
        attack.target = ship;
        SetHitResult(&attack.hit, 0, points, HitLanded, 0);
        ship->OnAttacked(&attack);
        return attack;
    };
    const struct {
        uint8_t age;
        int32_t survived, killing;
    } ages[] = {{0, 99, 100}, {3, 499, 500}};
    for (const auto& a : ages) {
        // The age counts at the moment of the hit, so the same ship can be tried at both ages: 100
        // points destroy it at age 0, and 500 at age 3.
        human->age = a.age;
        ship->drive.damage = 0;
        // The row before left the ship hidden, so its life state is restored along with its
        // damage.
        ship->lifeState = LifeNormal;
        hit(a.survived);
        EXPECT_EQ(ship->lifeState, LifeNormal) << int(a.age);
        // The condition is held at 1 while the ship lives: with 499 of 500 points gone 0.2 percent
        // is left, which must not read as 0.
        EXPECT_EQ(ship->GetCondition(), 1) << "while anything is left";
        ship->GetInfoText();
        EXPECT_STREQ(InfoTextLines[0], "Integrity: 1%");
        ship->drive.damage = 0;
        hit(a.killing);
        // The killing hit only hides the ship. Its removal and the release of its claim wait for
        // ClearAttacker at the end of the attack.
        EXPECT_EQ(ship->lifeState, LifeHidden) << int(a.age);
        EXPECT_EQ(ship->GetCondition(), 0);
    }
    // The end of the killing attack frees the claim while the star is still the owner's.
    AttackEvent last = hit(0);
    ship->ClearAttacker(&last);
    EXPECT_EQ(ship->lifeState, LifeRemoved);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(star)), 0);
    // A claim someone else holds by then is not the ship's to free.
    ItemContextArg = planet;
    ColonyShip* const second = LaunchColonyShip(home, 1);
    ASSERT_NE(second, nullptr);
    const int32_t rival = testgame::ComputerPlayers(1).at(0);
    StarSetOwner(GetStarObject(star), rival, 0);
    // Set by hand to the state a killing hit leaves, so that ending the attack retires the ship.
    second->lifeState = LifeHidden;
    AttackEvent end;
    end.target = second;
    second->ClearAttacker(&end);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(star)), rival);

    // 3 worlds, none queued: 2000 + 200 x 9.
    while (PlayerWorldCount(human) < 3) {
        const int32_t free = FreePlanetNearby();
        // Stops the test when the free planets run out, which would otherwise pass -1 on as a
        // planet index.
        ASSERT_GE(free, 0);
        new World(static_cast<int8_t>(human->id), 0, free, 10, 0);
    }
    EXPECT_EQ(ColonyShipCost(human->id), 3800);
    // There is no player 99, and the cost is then 0.
    EXPECT_EQ(ColonyShipCost(99), 0);
}

TEST_F(ColonyShipGame, TheWorldIsMadeAfterTwentyOneFramesAtTheTarget) {
    const int32_t planet = FreePlanetNearby();
    ASSERT_GE(planet, 0);
    ItemContextArg = planet;
    ColonyShip* const ship = LaunchColonyShip(home, 1);
    ASSERT_NE(ship, nullptr);
    // Put over the planet, stopped.
    const PlanetRecord* const record = GetPlanetRecord(planet);
    // The ship changes system first, as the position set next is the planet's place within that
    // system. The navigator's next position is set to the same spot too, so that no step left over
    // carries the ship off the planet.
    ship->SpaceObjectChangeStar(record->starIndex);
    ship->SetPosition(record->x, record->y);
    NavigatorStop(ship->navigator.get(), ship);
    ship->navigator->nextX = record->x;
    ship->navigator->nextY = record->y;
    ship->UpdateObjectBeneath();
    ASSERT_EQ(GetPlanetBeneath(ship), record->object);
    const auto update = [&] {
        // Each update asks for a timed hold, so the order is put back to a full stop to have the
        // ship count as standing still the next time.
        ship->navigator->orderKind = NavOrderFullStop;
        ship->PeriodicUpdate();
    };
    // The clock is driven by hand to hit exact landing steps. It is put back before the fatal
    // check below, so a failure there does not leave the game at the wrong time.
    const uint32_t kept = GameTime;
    GameTime = 1000;
    update();
    // Arrival is recorded as one less than the clock, 999 at 1000. Step 20 therefore falls at
    // 1020, and step 21, when the world is made, at 1021.
    EXPECT_EQ(ship->arrivalTime, 999);
    EXPECT_EQ(ship->navigator->requestedKind, NavOrderHoldPositionTimed);
    EXPECT_EQ(ship->navigator->requested.param, 2);
    GameTime = 1020;
    update();
    EXPECT_EQ(ship->navigator->requested.param, 1);
    EXPECT_EQ(record->object->kindLetter, 'p') << "still landing at step 20";
    GameTime = 1021;
    update();
    GameTime = kept;
    ASSERT_EQ(record->object->kindLetter, 'w');
    auto* const world = static_cast<World*>(record->object);
    EXPECT_EQ(world->owner, human->id);
    // The colony starts with 50 people even though this launch took none from the home world.
    EXPECT_EQ(world->population.count[PersonnelUnskilled], 50);
    int32_t found = 0;
    // The new world comes equipped with the owner's best generator and computer. A null code means
    // there is none to expect, and it is passed over.
    for (const char* code : {BestGeneratorCode(human), BestComputerCode(human)})
        if (code) EXPECT_TRUE(HasInstalledItem(world->componentSet.get(), code)) << code;
    (void)found;
    EXPECT_EQ(ship->lifeState, LifeRemoved);
}

}  // namespace
