// Combat maneuvers on the booted engine with the maneuvers and weight tables of the built archive:
// the weighted draw, the order a choice becomes, and the human's scout flying the legs. Units do
// not move by themselves yet, so between steps the test commits the planned point and heading the
// way the unit's tick does.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "../../support/galaxy_fixture.h"
#include "../../support/new_game_fixture.h"
#include "combat/combat_maneuvers.h"
#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/navigation/navigator_guard.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "shell/game.h"
#include "support/byte_file.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "ui/page_manager.h"
#include "writers/maneuver_writer.h"

namespace {

constexpr int32_t Speed = 40;  // leg unit 10
constexpr int32_t Advance = 0, WheelRight = 2;

class ManeuverGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootTwoCivilizationGame(57));
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        nav = scout->navigator.get();
        nav->manoeuvreSpeed = Speed;
        nav->turnLimit = 180;
        Face(0);
        M = CountCombatManeuvers();
        ASSERT_GE(M, 6);
    }
    void TearDown() override {
        if (pirate) AddToDeleteList(pirate);
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }
    void Face(int32_t degrees) {
        nav->heading = nav->desiredHeading = DegreesToAngle(degrees);
        scout->GetPosition(&nav->nextX, &nav->nextY);
    }
    // A pirate ship dx, dy from the scout: hostile to it and a live vessel to aim at.
    SpaceObject* Pirate(int32_t dx, int32_t dy) {
        int32_t x = 0, y = 0;
        scout->GetPosition(&x, &y);
        pirate = testgalaxy::AddUnit('s', 0, scout->GetStarIndex(), x + dx, y + dy);
        AddSpaceObject(pirate);
        return pirate;
    }
    void HookOn(SpaceObject* object) {
        Destination hook;
        hook.object = object;
        object->GetPosition(&hook.x, &hook.y);
        hook.star = object->GetStarIndex();
        human->hook = hook;
    }
    // The order in hand: maneuver m with that aim, laid out.
    void StartManeuver(int32_t m, int16_t aim) {
        nav->destination.x = m;
        nav->destination.param = aim;
        nav->orderKind = NavOrderCombatManeuver;
        PlanCombatManeuver(nav, 0);
    }
    // One date unit of the maneuver and the commit.
    void Step() {
        CombatManeuverStep(nav);
        scout->SetPosition(nav->nextX, nav->nextY);
        nav->heading = nav->desiredHeading;
    }
    void Position(int32_t* x, int32_t* y) const { scout->GetPosition(x, y); }

    Player* human = nullptr;
    Starship* scout = nullptr;
    Navigator* nav = nullptr;
    SpaceObject* pirate = nullptr;
    int32_t M = 0;
};

TEST_F(ManeuverGame, AllZeroWeightsGiveEachOfTheShipsChoicesOne) {
    for (const int16_t level : {0, 1, 2}) {
        scout->experienceLevel = level;
        std::vector<uint32_t>& w = ManeuverChoiceWeights();
        ASSERT_EQ(static_cast<int32_t>(w.size()), M + 2);
        std::fill(w.begin(), w.end(), 0u);
        const int32_t n = 2 * level + 2;
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RandomSeed = seed;
            const int32_t choice = PickWeightedManeuver(scout);
            EXPECT_LT(choice, n) << "level " << level;
            seen.insert(choice);
        }
        EXPECT_EQ(static_cast<int32_t>(seen.size()), n) << "level " << level;
        for (int32_t i = 0; i < M + 2; ++i) EXPECT_EQ(w[i], i < n ? 1u : 0u) << "level " << level << " choice " << i;
    }
}

// A saved level above the level count asked for more choices than there are weights.
TEST_F(ManeuverGame, ALevelAboveTheCountDrawsAmongAllChoicesAndNoMore) {
    scout->experienceLevel = 1000;
    std::vector<uint32_t>& w = ManeuverChoiceWeights();
    std::fill(w.begin(), w.end(), 0u);
    w[M + 1] = 5;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSeed = seed;
        EXPECT_EQ(PickWeightedManeuver(scout), M + 1);
    }
    EXPECT_EQ(static_cast<int32_t>(w.size()), M + 2);
}

// Tables of our own in which the far criterion for the fore weapons weighs one choice only.
TEST_F(ManeuverGame, TheChoiceOfTheCountStopsAndOneMoreRotatesTowardTheTarget) {
    scout->experienceLevel = 2;  // six choices: all four maneuvers, stop and rotate
    scout->componentSet->weaponsPerSide[0] = 1;
    SpaceObject* const enemy = Pirate(0, 600);
    ASSERT_TRUE(UnitMayAttack(scout, enemy));
    const struct {
        int32_t choice, kind;
    } cases[] = {{4, NavOrderFullStop}, {5, NavOrderRotateToNewHeading}, {1, NavOrderCombatManeuver}};
    for (const auto& c : cases) {
        ReleaseCombatManeuvers();
        const testfiles::ByteFile man(writers::WriteManeuverTable(std::vector<CombatManeuver>(4)));
        ReadCombatManeuvers(man.get());
        CreateManeuverCriteria();
        writers::SituationRecord far{"FUSF", {}};
        for (int k = 0; k < ManeuverTableCount; ++k) {
            far.tables.emplace_back(6, 0);
            far.tables.back()[c.choice] = 2;
        }
        const testfiles::ByteFile sit(writers::WriteSituationTable(4, {far}));
        ReadManeuverCriterionWeights(sit.get());

        nav->requestedKind = NavOrderGoTo;
        human->hook = Destination{};
        OrderCombatManeuver(nav);
        EXPECT_EQ(nav->requestedKind, c.kind) << c.choice;
        EXPECT_EQ(human->hook.object, nullptr) << "the player's hook is the player's";
        int32_t ex = 0, ey = 0;
        enemy->GetPosition(&ex, &ey);
        if (c.kind == NavOrderRotateToNewHeading) {
            EXPECT_EQ(nav->requested.object, enemy);
            EXPECT_EQ(nav->requested.x, ex);
            EXPECT_EQ(nav->requested.y, ey);
        }
        if (c.kind == NavOrderCombatManeuver) EXPECT_EQ(nav->requested.x, 1);
    }
}

TEST_F(ManeuverGame, FiveStepsFlyTheFourLegsAndStopOnTheUnitsPoint) {
    Face(90);
    int32_t x = 0, y = 0;
    Position(&x, &y);
    const CombatManeuver& m = *GetCombatManeuver(WheelRight);
    StartManeuver(WheelRight, 0);
    for (int32_t leg = 0; leg < 4; ++leg) {
        Step();
        const int32_t direction = WrapDegrees(45 * m.directions[leg] + 90);
        const int32_t length = m.lengths[leg] * Speed / 4;
        x += length * CosDeg(direction) / 128;
        y += length * SinDeg(direction) / 128;
        int32_t px = 0, py = 0;
        Position(&px, &py);
        EXPECT_EQ(px, x) << "leg " << leg;
        EXPECT_EQ(py, y) << "leg " << leg;
        EXPECT_EQ(nav->heading, DegreesToAngle(WrapDegrees(45 * m.facings[leg] + 90))) << "leg " << leg;
        EXPECT_EQ(nav->driftDirection, direction);
        EXPECT_EQ(nav->maneuverLeg, leg + 1);
    }
    Step();
    EXPECT_EQ(nav->orderKind, NavOrderFullStop);
    EXPECT_EQ(nav->maneuverLeg, 0);
    EXPECT_EQ(nav->destination.x, x);
    EXPECT_EQ(nav->destination.y, y);
    EXPECT_EQ(nav->destination.object, nullptr);
    EXPECT_EQ(nav->nextX, x);
    EXPECT_EQ(nav->nextY, y);
}

TEST_F(ManeuverGame, RearAimTurnsTheSternToTheTargetOnEveryAimedLeg) {
    ComponentSet* const set = scout->componentSet.get();
    set->weaponsPerSide[0] = 0;
    set->weaponsPerSide[1] = 1;
    nav->rearAim = 1;
    SpaceObject* const enemy = Pirate(300, 400);
    HookOn(enemy);
    StartManeuver(Advance, 1);
    EXPECT_EQ(nav->destination.object, enemy);
    int32_t ex = 0, ey = 0;
    enemy->GetPosition(&ex, &ey);
    for (int32_t leg = 0; leg < 4; ++leg) {
        Step();
        const int32_t stern = WrapDegrees(Atan2Deg(nav->nextX, nav->nextY, ex, ey) + 180);
        EXPECT_EQ(AngleToDegrees(nav->heading), stern) << "leg " << leg;
    }
}

TEST_F(ManeuverGame, ATargetDyingInLegTwoLeavesTheAimOnTheFixedPoint) {
    SpaceObject* const enemy = Pirate(-200, 500);
    HookOn(enemy);
    StartManeuver(Advance, 1);
    int32_t planned[4];
    for (int32_t leg = 0; leg < 4; ++leg) planned[leg] = nav->legs[leg].facing;
    Step();
    Step();
    AddToDeleteList(enemy);
    Step();
    EXPECT_EQ(nav->destination.param, 2);
    EXPECT_EQ(nav->destination.object, nullptr);
    // From here the legs face where the laying out aimed them.
    EXPECT_EQ(nav->heading, planned[2]);
    Step();
    EXPECT_EQ(nav->heading, planned[3]);
    Step();
    EXPECT_EQ(nav->orderKind, NavOrderFullStop);
}

// A ship's maneuver keeps the target chosen for it and leaves the player's hook alone, whatever
// the player (or another ship's choice) hooks before the order starts.
TEST_F(ManeuverGame, AManeuverKeepsItsOwnTargetAndLeavesThePlayersHook) {
    SpaceObject* const enemy = Pirate(0, 600);
    SpaceObject* const mark = testgalaxy::AddUnit('s', human->id, scout->GetStarIndex(), 0, 0);
    AddSpaceObject(mark);
    int32_t x = 0, y = 0;
    scout->GetPosition(&x, &y);
    mark->SetPosition(x + 900, y);
    HookOn(mark);
    const Destination hook = human->hook;
    nav->requestedKind = NavOrderGoTo;
    OrderCombatManeuver(nav);
    ASSERT_EQ(nav->requestedKind, NavOrderCombatManeuver);
    ASSERT_EQ(nav->requested.object, enemy);
    ASSERT_EQ(nav->requested.param, 1) << "aimed at the target";
    EXPECT_EQ(human->hook.object, hook.object);
    EXPECT_EQ(human->hook.x, hook.x);
    HookOn(scout);
    nav->destination = nav->requested;
    nav->orderKind = NavOrderCombatManeuver;
    PlanCombatManeuver(nav, 0);
    EXPECT_EQ(nav->destination.object, enemy);
    EXPECT_EQ(nav->destination.param, 1);
    // A target gone before the order starts leaves the legs unaimed.
    nav->destination = nav->requested;
    AddToDeleteList(enemy);
    DeletePendingObjects(1);
    pirate = nullptr;
    PlanCombatManeuver(nav, 0);
    EXPECT_EQ(nav->destination.object, nullptr);
    EXPECT_EQ(nav->destination.param, 0);
    AddToDeleteList(mark);
}

}  // namespace
