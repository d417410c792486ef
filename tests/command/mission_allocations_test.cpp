// Starting and ending missions allocates nothing once a game has warmed up: in a real headless
// game of three civilizations, the ships of a computer player go on Explore and Home missions
// and come off them, are handed back to their player's decision, and join and leave targets of
// every listed kind on the mission-target table, while a counting allocator watches.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/allocation_counter.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/mission_registration.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/unit_decision.h"
#include "shell/new_game.h"
#include "support/headless.h"
#include "technology/components/hulls.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t Computer = 2;
constexpr int32_t Ships = 6;

class MissionAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, 91);
        World* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(Computer), 0));
        ASSERT_NE(home, nullptr);
        while (PlayerStarshipCount(GetPlayer(Computer)) < Ships) ASSERT_NE(BuildStarshipOfHull(home, 4, 1), nullptr);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    static Destination StarPlace(int32_t star) {
        Destination place;
        place.star = star;
        place.x = GetStarRecord(star)->x;
        place.y = GetStarRecord(star)->y;
        return place;
    }
    // A star the player has not explored, the n-th one.
    static int32_t UnexploredStar(int32_t n) {
        for (int32_t s = 0; s < GetStarTableCount(); ++s)
            if (!StarSystemExploredBy(GetStarSystem(s), Computer, -99) && n-- == 0) return s;
        return -1;
    }
    static void StartMission(SpaceObject* ship, int32_t mission, const Destination& target) {
        Player* const owner = GetPlayer(ship->owner);
        const Destination saved = owner->hook;
        SetHook(owner, target);
        ship->commander->SetMission(ship, mission, 0);
        SetHook(owner, saved);
        StartPendingMission(ship);
    }

    // One round of every way a ship starts and ends a mission.
    static void Round(int32_t round) {
        Player* const p = GetPlayer(Computer);
        for (int32_t i = 0; i < Ships; ++i) {
            SpaceObject* const ship = PlayerStarshipAt(p, i);
            Commander& c = *ship->commander;
            StartMission(ship, MissionExplore, StarPlace(UnexploredStar(i + round % 3)));
            EXPECT_EQ(c.mission, MissionExplore);
            Destination home;
            home.object = PlayerWorldAt(p, 0);
            RefreshDestination(&home);
            StartMission(ship, MissionHome, home);
            EXPECT_EQ(c.mission, MissionHome);
            c.SetMission(ship, MissionNone, 0);
            // Handed back, the ship's player decides on it and the choice starts.
            if (ship->navigator) ship->navigator->orderKind = NavOrderFullStop;
            PlayerDecideUnit(p, ship, 0);
            StartPendingMission(ship);
            c.SetMission(ship, MissionNone, 0);
        }
        // Every listed kind: the ships join one target in turn, then leave it, the last one
        // taking the entry with it.
        for (int32_t kind = MissionRescue; kind <= MissionCapture; ++kind) {
            Destination target = StarPlace(UnexploredStar(round % 5));
            target.object = PlayerStarshipAt(p, Ships - 1);
            for (int32_t i = 0; i < Ships; ++i)
                EXPECT_NE(PlayerAddMissionTarget(p, PlayerStarshipAt(p, i), kind, target, 1), -1);
            const int32_t key = MissionTargetKey(kind, target);
            for (int32_t i = 0; i < Ships; ++i) PlayerRemoveMissionTarget(p, PlayerStarshipAt(p, i), kind, key, 0);
            EXPECT_EQ(FindMissionTargetEntry(p->missionTargets.get(), kind, key), nullptr);
        }
    }
};

TEST_F(MissionAllocations, StartingAndEndingMissionsAllocatesNothingOnceWarm) {
    headless::StepFrames(200);
    for (int32_t round = 0; round < 8; ++round) Round(round);
    testalloc::Arm();
    for (int32_t round = 0; round < 8; ++round) Round(round);
    EXPECT_EQ(testalloc::Disarm(), 0u);
}

}  // namespace
