// The computer players' yearly builds in a started game on the booted engine: a lone world
// orders its spacedock whatever its people, a player without worlds plans nothing, colony
// targets keep their distance from the player's worlds, and a manual human is answered without
// an order.
#include <gtest/gtest.h>

#include <string>

#include "../support/new_game_fixture.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/spacedocks.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/world_builds.h"
#include "shell/game_options.h"

namespace {

class WorldBuilds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 5140));
        computer = GetPlayer(2);
        ASSERT_NE(computer, nullptr);
        ASSERT_EQ(PlayerWorldCount(computer), 1);
        world = static_cast<World*>(PlayerWorldAt(computer, 0));
    }
    void TearDown() override {
        AutoPlay = 0;
        testgame::EndStartedGame();
        Shutdown();
    }
    Player* computer = nullptr;
    World* world = nullptr;
};

TEST_F(WorldBuilds, ALoneWorldWithoutADockOrdersOneWhateverItsPeople) {
    // The home world's dock set aside for the test.
    Spacedock* const dockOfHome = world->spacedock;
    world->spacedock = nullptr;
    PersonnelClear(&world->population);
    PersonnelAdd(&world->population, PersonnelUnskilled, 1);
    computer->cash = 2500;  // a dock, but no upgrade, city or gate
    int32_t found = 0;
    const std::string dock = BestTechOfKind(computer, "Por1", &found);
    ASSERT_TRUE(found);
    int32_t docks = 0, runs = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed, ++runs) {
        SetRandomSeed(seed);
        world->pendingItem = nullptr;
        AiPlanWorldBuilds(computer, 1);
        docks += world->pendingItem && dock == world->pendingItem;
    }
    // The dock's weight of 500 wins most draws against the warships and doing nothing.
    world->spacedock = dockOfHome;
    EXPECT_GT(docks, runs / 4);
}

TEST_F(WorldBuilds, APlayerLivingOnShipsAlonePlansNothing) {
    world->lifeState = LifeBeingDestroyed;  // no live world, yet still in its list
    PtrListClear(&computer->worlds);
    computer->cash = 100000;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SetRandomSeed(seed);
        EXPECT_EQ(AiPlanWorldBuilds(computer, 1), 0);
        EXPECT_EQ(AiPlanColonization(computer, 1), 0);
        EXPECT_EQ(computer->colonyTarget, 0);
    }
    world->lifeState = LifeNormal;
    PtrListAppend(&computer->worlds, reinterpret_cast<uintptr_t>(world));
}

TEST_F(WorldBuilds, NoColonyTargetLiesCloserThanFourToAWorld) {
    // Every planet scanned, the reach unbounded: the choice still keeps its distance.
    computer->colonyRange = 9999;
    for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) GetPlanetRecord(r)->scannedBy = 0xFFFF;
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) StarSystemDiscover(GetStarSystem(s), computer->id);
    ASSERT_NE(ChooseColonyTarget(computer), 0);
    const PlanetRecord* const target = GetPlanetRecord(computer->colonyTarget - 1);
    EXPECT_GE(NearestWorldDistance(computer, target->starIndex), 4);
}

TEST_F(WorldBuilds, AManualHumanIsAnsweredWithoutAnOrder) {
    Player* const human = GetPlayer(HumanPlayerId);
    human->automationBits = 0;
    human->cash = 100000;
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    home->pendingItem = nullptr;
    EXPECT_EQ(AiBuildStarship(human), 1);
    EXPECT_EQ(AiLayMines(human, home->GetStarIndex()), 1);
    EXPECT_EQ(AiPlanRoutes(human, human->cash), 1);
    EXPECT_EQ(home->pendingItem, nullptr);
}

}  // namespace
