// Two computer fleets at war in a running game: twenty armed ships of each side, built at their
// home worlds, set out together from one star system and are sent by cruise orders into the next.
// Played through the real game's frames and prompt cycle with nothing done for them, they meet
// there, their captains fly combat maneuvers and their commanders fire until one side is gone,
// while the date goes on. One game saved before the battle, loaded and played twice to its end
// with the meeting system in view, draws the same frames and saves the same bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/cities.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/saved_game.h"
#include "support/frame_hash.h"
#include "support/headless.h"
#include "ui/page_manager.h"

namespace {

using namespace battle;

constexpr int32_t FleetSize = 20;

class FleetBattleGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(3, 2929));
        ResearchSuspended = 1;
        computers = testgame::ComputerPlayers(2);
        ASSERT_EQ(computers.size(), 2u);
        ASSERT_NE(HomeWorld(computers[0]), nullptr);
        ASSERT_NE(HomeWorld(computers[1]), nullptr);
        ASSERT_TRUE(meeting.Choose());
        star = meeting.star;
    }
    void TearDown() override {
        ResearchSuspended = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    std::vector<Starship*> SendFleet(int32_t owner, int side) const { return meeting.SendFleet(owner, side, FleetSize); }

    // One frame of the running game, the human's prompts passed over.
    static void StepPassing() {
        PassHumanPrompts();
        headless::StepFrames(1);
    }

    std::vector<int32_t> computers;
    FleetMeeting meeting;
    int32_t star = -1;  // where they meet
};

TEST_F(FleetBattleGame, FleetsSentIntoOneSystemMeetThereAndFlyCombatManeuvers) {
    // The Dealer's monthly draws stay out of the battle's sequence.
    GetPlayer(0)->updateMark = UINT32_MAX;
    DeclareWar(computers[0], computers[1]);
    // The two refuse each other's calls, so that no talk ends the war before the fleets meet.
    for (int32_t side = 0; side < 2; ++side)
        GetPlayer(computers[side])->relations->cooldowns[static_cast<size_t>(computers[1 - side])][9] = 120;
    const std::vector<Starship*> fleets[2] = {SendFleet(computers[0], -1), SendFleet(computers[1], 1)};
    ASSERT_EQ(fleets[0].size(), static_cast<size_t>(FleetSize));
    ASSERT_EQ(fleets[1].size(), static_cast<size_t>(FleetSize));

    // Per ship: the combat maneuvers ordered (by their order serials) and the legs flown, until
    // the fleets have met and fought for 100 date units.
    std::map<const Starship*, std::set<uint32_t>> maneuvers;
    std::map<const Starship*, int32_t> legs;
    std::map<const Starship*, bool> handedMission;
    std::map<const Starship*, bool> wantsService;
    uint32_t until = UINT32_MAX;
    for (int frame = 0; frame < 40000 && GetCurrentDate() < until; ++frame) {
        std::map<const Starship*, int32_t> legBefore;
        for (const auto& fleet : fleets)
            for (const Starship* ship : fleet)
                if (IsLiveObject(ship)) legBefore[ship] = ship->navigator->maneuverLeg;
        StepPassing();
        for (const auto& fleet : fleets)
            for (const Starship* ship : fleet) {
                if (!IsLiveObject(ship)) continue;
                const Navigator* const nav = ship->navigator.get();
                handedMission[ship] = handedMission[ship] || ship->commander->pendingMission != MissionNone ||
                                      (ship->commander->mission != MissionNone && ship->commander->mission != MissionHome);
                wantsService[ship] = wantsService[ship] || ship->commander->serviceWorld != nullptr ||
                                    ship->commander->requestMask != 0;
                if (nav->orderKind != NavOrderCombatManeuver) continue;
                if (until == UINT32_MAX) until = GetCurrentDate() + 100;
                maneuvers[ship].insert(nav->destination.serial);
                legs[ship] += nav->maneuverLeg > legBefore[ship];
            }
    }
    ASSERT_NE(until, UINT32_MAX) << "the fleets met";
    for (int side = 0; side < 2; ++side)
        for (size_t n = 0; n < fleets[side].size(); ++n) {
            const Starship* const ship = fleets[side][n];
            SCOPED_TRACE("side " + std::to_string(side) + " ship " + std::to_string(n));
            // One maneuver after another: each ends after its legs and the captain starts the next.
            EXPECT_GT(maneuvers[ship].size(), 2u);
            // A ship asking for service looks for a dock between maneuvers and may break them off.
            if (IsLiveObject(ship) && !wantsService[ship])
                EXPECT_GT(legs[ship], 2 * static_cast<int32_t>(maneuvers[ship].size()));
            // Its captain makes the moves: the ship is never idle for its owner to give it a mission
            // (a damaged one may be sent home for repairs).
            EXPECT_FALSE(handedMission[ship]);
        }
}

TEST_F(FleetBattleGame, FleetsSentIntoOneSystemFightUntilOneSideIsGone) {
    DeclareWar(computers[0], computers[1]);
    const std::vector<Starship*> fleets[2] = {SendFleet(computers[0], -1), SendFleet(computers[1], 1)};
    ASSERT_EQ(fleets[0].size() + fleets[1].size(), static_cast<size_t>(2 * FleetSize));
    const auto fighting = [this](int side) { return Fighting(computers[static_cast<size_t>(side)], star); };
    for (int frame = 0; frame < 20000 && fighting(0) + fighting(1) < 2 * FleetSize; ++frame) StepPassing();
    ASSERT_EQ(fighting(0) + fighting(1), 2 * FleetSize) << "both fleets came in";

    // Nothing fires for them: their commanders' combat turns in the battle stage do.
    const uint32_t met = GetCurrentDate();
    for (int frame = 0; frame < 100000 && fighting(0) > 0 && fighting(1) > 0; ++frame) StepPassing();
    std::printf("battle of %u date units: %d and %d ships left\n", GetCurrentDate() - met, fighting(0), fighting(1));
    EXPECT_TRUE(fighting(0) == 0 || fighting(1) == 0);
    EXPECT_GT(fighting(0) + fighting(1), 0);
    EXPECT_GT(GetCurrentDate(), met + 10);
    int32_t destroyed[2] = {};
    for (int side = 0; side < 2; ++side)
        for (const Starship* ship : fleets[side]) destroyed[side] += !IsLiveObject(ship) || ship->lifeState < LifeNormal;
    const int loser = fighting(0) == 0 ? 0 : 1;
    // Ships sent home gather at a beacon and leave together, so half may get away.
    EXPECT_GE(destroyed[loser], FleetSize / 2) << "at least half the beaten fleet was shot down, not just sent home";
    EXPECT_GT(destroyed[1 - loser], 0);
}

TEST_F(FleetBattleGame, OneSavedGameBeforeTheBattlePlayedTwiceComesOutTheSame) {
    DeclareWar(computers[0], computers[1]);
    ASSERT_EQ(SendFleet(computers[0], -1).size(), static_cast<size_t>(FleetSize));
    ASSERT_EQ(SendFleet(computers[1], 1).size(), static_cast<size_t>(FleetSize));
    // The view shows the meeting system, one the human knows.
    StarSystemDiscover(GetStarSystem(star), HumanPlayerId);
    // The pointer rests mid-screen, off the edges that scroll the view, in both runs alike.
    PlatformInjectMouseMove(400, 300);
    headless::StepFrames(1);
    ASSERT_TRUE(SaveGame("Fleets"));

    std::vector<uint8_t> saves[2];
    uint64_t frames[2] = {};
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(StartLoadGame("Fleets"));
        CenterViewOnObject(GetSunObject(star));
        const uint32_t loaded = GetCurrentDate();
        const auto over = [this] { return Fighting(computers[0], star) == 0 || Fighting(computers[1], star) == 0; };
        bool met = false;
        for (int frame = 0; frame < 100000 && !(met && over()); ++frame) {
            StepPassing();
            met = met || Fighting(computers[0], star) + Fighting(computers[1], star) == 2 * FleetSize;
            frames[run] = frames[run] * 31 + FrameHash();
        }
        EXPECT_TRUE(met && over()) << "the fleets met and fought to the end";
        std::printf("run %d: the battle ended %u date units after the load\n", run, GetCurrentDate() - loaded);
        FieldWriter io(&saves[run]);
        WriteSavedGame(io);
    }
    EXPECT_EQ(frames[0], frames[1]);
    ASSERT_EQ(saves[0].size(), saves[1].size());
    size_t differs = 0;
    while (differs < saves[0].size() && saves[0][differs] == saves[1][differs]) ++differs;
    EXPECT_EQ(differs, saves[0].size()) << "first difference at byte " << differs;
}

// Rockets the world's weapons have fired so far.
int32_t RoundsFired(World* world) {
    ComponentSet* const set = world->componentSet.get();
    int32_t rounds = 0;
    for (const int8_t index : GetCategoryList(set, ListWeapons))
        if (const Component* const c = GetComponent(set, index); c && c->inUse) rounds += c->roundsUsed;
    return rounds;
}

TEST_F(FleetBattleGame, AComputerWorldFiresAtAnEnemyShipInItsSystem) {
    DeclareWar(computers[0], computers[1]);
    World* const home = HomeWorld(computers[0]);
    ComponentSet* const set = home->componentSet.get();
    ASSERT_FALSE(GetCategoryList(set, ListWeapons).empty()) << "a home world starts with a weapon";
    // A world reaches only as far as its weapons from its nearest City: the enemy comes in close.
    const City* const city = PtrListGetPtr<City>(&home->cities, 0);
    ASSERT_NE(city, nullptr);
    Starship* const enemy = ArmShip(HomeWorld(computers[1]), 0);
    ASSERT_NE(enemy, nullptr);
    const int32_t star = home->GetStarIndex();
    const StarRecord* const record = GetStarRecord(star);
    PlaceShip(enemy, star, city->x + 40 - record->x, city->y - record->y);

    // Nothing fires for it: the governor's combat turn in the battle stage does.
    bool aimed = false;
    for (int frame = 0; frame < 600 && RoundsFired(home) == 0; ++frame) {
        StepPassing();
        aimed = aimed || set->target == enemy;
    }
    EXPECT_TRUE(aimed) << "the world's weapons were trained on the enemy";
    EXPECT_GT(RoundsFired(home), 0) << "the world fired";
}

}  // namespace

