// The human's scout and the orders prompt in a started game: its captain's mission step marks
// the prompt step done while the scout waits for an order, before a combat move takes it on, and
// never clears a mark raised meanwhile for a scout already under way.
#include <gtest/gtest.h>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "galaxy/starship.h"
#include "players/players.h"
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

}  // namespace
