// Invasion in a started game: troops taking a world hand it with its cities, freighters, gate and
// dock to their owner; the pirates only empty it; a civilization's last world brings the whole
// civilization with it; a player's own troops reinforce.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/new_game_fixture.h"
#include "command/world_governor.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
#include "galaxy/freighter.h"
#include "galaxy/jump_points.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "players/player_services.h"
#include "players/players.h"
#include "support/headless.h"
#include "technology/technology_item.h"

namespace {

class WorldCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 4711));
        computers = testgame::ComputerPlayers(2);
        ASSERT_EQ(computers.size(), 2u);
    }
    void TearDown() override {
        testgame::EndStartedGame();
        Shutdown();
    }
    static World* FirstWorld(int32_t player) {
        const Player* const p = GetPlayer(player);
        return p && PlayerWorldCount(p) > 0 ? static_cast<World*>(PlayerWorldAt(p, 0)) : nullptr;
    }
    static SpaceObject* FirstShip(int32_t player) {
        const Player* const p = GetPlayer(player);
        return p && PlayerStarshipCount(p) > 0 ? PlayerStarshipAt(p, 0) : nullptr;
    }
    // A second world for the player on a planet of a system without one.
    static World* SecondWorld(int32_t player, int32_t people) {
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            const StarSystem* const system = GetStarSystem(record->starIndex);
            if (!record->object || record->object->kindLetter != 'p' || !system || system->hasWorld) continue;
            return WorldInit(static_cast<int8_t>(player), 0, i, people, 0);
        }
        return nullptr;
    }
    static Personnel Troops(int32_t n) {
        Personnel troops;
        PersonnelInit(&troops, 1000);
        PersonnelAdd(&troops, PersonnelUnskilled, n);
        return troops;
    }
    static int32_t CityPeople(World* w) {
        int32_t total = 0;
        for (int32_t i = 0; i < PtrListCount(&w->cities); ++i) total += PtrListGetPtr<City>(&w->cities, i)->people;
        return total;
    }
    std::vector<int32_t> computers;
};

TEST_F(WorldCapture, PirateTroopsOnlyEmptyTheWorld) {
    World* const world = FirstWorld(computers[0]);
    ASSERT_TRUE(world);
    // Any pirate object stands for the troops' unit: a bare planet belongs to nobody.
    SpaceObject* pirate = nullptr;
    for (int32_t i = 0; i < GetPlanetRecordCount() && !pirate; ++i)
        if (SpaceObject* const o = GetPlanetRecord(i)->object; o && o->owner == 0) pirate = o;
    ASSERT_TRUE(pirate);
    Personnel troops = Troops(30);
    EXPECT_EQ(InvadeWorld(world, pirate, &troops, 0, 0), 0);
    EXPECT_EQ(world->owner, computers[0]);
    EXPECT_EQ(world->PopulationCount(), 0);
    EXPECT_EQ(CityPeople(world), 0);
    EXPECT_TRUE(GetPlayer(computers[0]));
}

TEST_F(WorldCapture, OwnTroopsReinforceTheWorld) {
    World* const world = FirstWorld(computers[0]);
    ASSERT_TRUE(world);
    Personnel troops = Troops(30);
    EXPECT_EQ(InvadeWorld(world, FirstShip(computers[0]) ? FirstShip(computers[0]) : world, &troops, 0, 0), 1);
    EXPECT_EQ(world->owner, computers[0]);
    EXPECT_EQ(world->PopulationCount(), 30);
    const City* const firing = PtrListGetPtr<City>(&world->cities, world->firingCity);
    EXPECT_EQ(firing->people, 30);
    EXPECT_EQ(CityPeople(world), 30);
}

// The last world of a civilization: the victor takes it and every ship and colony ship, its
// cash too, and the loser is gone.
TEST_F(WorldCapture, TheLastWorldBringsTheWholeCivilization) {
    const int32_t victor = computers[0], loser = computers[1];
    World* const world = FirstWorld(loser);
    ASSERT_TRUE(world);
    ASSERT_EQ(PlayerWorldCount(GetPlayer(loser)), 1);
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(loser)); ++i) ships.push_back(PlayerStarshipAt(GetPlayer(loser), i));
    ASSERT_FALSE(ships.empty());
    GetPlayer(loser)->cash = 700;
    const int32_t cash = GetPlayer(victor)->cash;
    Personnel troops = Troops(25);
    ASSERT_EQ(InvadeWorld(world, FirstWorld(victor), &troops, 0, 0), 1);
    EXPECT_EQ(GetPlayer(loser), nullptr);
    EXPECT_EQ(world->owner, victor);
    EXPECT_EQ(world->PopulationCount(), 25);
    EXPECT_EQ(PlayerWorldCount(GetPlayer(victor)), 2);
    for (SpaceObject* const ship : ships) EXPECT_EQ(ship->owner, victor);
    EXPECT_EQ(GetPlayer(victor)->cash, cash + 700);
}

// A world of a civilization that keeps others changes hands with everything of it; a human
// loser's world gets a computer governor's training.
TEST_F(WorldCapture, TheWorldChangesHandsWithItsCitiesFreightersGateAndDock) {
    const int32_t human = HumanPlayerId, victor = computers[0];
    World* const world = SecondWorld(human, 80);
    ASSERT_TRUE(world);
    ASSERT_EQ(PlayerWorldCount(GetPlayer(human)), 2);
    world->colonyCountdown = 0;
    ASSERT_TRUE(SpacedockCreate(world, 1));
    ASSERT_TRUE(CreateJumpGateAtWorld(world));
    Freighter* const freighter = AllocFreighter(world->GetStarIndex(), world, 0);
    ASSERT_TRUE(freighter);
    ASSERT_EQ(freighter->owner, human);
    const TechnologyItem* const item = FindTechnologyItem("FiGe");
    ASSERT_TRUE(item);
    QueueInsertItem(&world->productionQueue, 0, item, 3, 0, 0);
    ASSERT_EQ(world->productionQueue.count, 1);
    world->pendingItem = "Fed";
    const int32_t star = world->GetStarIndex();
    const int32_t humanGates = GetPlayer(human)->jumpGateCount, victorGates = GetPlayer(victor)->jumpGateCount;
    const int32_t humanCash = GetPlayer(human)->cash;
    StarSystem* const system = GetStarSystem(star);
    const int32_t humanPresence = GetSystemTallyA(system, human);

    Personnel troops = Troops(20);
    ASSERT_EQ(InvadeWorld(world, FirstWorld(victor), &troops, 0, 0), 1);
    EXPECT_EQ(world->owner, victor);
    EXPECT_EQ(world->componentSet->owner, victor);
    EXPECT_EQ(world->PopulationCount(), 20);
    EXPECT_EQ(world->productionQueue.count, 0);
    EXPECT_EQ(GetPlayer(human)->cash, humanCash);
    EXPECT_EQ(world->pendingItem, nullptr);
    EXPECT_EQ(GetStarObject(star)->ownerWord, victor);
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        EXPECT_EQ(PtrListGetPtr<City>(&world->cities, i)->owner, victor);
    EXPECT_EQ(freighter->owner, victor);
    EXPECT_EQ(world->spacedock->owner, victor);
    EXPECT_EQ(world->jumpGate->owner, victor);
    EXPECT_EQ(GetPlayer(human)->jumpGateCount, humanGates - 1);
    EXPECT_EQ(GetPlayer(victor)->jumpGateCount, victorGates + 1);
    EXPECT_EQ(GetSystemTallyA(system, human), humanPresence - 2);
    EXPECT_EQ(PlayerWorldCount(GetPlayer(human)), 1);
    EXPECT_TRUE(StarSystemKnownTo(system, victor));
    const auto* const governor = dynamic_cast<const WorldGovernor*>(world->commander.get());
    ASSERT_TRUE(governor);
    const int32_t training[5] = {0, 0, 0, 0, 100};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(governor->trainingPercent[k], training[k]) << k;
}

}  // namespace
