// Space monsters in the booted game: the human's scout put 900 units from a guarded planet of
// another system wakes its guards at the next date unit; they stand in that system's view and
// the frame is written out to look at; a save and a load keep them and the planet's flags. Put
// beside the awake guards in the shown system, the scout is fought step by step in the battle
// stage of the prompt cycle, which holds game time until the blows have landed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/navigation/navigator.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/navigation/navigator_stop.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/star_planets.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

class MonstersGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 4711));
        PlaceRelics();
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    // One frame, a prompt or text box waiting answered with Space first; the scout asking for
    // orders is told to hold where it is, as a player would.
    void StepAnswering() {
        if (Starship* const s = AsStarship(scout)) s->awaitsConfiguration = 0;
        if (scout && PromptState.state == PromptOrders && GetPromptEntry(-1) == scout &&
            NavigatorAwaitsOrders(scout->navigator.get())) {
            Destination here;
            scout->GetPosition(&here.x, &here.y);
            here.star = scout->GetStarIndex();
            here.param = 10;
            SetNavOrder(scout->navigator.get(), NavOrderHoldPositionTimed, here);
        }
        if (AttentionKind != 0 || IsTextBoxShown()) {
            HideTextBox();
            PlatformInjectKey(KeySpace, true, 0);
            PlatformInjectKey(KeySpace, false, 0);
        }
        headless::StepFrames(1);
    }

    // Runs frames until the next date unit has started, answering every prompt with Space.
    void RunDateUnit() {
        const uint32_t start = CurrentDate.periodStartTime;
        for (int i = 0; i < 600 && CurrentDate.periodStartTime == start; ++i) StepAnswering();
        ASSERT_NE(CurrentDate.periodStartTime, start);
    }

    // Another planet of the planet's star system; -1 when it is alone there.
    static int32_t NeighbourPlanet(int32_t planet) {
        const int32_t star = GetPlanetRecord(planet)->starIndex;
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
            if (i != planet && GetPlanetRecord(i)->starIndex == star && GetPlanetRecord(i)->sentryKind == 0) return i;
        return -1;
    }
    // The first guarded planet outside the human's home system, with a neighbour planet when
    // asked; -1 when there is none.
    static int32_t GuardedPlanet(bool withNeighbour = false) {
        const int32_t home = PlayerWorldAt(GetPlayer(HumanPlayerId), 0)->GetStarIndex();
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
            const PlanetRecord* const r = GetPlanetRecord(i);
            if (r->sentryKind != 0 && r->starIndex != home && (!withNeighbour || NeighbourPlanet(i) >= 0)) return i;
        }
        return -1;
    }
    // The scout put at dx from the planet, stopped, in a system the human knows.
    void PlaceScout(const PlanetRecord* record, int32_t dx) {
        scout->SpaceObjectChangeStar(record->starIndex);
        scout->SetPosition(record->x + dx, record->y);
        NavigatorStop(scout->navigator.get(), scout);
        StarSystemDiscover(GetStarSystem(record->starIndex), HumanPlayerId);
    }

    Starship* scout = nullptr;
};

TEST_F(MonstersGame, AScoutNearAGuardedPlanetWakesItsGuardsAndTheyAreSaved) {
    Player* const human = GetPlayer(HumanPlayerId);
    scout = AsStarship(PlayerStarshipAt(human, 0));
    ASSERT_NE(scout, nullptr);
    const int32_t guarded = GuardedPlanet();
    ASSERT_GE(guarded, 0);
    PlanetRecord* record = GetPlanetRecord(guarded);
    PlaceScout(record, 900);
    EXPECT_EQ(record->sentriesTriggered, 0);
    EXPECT_EQ(PtrListCount(&record->sentries), 0);

    RunDateUnit();
    EXPECT_EQ(record->sentriesTriggered, 1);
    EXPECT_EQ(record->sentriesAwake, 1);
    EXPECT_EQ(record->sentriesCleared, 0);
    const int32_t guards = PtrListCount(&record->sentries);
    ASSERT_GE(guards, 1);
    Sentry* const first = PtrListGetPtr<Sentry>(&record->sentries, 0);
    EXPECT_EQ(first->GetStarIndex(), record->starIndex);
    std::printf("guards: %d x %s\n", guards, first->GetName());

    // The guards in their system's view.
    CenterViewOnObject(first);
    headless::StepFrames(3);
    EXPECT_EQ(first->displayState, 3);
    std::printf("picture: %s\n", headless::DumpFrame("monsters_awake").c_str());

    const int32_t damage = first->damage = 30;
    const char letter = first->kindLetter;
    ASSERT_TRUE(SaveGame("Monsters"));
    ASSERT_TRUE(StartLoadGame("Monsters"));
    record = GetPlanetRecord(guarded);
    EXPECT_EQ(record->sentriesTriggered, 1);
    EXPECT_EQ(record->sentriesAwake, 1);
    ASSERT_EQ(PtrListCount(&record->sentries), guards);
    const Sentry* const loaded = PtrListGetPtr<Sentry>(&record->sentries, 0);
    EXPECT_EQ(loaded->damage, damage);
    EXPECT_EQ(loaded->kindLetter, letter);
}

TEST_F(MonstersGame, AShipBesideAwakeGuardsIsFoughtStepByStepInTheBattleStage) {
    scout = AsStarship(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
    ASSERT_NE(scout, nullptr);
    const int32_t guarded = GuardedPlanet();
    ASSERT_GE(guarded, 0);
    const PlanetRecord* const record = GetPlanetRecord(guarded);
    PlaceScout(record, 900);
    RunDateUnit();
    ASSERT_GE(PtrListCount(&record->sentries), 1);
    Sentry* const guard = PtrListGetPtr<Sentry>(&record->sentries, 0);
    int32_t gx = 0, gy = 0;
    guard->GetPosition(&gx, &gy);
    scout->SetPosition(gx + 20, gy);
    NavigatorStop(scout->navigator.get(), scout);  // its next point too, or the commit takes it back
    CenterViewOnObject(guard);
    headless::StepFrames(2);
    const int32_t condition = scout->GetCondition();

    // The next date unit's battle stage: the guards' blows are stepped on screen, time held.
    for (int i = 0; i < 600 && !(PromptState.state == PromptBattles && GetAttackCount() > 0); ++i) StepAnswering();
    ASSERT_EQ(PromptState.state, PromptBattles);
    ASSERT_GT(GetAttackCount(), 0);
    const uint32_t time = GameTime;
    bool shown = true, pictured = false, held = true;
    int32_t steps = 0;
    for (; steps < 400 && PromptState.state == PromptBattles; ++steps) {
        // Once the stage is over the scout's captain flies a combat maneuver and time runs on.
        held = held && GameTime == time;
        const AttackEvent* const attack = PtrListGetPtr<AttackEvent>(&AttackList, 0);
        if (GetAttackCount() > 0 && attack) {
            shown = shown && (attack->hit.flags & HitShownStepwise) != 0;
            if (!pictured && attack->stepCount >= 10) {
                pictured = true;
                std::printf("picture: %s, result %d\n", headless::DumpFrame("guards_attack").c_str(), attack->hit.result);
            }
        }
        headless::StepFrames(1);
    }
    std::printf("battle stage: %d frames, condition %d -> %d\n", steps, condition, scout->GetCondition());
    EXPECT_NE(PromptState.state, PromptBattles) << "the battle stage ends by itself";
    EXPECT_GT(steps, 3) << "the blows take frames";
    EXPECT_TRUE(held) << "game time holds while the blows are stepped";
    EXPECT_TRUE(shown) << "a guard's attack on the human's ship in the shown system";
    EXPECT_TRUE(pictured);
}

TEST_F(MonstersGame, AnArmedShipWakingAPlanetsGuardsFiresBack) {
    scout = AsStarship(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));  // stays home, told to hold
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    Starship* const ship = battle::ArmShip(battle::HomeWorld(computers[0]), 1);
    ASSERT_NE(ship, nullptr);
    // The computer has settled beside guards: the relations between civilizations keep fights
    // out of a system with a world, but the guards belong to none.
    const int32_t guarded = GuardedPlanet(true);
    ASSERT_GE(guarded, 0);
    const PlanetRecord* const record = GetPlanetRecord(guarded);
    ASSERT_NE(WorldInit(static_cast<int8_t>(computers[0]), 0, NeighbourPlanet(guarded), 40, 0), nullptr);
    ASSERT_TRUE(GetStarSystem(record->starIndex)->hasWorld);
    ship->SpaceObjectChangeStar(record->starIndex);
    ship->SetPosition(record->x + 900, record->y);
    NavigatorStop(ship->navigator.get(), ship);
    RunDateUnit();
    ASSERT_EQ(record->sentriesAwake, 1);
    ASSERT_GE(PtrListCount(&record->sentries), 1);
    const Sentry* const guard = PtrListGetPtr<Sentry>(&record->sentries, 0);
    int32_t gx = 0, gy = 0;
    guard->GetPosition(&gx, &gy);
    ship->SetPosition(gx + 30, gy);
    NavigatorStop(ship->navigator.get(), ship);

    // Nothing fires for it: the captain's combat turn picks the weapons that may hit the guard.
    ComponentSet* const set = ship->componentSet.get();
    const auto charge = [set] {
        int32_t sum = 0;
        for (const int8_t index : GetCategoryList(set, ListWeapons))
            if (const Component* const c = GetComponent(set, index); c && c->inUse) sum += c->charge;
        return sum;
    };
    const int32_t charged = charge();
    bool fired = false;
    for (int i = 0; i < 600 && record->sentriesCleared == 0; ++i) {
        // Its owner may send it on before the last guard is down: it is brought back beside it.
        if (!ship->navigator->inBattle && PtrListCount(&record->sentries) > 0) {
            PtrListGetPtr<Sentry>(&record->sentries, 0)->GetPosition(&gx, &gy);
            ship->SetPosition(gx + 30, gy);
            NavigatorStop(ship->navigator.get(), ship);
        }
        StepAnswering();
        fired = fired || charge() < charged;
    }
    EXPECT_TRUE(fired) << "a weapon spent its charge";
    EXPECT_EQ(record->sentriesCleared, 1) << "the guards were shot down";
    EXPECT_TRUE(IsLiveObject(ship));
}

// A world founded on a planet whose guards are awake replaces the planet's object: the guards
// stand over the new world and go on watching (under the sanitizers a guard reading the freed
// planet would stop the test).
TEST_F(MonstersGame, AWorldFoundedUnderAwakeGuardsIsTheGroundTheyWatch) {
    scout = AsStarship(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
    ASSERT_NE(scout, nullptr);
    const int32_t guarded = GuardedPlanet();
    ASSERT_GE(guarded, 0);
    PlanetRecord* const record = GetPlanetRecord(guarded);
    PlaceScout(record, 900);
    RunDateUnit();
    ASSERT_EQ(record->sentriesAwake, 1);
    ASSERT_GE(PtrListCount(&record->sentries), 1);
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    World* const world = WorldInit(static_cast<int8_t>(computers[0]), 0, guarded, 40, 0);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(record->object, world);
    for (int32_t i = 0; i < PtrListCount(&record->sentries); ++i)
        EXPECT_EQ(PtrListGetPtr<Sentry>(&record->sentries, i)->objectBeneath, world) << i;
    for (int32_t unit = 0; unit < 3; ++unit) RunDateUnit();
}

}  // namespace
