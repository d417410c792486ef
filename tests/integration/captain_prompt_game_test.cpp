// The human player and its scout in a started game: the scout's captain marks the orders prompt
// step done while the scout waits for an order, before a combat move takes it on, and never
// clears a mark raised meanwhile for a scout under way; the combat mode and stance, the focus
// unit's replacement, and the race name the news gives the human.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/mission_routines.h"
#include "command/ship_captain.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "galaxy/fighter.h"
#include "galaxy/starship.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "engine/clip_view.h"
#include "galaxy/starship_crew.h"
#include "technology/component_set.h"
#include "galaxy/race_names.h"
#include "players/focus_unit.h"
#include "players/player_names.h"
#include "players/player_services.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/headless.h"

namespace {

using namespace battle;

class CaptainPromptGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 2929));
        ResearchSuspended = 1;
        scout = AsStarship(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
        ASSERT_NE(scout, nullptr);
        ClearPromptQueue();
        AppendToPromptQueue(scout);
        PromptState.state = PromptOrders;
        PromptState.index = 0;
        PromptState.object = scout;
    }
    void TearDown() override {
        ClearPromptState();
        ClearPromptQueue();
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        Shutdown();
    }
    Starship* scout = nullptr;
};

TEST_F(CaptainPromptGame, AnIdleScoutInContactIsMarkedWaitingBeforeItsCombatMove) {
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    DeclareWar(HumanPlayerId, computers[0]);
    const int32_t star = scout->GetStarIndex();
    Starship* const enemy = ArmShip(HomeWorld(computers[0]), 0);
    ASSERT_NE(enemy, nullptr);
    const StarRecord* const record = GetStarRecord(star);
    PlaceShip(enemy, star, scout->x + 200 - record->x, scout->y - record->y);
    NavigatorStop(scout->navigator.get(), scout);
    scout->PeriodicUpdate();
    ASSERT_NE(scout->HasContacts(1), 0);
    ASSERT_EQ(scout->commander->mission, MissionNone);
    PromptState.ordersWaiting = 0;
    scout->commander->RunMission(scout);
    EXPECT_EQ(PromptState.ordersWaiting, 1) << "waiting for the player's order";
}

TEST_F(CaptainPromptGame, AScoutUnderWayLeavesAWaitingMarkAlone) {
    Destination far;
    scout->GetPosition(&far.x, &far.y);
    far.x += 3000;
    far.star = scout->GetStarIndex();
    SetNavOrder(scout->navigator.get(), NavOrderGoTo, far);
    PromptState.ordersWaiting = 1;
    scout->commander->RunMission(scout);
    ASSERT_EQ(scout->navigator->orderKind, NavOrderGoTo);
    EXPECT_EQ(PromptState.ordersWaiting, 1);
}

// Handing combat to the player shows the unit's attacks again, even when it was already the
// player's; a unit of an owner without a player record is nobody's to handle.
TEST_F(CaptainPromptGame, APlayerHandledUnitShowsItsAttacksAndAnOwnerlessOneIsNotComputerRun) {
    SetCombatMode(scout, 0);
    scout->stance = 2;
    SetCombatMode(scout, 0);
    EXPECT_EQ(scout->stance, 1);
    std::unique_ptr<Commander> captain = std::move(scout->commander);
    const int8_t owner = scout->owner;
    scout->owner = 15;
    ASSERT_EQ(GetPlayer(15), nullptr);
    EXPECT_EQ(GetCombatMode(scout), 0);
    scout->owner = owner;
    scout->commander = std::move(captain);
}

// When the focus unit is lost, the main view does not follow the unit that takes its place.
TEST_F(CaptainPromptGame, TheMainViewDoesNotFollowAReplacementFocusUnit) {
    ShowPage(MainViewPageId, -1);
    SetFocusUnit(scout);
    ASSERT_EQ(GetFocusUnit(), scout);
    ASSERT_EQ(AutoCenterOnFocus, 1);
    scout->lifeState = LifeBeingDestroyed;
    SpaceObject* const replacement = GetFocusUnit();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, scout);
    EXPECT_EQ(AutoCenterOnFocus, 0);
    scout->lifeState = LifeNormal;
}

// The human's race is the face picked on the New Game page: the first face is the Orvani.
TEST_F(CaptainPromptGame, TheHumansRaceNameIsThatOfItsFace) {
    const Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_EQ(GameFace, 0);
    EXPECT_STREQ(PlayerRaceName(human, 1), "Orvani");
    EXPECT_STREQ(PlayerRaceName(human, 1), GetRaceName(GameFace, 1));
}

// The scout's drives shot away one by one: its speeds follow the drives left, and with the last
// one gone it has no manoeuvre speed and stops where it is.
TEST_F(CaptainPromptGame, AScoutWhoseLastDriveIsShotAwayStops) {
    Destination far;
    scout->GetPosition(&far.x, &far.y);
    far.x += 3000;
    far.star = scout->GetStarIndex();
    SetNavOrder(scout->navigator.get(), NavOrderGoTo, far);
    NavigatorUpdate(scout->navigator.get());
    ASSERT_EQ(scout->navigator->orderKind, NavOrderGoTo);
    ASSERT_GT(scout->navigator->manoeuvreSpeed, 0);
    ComponentSet* const set = scout->componentSet.get();
    ASSERT_FALSE(GetCategoryList(set, ListDrives).empty());
    while (!GetCategoryList(set, ListDrives).empty()) RemoveComponent(set, GetCategoryList(set, ListDrives).back(), 0);
    EXPECT_EQ(scout->navigator->manoeuvreSpeed, 0);
    EXPECT_EQ(scout->navigator->speed, 0);
    EXPECT_EQ(scout->navigator->orderKind, NavOrderFullStop);
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderFullStop);
}


// The ship holds where it stands: that spot is where it is bound.
void HoldHere(Starship* ship) {
    Destination here;
    ship->GetPosition(&here.x, &here.y);
    here.star = ship->GetStarIndex();
    SetNavOrder(ship->navigator.get(), NavOrderGoTo, here);
    NavigatorUpdate(ship->navigator.get());
}

// The engage choice: the nearest enemy unless another was hit more; a pirate far out from the
// system's centre is never taken, not even when it is the only one.
TEST_F(CaptainPromptGame, TheEngageChoiceWeighsNearnessAndHitsAndLeavesAFarPirate) {
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    DeclareWar(HumanPlayerId, computers[0]);
    const int32_t star = scout->GetStarIndex();
    const StarRecord* const record = GetStarRecord(star);
    Starship* const near = ArmShip(HomeWorld(computers[0]), 0);
    Starship* const far = ArmShip(HomeWorld(computers[0]), 0);
    ASSERT_TRUE(near && far);
    PlaceShip(near, star, scout->x + 300 - record->x, scout->y - record->y);
    PlaceShip(far, star, scout->x + 1500 - record->x, scout->y - record->y);
    for (Starship* ship : {near, far}) HoldHere(ship);
    EXPECT_EQ(ChooseEngageTarget(scout), near);
    // 300 away scores 202, 1500 away 165: forty recent hits tip it.
    far->recentHits = 40;
    EXPECT_EQ(ChooseEngageTarget(scout), far);
    far->recentHits = 0;

    near->lifeState = LifeBeingDestroyed;
    far->commander = std::make_unique<PirateCaptain>(star);
    PlaceShip(far, star, 7000, 0);
    HoldHere(far);
    EXPECT_EQ(ChooseEngageTarget(scout), nullptr) << "a pirate 7000 out of the centre";
    PlaceShip(far, star, 2000, 0);
    HoldHere(far);
    EXPECT_EQ(ChooseEngageTarget(scout), far);
    near->lifeState = LifeNormal;
}

// A ship with launch places bound for another system gathers its fighters before it goes: held
// while one is out, on its way once none is.
TEST_F(CaptainPromptGame, AShipWithLaunchSpaceLeavingItsSystemSetsFightersOut) {
    NavigatorStop(scout->navigator.get(), scout);
    const int32_t star = scout->GetStarIndex();
    const int32_t other = star == 0 ? 1 : 0;
    scout->commander->destination.star = other;
    scout->componentSet->launchReserve = 0;
    MissionCombatStep(scout, 1, 0);
    EXPECT_EQ(scout->commander->fightersOut, 0) << "no launch places";

    NavigatorStop(scout->navigator.get(), scout);
    scout->componentSet->launchReserve = 1;
    scout->componentSet->fighterBays = 1;
    scout->componentSet->fighterMask = 1;  // bay 0's fighter is out
    int32_t x = 0, y = 0;
    scout->GetPosition(&x, &y);
    Fighter* const fighter = new Fighter(scout->owner, scout, star, x + 200, y);
    StarSystemAddObject(GetStarSystem(star), fighter);
    PlayerAddFighter(GetPlayer(scout->owner), fighter);
    MissionCombatStep(scout, 1, 0);
    EXPECT_EQ(scout->commander->fightersOut, 1);
    EXPECT_EQ(scout->navigator->orderKind, NavOrderHoldPositionTimed) << "held for the fighter out";

    // The fighter aboard again: the hold ends and the ship heads for the target's system.
    PlayerRemoveFighter(GetPlayer(scout->owner), fighter);
    NavigatorStop(scout->navigator.get(), scout);
    MissionCombatStep(scout, 1, 0);
    EXPECT_EQ(scout->commander->fightersOut, 0);
    EXPECT_EQ(scout->navigator->requested.star, other);
    StarSystemRemoveObject(GetStarSystem(star), fighter);
    delete fighter;
}

// A hull upsized over its home world takes on the larger crew there and then.
TEST_F(CaptainPromptGame, AHullUpsizedOverItsWorldFillsItsLargerCrew) {
    ASSERT_NE(GetPlanetBeneath(scout), nullptr);
    ASSERT_EQ(GetPlanetBeneath(scout)->kindFlags, KindWorld);
    StarshipRedistributeCrew(scout);
    const int32_t before = StarshipCrewTotal(scout);
    scout->StarshipUpsizeHull();
    EXPECT_EQ(StarshipCrewTotal(scout), scout->crewCapacity);
    EXPECT_GT(StarshipCrewTotal(scout), before);
}

// The home star as the human knows it: its sun tells what the system yields a year, and its
// mark on the map has a dark centre once its world is found.
TEST_F(CaptainPromptGame, TheKnownHomeSystemShowsItsYieldAndItsFoundWorld) {
    const int32_t star = scout->GetStarIndex();
    StarSystem* const system = GetStarSystem(star);
    ASSERT_TRUE(system && system->hasWorld);
    Sun* const sun = GetStarRecord(star)->sun;
    ASSERT_NE(sun, nullptr);
    ASSERT_EQ(sun->GetInfoText(), 2);
    EXPECT_EQ(std::string(InfoTextLines[1]),
              "System capable of $" + std::to_string(StarSystemValue(system, 1, 1)) + "/year");

    World* const home = static_cast<World*>(system->world);
    ASSERT_NE(WorldSeenBy(home, HumanPlayerId), 0);
    std::vector<uint16_t> canvas(800 * 600, 0xFFFF);
    ClipView view;
    ClipViewInit(&view, 0, 0, 799, 599, canvas.data());
    const uint16_t colour = 0x1234;
    const auto centre = [&]() {
        std::fill(canvas.begin(), canvas.end(), 0xFFFF);
        EXPECT_NE(DrawStar(canvas.data(), star, 400, 300, colour, 0, 0), nullptr);
        return canvas[300 * ClipStride + 400];
    };
    EXPECT_EQ(centre(), 0);
    const uint32_t seen = home->discoveredMask;
    home->discoveredMask = 0;
    EXPECT_NE(centre(), 0) << "not found: the star as drawn";
    home->discoveredMask = seen;
    ClipViewRelease(&view);
}

}  // namespace
