// Two computer fleets at war in a running game: twenty armed ships of each side, built at their
// home worlds, are sent by cruise orders into one star system between the homes. Played through
// the real game's frames and prompt cycle with nothing done for them, they meet there and their
// captains fly combat maneuvers while the date goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "ui/page_manager.h"

namespace {

using namespace battle;

constexpr int32_t FleetSize = 20;

class FleetBattleGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        ASSERT_TRUE(headless::UseTempInstallFolder());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, 2929);
        ResearchSuspended = 1;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (GetPlayer(id) && id != HumanPlayerId && computers.size() < 2) computers.push_back(id);
        ASSERT_EQ(computers.size(), 2u);
        ASSERT_NE(HomeWorld(computers[0]), nullptr);
        ASSERT_NE(HomeWorld(computers[1]), nullptr);
        ChooseSystems();
        ASSERT_GE(start, 0);
        ASSERT_GE(star, 0);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    static bool Worldless(int32_t s) {
        const StarSystem* const system = GetStarSystem(s);
        return system && !system->hasWorld;
    }
    // A system without a world to set out from, and the nearest other one to meet in.
    void ChooseSystems() {
        for (int32_t s = 0; s < GetStarTableCount() && start < 0; ++s)
            if (Worldless(s)) start = s;
        for (int32_t s = 0; s < GetStarTableCount(); ++s)
            if (s != start && Worldless(s) && (star < 0 || StarDistance(start, s) < StarDistance(start, star))) star = s;
        if (star < 0) return;
        const StarRecord* const from = GetStarRecord(start);
        const StarRecord* const to = GetStarRecord(star);
        const double dx = to->x - from->x, dy = to->y - from->y, length = std::hypot(dx, dy);
        alongX = dx / length;
        alongY = dy / length;
    }
    // The point `along` units toward the meeting system and `across` units across from the star.
    Destination PointBy(int32_t s, int32_t along, int32_t across) const {
        const StarRecord* const record = GetStarRecord(s);
        Destination place;
        place.x = record->x + static_cast<int32_t>(alongX * along - alongY * across);
        place.y = record->y + static_cast<int32_t>(alongY * along + alongX * across);
        place.star = s;
        return place;
    }

    // The player's fleet armed at its home world, set out in a column on its side (-1 or 1) of
    // the start system, 1500 units across from its star, and sent by cruise orders to the same
    // column 150 units across in the meeting system. Both sides go equally far, so they come in
    // together, and in the end every ship is in reach of some of the enemy's.
    std::vector<Starship*> SendFleet(int32_t owner, int side) const {
        std::vector<Starship*> fleet;
        for (int32_t n = 0; n < FleetSize; ++n) {
            Starship* const ship = ArmShip(HomeWorld(owner), n);
            if (!ship) return fleet;
            const int32_t along = 30 * (n - FleetSize / 2);
            const Destination from = PointBy(start, along, side * 1500);
            const StarRecord* const record = GetStarRecord(start);
            PlaceShip(ship, start, from.x - record->x, from.y - record->y);
            SetNavOrder(ship->navigator.get(), NavOrderCruiseTo, PointBy(star, along, side * 150));
            fleet.push_back(ship);
        }
        return fleet;
    }

    // One frame of the running game; the prompts the shell shows for the human's own units are
    // passed over, as a player would.
    static void StepPassing() {
        HideTextBox();
        Player* const human = GetPlayer(HumanPlayerId);
        for (int32_t i = 0; i < PlayerStarshipCount(human); ++i)
            if (Starship* const ship = AsStarship(PlayerStarshipAt(human, i))) {
                ship->awaitsConfiguration = 0;
                ship->crewAdvicePending = 0;
            }
        if (AttentionKind != 0 || PromptWaiting) {
            CloseModalPopup(0);
            AdvanceToNextPrompt(1);
        }
        headless::StepFrames(1);
    }

    std::vector<int32_t> computers;
    int32_t start = -1, star = -1;  // the systems the fleets set out from and meet in
    double alongX = 0, alongY = 0;  // from the one toward the other, one unit long
};

TEST_F(FleetBattleGame, FleetsSentIntoOneSystemMeetThereAndFlyCombatManeuvers) {
    DeclareWar(computers[0], computers[1]);
    const std::vector<Starship*> fleets[2] = {SendFleet(computers[0], -1), SendFleet(computers[1], 1)};
    ASSERT_EQ(fleets[0].size(), static_cast<size_t>(FleetSize));
    ASSERT_EQ(fleets[1].size(), static_cast<size_t>(FleetSize));

    // Per ship: the combat maneuvers ordered (by their order serials) and the legs flown.
    std::map<const Starship*, std::set<uint32_t>> maneuvers;
    std::map<const Starship*, int32_t> legs;
    const uint32_t startDate = GetCurrentDate();
    for (int frame = 0; frame < 40000 && GetCurrentDate() < startDate + 400; ++frame) {
        std::map<const Starship*, int32_t> legBefore;
        for (const auto& fleet : fleets)
            for (const Starship* ship : fleet) legBefore[ship] = ship->navigator->maneuverLeg;
        StepPassing();
        for (const auto& fleet : fleets)
            for (const Starship* ship : fleet) {
                const Navigator* const nav = ship->navigator.get();
                if (nav->orderKind != NavOrderCombatManeuver) continue;
                maneuvers[ship].insert(nav->destination.serial);
                legs[ship] += nav->maneuverLeg > legBefore[ship];
            }
    }
    EXPECT_GE(GetCurrentDate(), startDate + 400);
    for (const auto& fleet : fleets)
        for (const Starship* ship : fleet) {
            SCOPED_TRACE(ship->GetName());
            EXPECT_EQ(ship->lifeState, LifeNormal);
            EXPECT_EQ(ship->GetStarIndex(), star) << "a ship in contact stays to fight";
            // Its captain makes the moves: the ship is never idle for its owner to give it a mission.
            EXPECT_EQ(ship->commander->mission, MissionNone);
            EXPECT_EQ(ship->commander->pendingMission, MissionNone);
            // One maneuver after another: each ends after its legs and the captain starts the next.
            EXPECT_GT(maneuvers[ship].size(), 3u);
            EXPECT_GT(legs[ship], 3 * static_cast<int32_t>(maneuvers[ship].size()) / 2);
        }
}

}  // namespace
