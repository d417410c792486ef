// Fleets fighting in one star system of a started game: each round every ship finds its contacts,
// retargets its weapons and fires each ready one at its first target through the weapon's own
// OpenFire (as a captain's combat turn will), the attacks resolve, and the ships tick and take
// their date unit. Two computer fleets fight until one side is gone; a human fleet's fight fills
// the combat log; a battle from one saved game, run twice, comes out the same to the byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_log.h"
#include "combat/shots_block.h"
#include "combat/weapon_type.h"
#include "command/fire_target.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/cities.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/weapon_set.h"

namespace {

using namespace battle;

struct UnitState {
    int32_t condition = 0;
    int32_t crew = 0;
    std::vector<int32_t> damage;
    std::vector<int32_t> charge;
    bool operator==(const UnitState&) const = default;
};

class BattleGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(3, 2929));
        ResearchSuspended = 1;
        computers = testgame::ComputerPlayers(2);
        ASSERT_EQ(computers.size(), 2u);
        const Player* const first = GetPlayer(computers[0]);
        ASSERT_GT(PlayerWorldCount(first), 0);
        star = (PlayerWorldAt(first, 0)->GetStarIndex() + 1) % GetStarCount();
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    void Fleet(int32_t owner, int32_t count, int32_t x, int32_t spacing = 40) {
        ASSERT_TRUE(ArmFleet(owner, count, star, x, spacing));
    }
    int32_t Round() { return battle::Round(star); }
    int32_t Fighting(int32_t owner) const { return battle::Fighting(owner, star); }
    int32_t FightToTheEnd(int32_t a, int32_t b, int32_t limit) { return battle::FightToTheEnd(a, b, star, limit); }

    std::vector<UnitState> States() const {
        std::vector<UnitState> states;
        for (Starship* ship : ShipsIn(star)) {
            UnitState s;
            s.condition = ship->GetCondition();
            s.crew = StarshipCrewTotal(ship);
            if (ComponentSet* const set = ship->componentSet.get())
                for (int32_t i = 0; i < set->installed; ++i)
                    if (const Component* const c = GetComponent(set, i)) {
                        s.damage.push_back(c->damage);
                        s.charge.push_back(c->charge);
                    }
            states.push_back(s);
        }
        return states;
    }
    static std::vector<uint8_t> ShotsBlock() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        SaveShots(io);
        return bytes;
    }

    std::vector<int32_t> computers;
    int32_t star = 0;
};

TEST_F(BattleGame, TwoComputerFleetsTradeHitsAndLoseShips) {
    DeclareWar(computers[0], computers[1]);
    Fleet(computers[0], 20, 1000);
    Fleet(computers[1], 20, 1050);
    EXPECT_GT(Round(), 0) << "the first round fires";
    EXPECT_EQ(GetAttackCount(), 0);
    FightToTheEnd(computers[0], computers[1], 300);
    EXPECT_LT(Fighting(computers[0]), 20);
    EXPECT_LT(Fighting(computers[1]), 20);
}

// The ships do not turn or close in yet: in two tight columns every ship stays within the reach of
// the enemy's waves, whichever way it faces.
TEST_F(BattleGame, TwoComputerFleetsFightUntilOneSideIsGone) {
    DeclareWar(computers[0], computers[1]);
    Fleet(computers[0], 20, 1000, 2);
    Fleet(computers[1], 20, 1030, 2);
    ASSERT_EQ(Fighting(computers[0]), 20);
    ASSERT_EQ(Fighting(computers[1]), 20);

    EXPECT_GT(Round(), 0) << "the first round fires";
    const int32_t rounds = 1 + FightToTheEnd(computers[0], computers[1], 3000);
    const int32_t left0 = Fighting(computers[0]);
    const int32_t left1 = Fighting(computers[1]);
    std::printf("battle: %d rounds, %d and %d ships left\n", rounds, left0, left1);
    EXPECT_TRUE(left0 == 0 || left1 == 0);
    EXPECT_GT(left0 + left1, 0);
    // The defeated ships have left the system by the end of the next rounds.
    for (int32_t i = 0; i < 3; ++i) Round();
    for (Starship* ship : ShipsIn(star)) EXPECT_GE(ship->lifeState, LifeLimbo) << ship->GetName();
    EXPECT_EQ(GetAttackCount(), 0);
}

TEST_F(BattleGame, AHumanFleetsBattleIsLogged) {
    DeclareWar(HumanPlayerId, computers[0]);
    ResetCombatLog(&CombatLog);
    Fleet(HumanPlayerId, 6, 1000);
    Fleet(computers[0], 6, 1050);
    const int32_t rounds = FightToTheEnd(HumanPlayerId, computers[0], 300);
    std::printf("human battle: %d rounds, %d and %d ships left, %d log lines\n", rounds, Fighting(HumanPlayerId),
                Fighting(computers[0]), CombatLogLineCount(&CombatLog));
    EXPECT_LT(Fighting(HumanPlayerId) + Fighting(computers[0]), 12);
    EXPECT_GT(CombatLogLineCount(&CombatLog), 0);
    for (int32_t row = 0; row < CombatLogLineCount(&CombatLog); ++row)
        std::printf("  %s | %s | %s\n", CombatLogText(&CombatLog, row, 0), CombatLogText(&CombatLog, row, 1),
                    CombatLogText(&CombatLog, row, 2));
}

// Shields and armour count when a weapon picks its target: of two ships in one place, equal but
// for their defences, the defended one scores lower; and in a duel of equal arms the defended
// ship takes less damage than the bare one.
TEST_F(BattleGame, AShieldedShipScoresLowerAndTakesLessDamageThanAnUnshieldedOne) {
    DeclareWar(computers[0], computers[1]);
    World* const home0 = HomeWorld(computers[0]);
    World* const home1 = HomeWorld(computers[1]);
    Starship* const shooter = ArmShip(home1, 0);
    Starship* const shielded = ArmShip(home0, 0);
    Starship* const bare = ArmShip(home0, 0, false);
    ASSERT_TRUE(shooter && shielded && bare);
    PlaceShip(shooter, star, 1000, 400);
    PlaceShip(shielded, star, 1040, 400);
    PlaceShip(bare, star, 1040, 400);
    shooter->SetCombatTarget(bare);
    int32_t shieldedScore = 0, bareScore = 0, weapons = 0;
    for (const int8_t w : GetCategoryList(shooter->componentSet.get(), ListWeapons)) {
        int32_t found = 0, full = 0;
        const int32_t onShielded = ChooseFireTarget(shooter, shielded, w, &found, &full, 0);
        const int32_t onBare = ChooseFireTarget(shooter, bare, w, &found, &full, 0);
        EXPECT_LE(onShielded, onBare) << "weapon " << int{w};
        shieldedScore += onShielded;
        bareScore += onBare;
        weapons += onBare != 0;
    }
    ASSERT_GT(weapons, 0);
    EXPECT_LT(shieldedScore, bareScore) << "the defences take part of every weapon's hit";

    for (Starship* ship : {shooter, bare}) AddToDeleteList(ship);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    Starship* const opponent = ArmShip(home1, 0, false);
    ASSERT_NE(opponent, nullptr);
    PlaceShip(opponent, star, 1000, 400);
    const int32_t before = shielded->GetCondition();
    for (int32_t i = 0; i < 6 && shielded->lifeState == LifeNormal && opponent->lifeState == LifeNormal; ++i) Round();
    EXPECT_LT(before - shielded->GetCondition(), 100 - opponent->GetCondition())
        << "the shielded ship lost less of its condition";
}

// The battle stage keeps a ship whose self-destruct is armed though nothing is in its reach: the
// charges go off as the game runs.
TEST_F(BattleGame, AnArmedSelfDestructOnAnUnarmedShipGoesOffAsTheGameRuns) {
    Starship* const ship = BuildStarshipOfHull(HomeWorld(computers[0]), 3, 1);
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(GetCategoryList(ship->componentSet.get(), ListWeapons).empty());
    PlaceShip(ship, star, 1000, 400);
    ship->selfDestructArmed = 1;
    bool gone = false;
    for (int32_t frame = 0; frame < 400 && !gone; ++frame) {
        PassHumanPrompts();
        headless::StepFrames(1);
        gone = !IsListedObject(ship) || ship->lifeState != LifeNormal;
    }
    EXPECT_TRUE(gone) << "the ship blew itself up";
}

// A shot at one of a world's cities meets the world's point defence, fired from that city.
TEST_F(BattleGame, AWorldWithPointDefenceUnderFireIntercepts) {
    DeclareWar(computers[0], computers[1]);
    World* const world = HomeWorld(computers[0]);
    ComponentSet* const defence = world->componentSet.get();
    const int32_t pd = AddComponentByCode(defence, "DpBo", 0, 0, 0);
    ASSERT_GE(pd, 0);
    Component* const bolts = GetComponent(defence, pd);
    bolts->charge = ComponentWeaponType(*bolts)->ChargeNeeded();
    bolts->inactive = 0;
    const int32_t cities = PtrListCount(&world->cities);
    City* const city = PtrListGetPtr<City>(&world->cities, cities - 1);
    ASSERT_NE(city, nullptr);
    world->firingCity = 0;
    Starship* const enemy = ArmShip(HomeWorld(computers[1]), 0);
    ASSERT_NE(enemy, nullptr);
    const int32_t home = world->GetStarIndex();
    const StarRecord* const record = GetStarRecord(home);
    PlaceShip(enemy, home, city->x + 40 - record->x, city->y - record->y);
    enemy->componentSet->target = city;
    const int8_t weapon = GetCategoryList(enemy->componentSet.get(), ListWeapons).front();

    AttackEvent* const attack = NewAttackEvent(enemy, city, 0, 0, weapon, nullptr);
    city->InterceptIncomingShot(attack);
    EXPECT_EQ(GetAttackById(CurrentAttackId), attack) << "the world's point defence fired at the shot";
    EXPECT_GT(ByteArrayCount(&InterceptSet), 0);
    EXPECT_EQ(world->firingCity, city->index) << "from the city under fire";
    FinishAttack(attack);
}

TEST_F(BattleGame, OneSavedBattleRunTwiceComesOutTheSame) {
    DeclareWar(computers[0], computers[1]);
    Fleet(computers[0], 20, 1000);
    Fleet(computers[1], 20, 1050);
    for (int32_t i = 0; i < 2; ++i) Round();
    ASSERT_TRUE(SaveGame("Battle"));

    std::vector<std::vector<uint8_t>> blocks;
    std::vector<std::vector<UnitState>> states;
    for (int32_t run = 0; run < 2; ++run) {
        ASSERT_TRUE(StartLoadGame("Battle"));
        FightToTheEnd(computers[0], computers[1], 3000);
        blocks.push_back(ShotsBlock());
        states.push_back(States());
    }
    EXPECT_EQ(blocks[0], blocks[1]);
    ASSERT_EQ(states[0].size(), states[1].size());
    for (size_t i = 0; i < states[0].size(); ++i) EXPECT_TRUE(states[0][i] == states[1][i]) << "unit " << i;
}

}  // namespace
