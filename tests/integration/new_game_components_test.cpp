// A new game at starting age 0 over a generated galaxy: the human's scout carries a working
// generator, computer and drive, and each tick hands its generation out in energy order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../technology/technology_fixture.h"
#include "command/navigation/navigator.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"

namespace {

// Starts one seeded game on the built technology catalogue and checks what the human's first ship
// can do from the start. SetUp has the picture, labels, speaker styles and ship names ready before
// the test generates the galaxy and lets Genesis place the players in it. The totals come from the
// ship's component set, and calling Tick directly shows how generation turns into charge without
// the rest of the game running.
class NewGameComponents : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        testgame::ShortShipNameLists();
    }
    void TearDown() override {
        testgame::EndStartedGame();
        // ShipNameLists is global, so names left in it would reach the next test.
        for (auto& list : ShipNameLists) list.clear();
    }
};

TEST_F(NewGameComponents, TheHumansScoutStartsWithWorkingComponents) {
    ASSERT_EQ(StartingAge(), 0);
    ResetGalaxy();
    GalaxySeed = 4242;
    SetChoiceIndex(GetStarCountChoice(), 0);
    // Choice index 2 means three civilizations; with player 0 that makes the PlayerCount of 4 set
    // below.
    SetChoiceIndex(GetCivilizationsChoice(), 2);
    GenerateGalaxy(nullptr);
    PlayerCount = 4;
    Genesis();
    const Player* const human = GetPlayer(1);
    ASSERT_NE(human, nullptr);
    ASSERT_EQ(PlayerStarshipCount(human), 1);
    SpaceObject* const scout = PlayerStarshipAt(human, 0);
    ComponentSet* const set = scout->componentSet.get();
    EXPECT_EQ(set->energyCapacity, 10);
    EXPECT_EQ(set->energyGeneration, 1);
    EXPECT_EQ(set->generators, 1);
    EXPECT_EQ(set->sensorValue, 2);
    EXPECT_EQ(set->rangeBonus, 2);
    EXPECT_EQ(scout->navigator->speed, 20 * DriveThrustScale);
    EXPECT_EQ(scout->navigator->cruiseDriveCount, 1);

    // Each tick the one unit of generation goes to the first energy user that still lacks charge.
    const std::vector<int8_t> order = GetCategoryList(set, ListEnergyUsers);
    ASSERT_FALSE(order.empty());
    // Emptying the users and the store makes the sums exact: after ticks 1, 2 and 3 the charges
    // add up to 1, 2 and 3, all in the first user, with nothing left to store.
    for (const int8_t entry : order) GetComponent(set, entry)->charge = 0;
    set->energyStored = 0;
    for (int32_t tick = 1; tick <= 3; ++tick) {
        scout->Tick();
        int32_t total = 0;
        for (const int8_t entry : order) total += GetComponent(set, entry)->charge;
        EXPECT_EQ(total, tick);
        EXPECT_EQ(GetComponent(set, order[0])->charge, tick);
        EXPECT_EQ(set->energyStored, 0);
    }
}

}  // namespace
