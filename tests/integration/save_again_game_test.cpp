// Games the running game saves must load back, and the game saved after that load too: a battle
// saved right after point defence fired at one attack while an earlier one ended, and a game
// whose computer player with the highest id was destroyed, saved, loaded, saved and loaded, a hit
// label in flight, and a ship under way on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/hit_labels.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/beacons.h"
#include "galaxy/freighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/mission_registration.h"
#include "players/player_survival.h"
#include "screens/view_settings.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using namespace battle;

class SaveAgainGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(3, 2929));
        ResearchSuspended = 1;
        computers = testgame::ComputerPlayers(2);
        ASSERT_EQ(computers.size(), 2u);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    static std::vector<uint8_t> ReadSave(const std::string& name) {
        std::ifstream file(SaveGamePath(name), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    static bool SaveAndLoad(const char* name) {
        const bool saved = SaveGame(name);
        HideTextBox();
        const bool loaded = saved && StartLoadGame(name);
        HideTextBox();
        return loaded;
    }

    std::vector<int32_t> computers;
};

TEST_F(SaveAgainGame, ABattleSavedRightAfterPointDefenceFiredLoadsBack) {
    DeclareWar(computers[0], computers[1]);
    const int32_t star = HomeWorld(computers[0])->GetStarIndex();
    Starship* const attacker = ArmShip(HomeWorld(computers[0]), 0);
    Starship* const defender = ArmShip(HomeWorld(computers[1]), 0);
    ASSERT_TRUE(attacker && defender);
    PlaceShip(attacker, star, 900, 400);
    PlaceShip(defender, star, 930, 400);
    ComponentSet* const defence = defender->componentSet.get();
    const int32_t pd = AddComponentByCode(defence, "DpBo", 0, 0, 0);
    ASSERT_GE(pd, 0);
    Component* const bolts = GetComponent(defence, pd);
    bolts->charge = ComponentWeaponType(*bolts)->ChargeNeeded();
    bolts->inactive = 0;
    ComponentSet* const arms = attacker->componentSet.get();
    arms->target = defender;
    const int8_t weapon = GetCategoryList(arms, ListWeapons).front();

    // Two shots on the way; point defence fires at the second, then the first one ends.
    AttackEvent* const first = NewAttackEvent(attacker, defender, 0, 0, weapon, nullptr);
    AttackEvent* const second = NewAttackEvent(attacker, defender, 0, 0, weapon, nullptr);
    defender->InterceptIncomingShot(second);
    ASSERT_EQ(GetAttackById(CurrentAttackId), second);
    ASSERT_GT(ByteArrayCount(&InterceptSet), 0);
    FinishAttack(first);
    EXPECT_EQ(GetAttackById(CurrentAttackId), second) << "the point defence still shoots at its attack";

    ASSERT_TRUE(SaveAndLoad("Defence")) << "the battle loads back";
    EXPECT_EQ(GetAttackCount(), 1);
    EXPECT_EQ(CurrentAttackId, 1u);
    FinishAttack(GetAttackById(1));
    EXPECT_EQ(CurrentAttackId, 0u) << "its end clears the point defence's attack";
    EXPECT_EQ(ByteArrayCount(&InterceptSet), 0);
    EXPECT_TRUE(SaveAndLoad("After"));
}

TEST_F(SaveAgainGame, AGameWhoseLastPlayerWasDestroyedSavesAndLoadsTwice) {
    const int32_t last = GetPlayerIdLimit() - 1;
    Player* const player = GetPlayer(last);
    ASSERT_TRUE(player && !player->human);
    // A free star it had claimed for a route: the claim goes with the race.
    Star* claimed = nullptr;
    for (int32_t s = 0; s < GetStarTableCount() && !claimed; ++s)
        if (Star* const star = GetStarObject(s); star && star->ownerWord == 0) claimed = star;
    ASSERT_NE(claimed, nullptr);
    StarSetOwner(claimed, last, 1);
    // A beacon it had founded for a ship that has since changed hands to the other race.
    Player* const other = GetPlayer(computers[0] == last ? computers[1] : computers[0]);
    Starship* const ship = ArmShip(HomeWorld(other->id), 0);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(AddComponentByCode(ship->componentSet.get(), "RoDr", 0, 0, 0), NoComponent);
    ship->owner = static_cast<int8_t>(last);
    ship->navigator->orderKind = NavOrderGoTo;
    ship->navigator->destination.x = ship->x + 5000;
    ship->navigator->destination.y = ship->y;
    ship->navigator->destination.star = ship->GetStarIndex();
    Beacon* const beacon = JoinBeacon(ship);
    ASSERT_NE(beacon, nullptr);
    ASSERT_EQ(beacon->owner, last);
    ship->owner = static_cast<int8_t>(other->id);
    // A freighter it had retired, waiting in the pool for the next launch.
    World* const home = HomeWorld(last);
    ASSERT_NE(home, nullptr);
    Freighter* const retired = AllocFreighter(home->GetStarIndex(), home, 0);
    ASSERT_NE(retired, nullptr);
    RetireFreighter(retired);
    ASSERT_EQ(retired->owner, last);
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) AddToDeleteList(PlayerStarshipAt(player, i));
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) AddToDeleteList(PlayerWorldAt(player, i));
    // As the game deletes them: the pool keeps its ships.
    DeletePendingObjects(0);
    DeletePendingObjects(0);
    ASSERT_EQ(CheckPlayerAlive(last), 0);
    ASSERT_EQ(GetPlayer(last), nullptr);
    ASSERT_TRUE(IsGameInProgress());
    EXPECT_EQ(claimed->ownerWord, 0);
    EXPECT_EQ(claimed->claimed, 0);
    EXPECT_EQ(beacon->owner, other->id) << "the beacon goes with its ship";
    EXPECT_EQ(retired->owner, 0) << "the pooled freighter belongs to no one";

    ASSERT_TRUE(SaveAndLoad("Once"));
    EXPECT_EQ(GetPlayerIdLimit(), last + 1) << "the empty slot is kept";
    EXPECT_TRUE(SaveAndLoad("Twice")) << "the game saved after the load loads back";
    EXPECT_EQ(GetPlayer(last), nullptr);
}

// A world whose destruction has begun still stands on its planet until its deletion: it loads
// back as it was, and the game saved after the load is the same.
TEST_F(SaveAgainGame, AWorldBeingDestroyedLoadsBackAsItWas) {
    World* const world = HomeWorld(computers[1]);
    ASSERT_NE(world, nullptr);
    const int32_t planet = world->planetIndex;
    world->lifeState = LifeBeingDestroyed;
    ASSERT_TRUE(SaveAndLoad("Dying"));
    const PlanetRecord* const record = GetPlanetRecord(planet);
    ASSERT_TRUE(record && record->object);
    EXPECT_EQ(record->object->kindLetter, 'w');
    EXPECT_EQ(record->object->lifeState, LifeBeingDestroyed);
    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_EQ(ReadSave("Again"), ReadSave("Dying"));
}

// The saved numbering: the planets of the planet records first, then the suns and the stars.
TEST_F(SaveAgainGame, TheObjectListNumbersPlanetsBeforeSunsAndStars) {
    BuildObjectList(1);
    const int32_t planets = GetPlanetRecordCount();
    ASSERT_GT(planets, 0);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&SpaceObjectList, 1), GetPlanetRecord(0)->object);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&SpaceObjectList, planets), GetPlanetRecord(planets - 1)->object);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&SpaceObjectList, planets + 1), GetSunObject(0));
    EXPECT_TRUE(SaveAndLoad("Numbered"));
}

// Saved references name objects by their place in the object list: the lookup agrees with the
// list after a save numbers it, after a ship is made and another deleted, and after a load.
TEST_F(SaveAgainGame, TheObjectListLookupAgreesWithTheListThroughPlay) {
    const auto agrees = [] {
        for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i)
            if (const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&SpaceObjectList, i); o && ObjectListIndex(o) != i)
                return false;
        return true;
    };
    ASSERT_TRUE(SaveGame("Numbers"));
    HideTextBox();
    EXPECT_TRUE(agrees());
    Starship* const made = ArmShip(HomeWorld(computers[0]), 0);
    Starship* const gone = ArmShip(HomeWorld(computers[1]), 0);
    ASSERT_TRUE(made && gone);
    EXPECT_GT(ObjectListIndex(made), 0);
    AddToDeleteList(gone);
    DeletePendingObjects(1);
    EXPECT_EQ(ObjectListIndex(gone), 0) << "a deleted ship is no longer listed";
    EXPECT_TRUE(agrees());
    ASSERT_TRUE(SaveAndLoad("Numbers"));
    EXPECT_TRUE(agrees());
    EXPECT_TRUE(SaveAndLoad("Again")) << "the numbers the save wrote load back";
}

// A load brings back the view's clutter setting as saved, and leaves nothing of the object
// module's settings of the game before: the battle warning starts again.
TEST_F(SaveAgainGame, ALoadKeepsTheClutterSettingAndForgetsTheBattleWarning) {
    ClutterShown = 0;
    ASSERT_TRUE(SaveGame("Hidden"));
    HideTextBox();
    ClutterShown = 1;
    BattleWarningDate = 77;
    BattleWarningStar = 3;
    ASSERT_TRUE(StartLoadGame("Hidden"));
    HideTextBox();
    EXPECT_EQ(ClutterShown, 0) << "\"Clutter Hidden\" as saved";
    EXPECT_EQ(BattleWarningDate, 0u);
    EXPECT_EQ(BattleWarningStar, -1);
    ClutterShown = 1;
}

// A hit label rising over the human's ship in the system on screen ages with the game's frames,
// not with drawing: the load's redraw leaves it as saved, and the game saved after the load
// holds the same bytes.
TEST_F(SaveAgainGame, AHitLabelInFlightSavesAndLoadsToTheSameBytes) {
    SpaceObject* const ship = PlayerStarshipAt(GetPlayer(HumanPlayerId), 0);
    ASSERT_NE(ship, nullptr);
    CurrentStarSystem = ship->GetStarIndex();
    AddHitLabel(ship, ship, "(5)");
    GamePaused(0);
    headless::StepFrames(3);
    ASSERT_EQ(HitLabels[0].life, HitLabelLife - 3) << "each frame ages the label once";
    ASSERT_TRUE(SaveGame("Label"));
    HideTextBox();
    const std::vector<uint8_t> saved = ReadSave("Label");
    ASSERT_TRUE(StartLoadGame("Label"));
    HideTextBox();
    EXPECT_EQ(HitLabels[0].life, HitLabelLife - 3) << "the load's redraw does not age it";
    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_TRUE(saved == ReadSave("Again"));
}

// Rescue targets are keyed by their object, whose running number a load gives anew: the game
// saved after the load still writes the same bytes, and the loaded table finds each target.
TEST_F(SaveAgainGame, MissionTargetsKeyedByObjectSaveAndLoadToTheSameBytes) {
    Player* const player = GetPlayer(computers[0]);
    std::vector<Starship*> ships;
    for (int32_t n = 0; n < 3; ++n) ships.push_back(ArmShip(HomeWorld(computers[0]), n));
    for (Starship* ship : ships) ASSERT_NE(ship, nullptr);
    // Made and dropped first, so that the running numbers have gaps a load does not repeat.
    for (int32_t n = 0; n < 6; ++n) AddToDeleteList(ArmShip(HomeWorld(computers[1]), n));
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    // A date unit of play first: what the first update computes is in place before the save.
    GamePaused(0);
    for (int32_t guard = 0; guard < 400 && GetCurrentDate() < 1; ++guard) {
        PassHumanPrompts();
        headless::StepFrames(1);
    }
    for (size_t i = 0; i < ships.size(); ++i) {
        Destination target{};
        target.object = ships[(i + 1) % ships.size()];
        ASSERT_GE(PlayerAddMissionTarget(player, ships[i], MissionRescue, target, 1), 0);
    }
    ASSERT_TRUE(SaveGame("Targets"));
    HideTextBox();
    const std::vector<uint8_t> saved = ReadSave("Targets");
    ASSERT_TRUE(StartLoadGame("Targets"));
    HideTextBox();
    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_TRUE(saved == ReadSave("Again"));
    int32_t found = 0;
    const Player* const loaded = GetPlayer(computers[0]);
    for (int32_t i = 0; i < PlayerStarshipCount(loaded); ++i)
        found += FindMissionTargetEntry(loaded->missionTargets.get(), MissionRescue,
                                        static_cast<int32_t>(PlayerStarshipAt(loaded, i)->serial)) != nullptr;
    EXPECT_EQ(found, 3);
}

// A ship under way in the system on screen, saved after a frame moved it on from where it was
// drawn: the load gives back its screen place as saved, so the game saved after the load holds
// the same bytes, and the next frame draws it where it has come to.
TEST_F(SaveAgainGame, AShipUnderWayOnScreenSavesAndLoadsToTheSameBytes) {
    Starship* const ship = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
    ASSERT_NE(ship, nullptr);
    CurrentStarSystem = ship->GetStarIndex();
    Destination far;
    ship->GetPosition(&far.x, &far.y);
    far.x += 3000;
    far.star = ship->GetStarIndex();
    SetNavOrder(ship->navigator.get(), NavOrderGoTo, far);
    ShowPage(ConsolePageId, -1);
    GamePaused(0);
    int32_t x0 = 0, y0 = 0;
    ship->GetPosition(&x0, &y0);
    int32_t x1 = x0, y1 = y0;
    for (int32_t guard = 0; guard < 400 && x1 == x0; ++guard) {
        PassHumanPrompts();
        headless::StepFrames(1);
        ship->GetPosition(&x1, &y1);
    }
    ASSERT_NE(x1, x0) << "the ship moved";
    ASSERT_NE(ship->screenX, 0) << "the main view draws it";
    ASSERT_TRUE(SaveGame("UnderWay"));
    HideTextBox();
    const std::vector<uint8_t> saved = ReadSave("UnderWay");
    const int32_t drawnX = ship->screenX;
    ASSERT_TRUE(StartLoadGame("UnderWay"));
    HideTextBox();
    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_TRUE(saved == ReadSave("Again"));
    // The next frame draws the loaded game: the ship is shown where it has come to.
    headless::StepFrames(1);
    EXPECT_NE(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0)->screenX, drawnX);
}

// A new game saved before anything was drawn or its first date unit passed: the load leaves the
// screen places of what stands in the view as saved, and the game saved after the load holds the
// same bytes.
TEST_F(SaveAgainGame, ANewGameSavedBeforeItsFirstDateUnitSavesAndLoadsToTheSameBytes) {
    ASSERT_EQ(GetCurrentDate(), 0u);
    ASSERT_TRUE(SaveGame("Fresh"));
    HideTextBox();
    const std::vector<uint8_t> saved = ReadSave("Fresh");
    ASSERT_TRUE(StartLoadGame("Fresh"));
    HideTextBox();
    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_TRUE(saved == ReadSave("Again"));
}

// A ship on an errand that sees a ship already marked for deletion: the load's reset of the
// running game ends the errand while the marked ship still stands, never reading it freed.
TEST_F(SaveAgainGame, ALoadEndsErrandsBeforeTheMarkedShipsGo) {
    ASSERT_TRUE(SaveGame("Before"));
    HideTextBox();
    Starship* const scout = ArmShip(HomeWorld(computers[0]), 0);
    Starship* const doomed = ArmShip(HomeWorld(computers[1]), 0);
    ASSERT_TRUE(scout && doomed && scout->commander);
    Destination far;
    scout->GetPosition(&far.x, &far.y);
    far.x += 3000;
    far.star = scout->GetStarIndex();
    SetNavOrder(scout->navigator.get(), NavOrderGoTo, far);
    GamePaused(0);
    for (int32_t guard = 0; guard < 100 && scout->navigator->orderKind == NavOrderFullStop; ++guard) {
        PassHumanPrompts();
        headless::StepFrames(1);
    }
    ASSERT_NE(scout->navigator->orderKind, NavOrderFullStop) << "under way";
    scout->commander->mission = MissionPatrol;
    PtrListAppendPtr(&scout->contacts, doomed);
    AddToDeleteList(doomed);
    EXPECT_TRUE(StartLoadGame("Before"));
    HideTextBox();
}

}  // namespace
