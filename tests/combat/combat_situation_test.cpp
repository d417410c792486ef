// The situation analysis, the maneuver criteria and the tactical step of a ship in a small battle
// in memory: the ship heads along +x, the others stand where a test puts them, and the weight
// tables are our own, so each criterion's share of the choice weights can be told apart.
#include "combat/combat_situation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/combat_maneuvers.h"
#include "combat/tactical_step.h"
#include "combat_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "support/byte_file.h"
#include "writers/maneuver_writer.h"

namespace {

using combattest::CombatUnit;
using testfiles::ByteFile;
using testfiles::FatalMessage;

constexpr uint32_t Maneuvers = 4;
constexpr int32_t Choices = Maneuvers + 2;
constexpr int32_t Speed = 20;  // close range 160

// Stored byte of table k of the record with that seed, for choice i: every table differs.
uint8_t Stored(int seed, int k, int i) { return static_cast<uint8_t>((seed * 3 + k * 2 + i) % 7); }
uint32_t Weight(int seed, int k, int i) {
    const uint32_t s = Stored(seed, k, i);
    return s * s * s;
}

// The seeds of the records, in the order LoadTables writes them (NUSF 0, NUSR 2 weigh nothing here).
constexpr int SeedFarFore = 1, SeedFarAft = 3, SeedBlin = 4, SeedAway = 5;

void LoadTables() {
    std::vector<CombatManeuver> list(Maneuvers);
    const ByteFile man(writers::WriteManeuverTable(list));
    ASSERT_EQ(FatalMessage([&] { ReadCombatManeuvers(man.get()); }), "");
    CreateManeuverCriteria();
    const char* names[] = {"NUSF", "FUSF", "NUSR", "FUSR", "BLIN", "AWAY"};
    std::vector<writers::SituationRecord> records;
    for (int seed = 0; seed < 6; ++seed) {
        writers::SituationRecord r{names[seed], {}};
        for (int k = 1; k <= ManeuverTableCount; ++k) {
            std::vector<uint8_t> t(Choices);
            for (int i = 0; i < Choices; ++i) t[i] = Stored(seed, k, i);
            r.tables.push_back(t);
        }
        records.push_back(r);
    }
    const ByteFile sit(writers::WriteSituationTable(Maneuvers, records));
    ASSERT_EQ(FatalMessage([&] { ReadManeuverCriterionWeights(sit.get()); }), "");
}

class Tactics : public combattest::Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        LoadTables();
        ship = Armed(Unit(2, 1000, 1000));
        anchor = Unit(0, 1400, 1400, false, "Planet", 1);
    }
    void TearDown() override {
        ReleaseCombatManeuvers();
        Battle::TearDown();
    }
    CombatUnit* Armed(CombatUnit* unit) {
        unit->navigator = std::make_unique<Navigator>(unit);
        unit->navigator->manoeuvreSpeed = Speed;
        unit->commander = std::make_unique<Commander>();
        return unit;
    }
    // A hostile ship dx, dy from ours, a contact of ours, anchored to the planet.
    CombatUnit* Enemy(int32_t dx, int32_t dy) {
        CombatUnit* const e = Unit(3, ship->x + dx, ship->y + dy);
        e->objectBeneath = anchor;
        PtrListAppend(&ship->contacts, reinterpret_cast<uintptr_t>(e));
        return e;
    }
    Navigator* Nav() { return ship->navigator.get(); }
    ComponentSet* Set() { return ship->componentSet.get(); }
    static const ManeuverCriterion& Criterion(int i) { return *GetManeuverCriterion(i); }

    CombatUnit* ship = nullptr;
    CombatUnit* anchor = nullptr;
};

TEST(CombatBearings, QuartersAndDirectionsChangeOnTheirEdges) {
    const struct {
        int angle, quarter, direction;
    } cases[] = {{44, 0, 1}, {45, 1, 1}, {314, 3, 7}, {315, 0, 7}, {22, 0, 0}, {23, 0, 1},
                 {337, 0, 7}, {338, 0, 0}, {134, 1, 3}, {135, 2, 3}, {224, 2, 5}, {225, 3, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(BearingQuarter(c.angle), c.quarter) << c.angle;
        EXPECT_EQ(BearingDirection(c.angle), c.direction) << c.angle;
    }
}

TEST(CombatBearings, SegmentMeetsRectClipsAndRefusesFarCoordinates) {
    const Rect box{-35, -35, 35, 35};
    const struct {
        int x0, y0, x1, y1, meets;
    } cases[] = {
        {-100, 0, 100, 0, 1},     // straight through
        {-100, -100, 100, 100, 1},  // corner to corner
        {0, 0, 10, 10, 1},        // wholly inside
        {-100, 50, 100, 50, 0},   // passes above
        {40, -100, 40, 100, 0},   // passes to the right
        {-100, 30, 30, 100, 0},   // cuts past the corner
        {-40, 30, -30, 40, 1},    // clips the corner
        {0, 0, 65535, 0, 0},      // out of the coordinate range
        {-65535, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentMeetsRect(c.x0, c.y0, c.x1, c.y1, box), c.meets)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

TEST_F(Tactics, FarWeightStaysFiveUntilOneObjectComesNear) {
    CombatUnit* const e = Enemy(0, 500);  // on the right of a ship heading along +x
    AnalyseCombatSituation(ship);
    const CombatSituation& s = GetCombatSituation();
    ASSERT_EQ(s.farObjects.size(), 1u);
    EXPECT_EQ(s.farQuarters[0], 1);
    EXPECT_TRUE(s.nearObjects.empty());
    EXPECT_EQ(s.farWeight, 5);
    EXPECT_EQ(s.chosenTarget, e);
    EXPECT_EQ(Nav()->target, e);

    e->x = ship->x - 100;  // astern, inside the close range
    e->y = ship->y;
    AnalyseCombatSituation(ship);
    ASSERT_EQ(s.nearObjects.size(), 1u);
    EXPECT_EQ(s.nearQuarters[0], 2);
    EXPECT_EQ(s.awayDirection, 4);
    EXPECT_EQ(s.farWeight, 0);
    EXPECT_TRUE(s.farObjects.empty());
}

// The target the captain cleared before the step is the previous one: it keeps its bonus over a
// nearer newcomer. With more than one live contact the attack-target weight applies.
TEST_F(Tactics, TheClearedTargetIsThePreviousOneAndTwoContactsWeighTheAttack) {
    CombatUnit* const far = Enemy(600, 0);
    CombatUnit* const near = Enemy(400, 0);
    AnalyseCombatSituation(ship);
    const CombatSituation& s = GetCombatSituation();
    ASSERT_EQ(s.chosenTarget, near) << "the nearer one without a previous target";
    EXPECT_EQ(s.attackTargetWeight, 6) << "two contacts, the target a ship";

    Nav()->clearedTarget = far;
    Nav()->target = nullptr;
    AnalyseCombatSituation(ship);
    EXPECT_EQ(s.chosenTarget, far);
    EXPECT_EQ(Nav()->target, far);
    EXPECT_EQ(Nav()->clearedTarget, nullptr) << "taken once";

    PtrListClear(&ship->contacts);
    PtrListAppend(&ship->contacts, reinterpret_cast<uintptr_t>(near));
    AnalyseCombatSituation(ship);
    EXPECT_EQ(s.attackTargetWeight, 0) << "one contact";
}

TEST_F(Tactics, ACloakedObjectIsListedButNeverScored) {
    CombatUnit* const e = Enemy(0, 500);
    e->stealthBits = 4;  // a cloak our ship has no sensor for
    ASSERT_TRUE(IsBlockedAgainst(e, ship));
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        RandomSeed = seed;
        AnalyseCombatSituation(ship);
        EXPECT_EQ(GetCombatSituation().farObjects.size(), 1u);
        EXPECT_EQ(GetCombatSituation().chosenTarget, nullptr);
        EXPECT_EQ(Nav()->target, nullptr);
    }
}

TEST_F(Tactics, TheFourBlinCriteriaShareOneRecordWithTheirOwnMultipliersAndTables) {
    Set()->weaponsPerSide[0] = 1;
    Enemy(0, 500);  // far, quarter 1, direction 2
    ChooseCombatManeuver(ship);
    // The BLIN record went to the four of them, in their order.
    const std::vector<uint8_t>& weighted = WeightedCriteria();
    ASSERT_EQ(weighted.size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(weighted.begin() + 4, weighted.begin() + 8), (std::vector<uint8_t>{4, 5, 6, 7}));
    for (int c = 5; c <= 7; ++c)
        for (int k = 0; k < ManeuverTableCount; ++k) EXPECT_EQ(Criterion(c).tables[k], Criterion(4).tables[k]);
    EXPECT_EQ(Criterion(0).multiplier, 20);  // near, but nothing near: mask 0 adds nothing
    EXPECT_EQ(Criterion(1).multiplier, 5);   // far weight, far mask 2
    EXPECT_EQ(Criterion(4).multiplier, 0);   // high resolution never weighs
    EXPECT_EQ(Criterion(5).multiplier, 0);   // one contact: no attack-target weight
    EXPECT_EQ(Criterion(6).multiplier, 0);   // no flock
    EXPECT_EQ(Criterion(7).multiplier, 10);  // the attack direction 2, table 3
    EXPECT_EQ(Criterion(2).multiplier, 0);
    EXPECT_EQ(Nav()->rearAim, 0);
    const std::vector<uint32_t>& w = ManeuverChoiceWeights();
    for (int i = 0; i < Choices; ++i) EXPECT_EQ(w[i], 5 * Weight(SeedFarFore, 2, i) + 10 * Weight(SeedBlin, 3, i)) << i;
}

TEST_F(Tactics, AnAftOnlyShipTakesTheAftCriteriaAndTheFaceAftFlag) {
    Set()->weaponsPerSide[1] = 2;
    Enemy(-500, 0);  // far astern: quarter 2, far mask 4; direction 4
    ChooseCombatManeuver(ship);
    EXPECT_EQ(Nav()->rearAim, 1);
    EXPECT_EQ(Criterion(0).multiplier, 0);
    EXPECT_EQ(Criterion(1).multiplier, 0);
    EXPECT_EQ(Criterion(2).multiplier, 10);
    EXPECT_EQ(Criterion(3).multiplier, 5);
    const std::vector<uint32_t>& w = ManeuverChoiceWeights();
    for (int i = 0; i < Choices; ++i) EXPECT_EQ(w[i], 5 * Weight(SeedFarAft, 4, i) + 10 * Weight(SeedBlin, 5, i)) << i;
}

TEST_F(Tactics, AShipWithoutArmamentOrCarriersWithdrawsFromWhatIsNear) {
    Enemy(0, -100);  // near on the left: direction 6
    ChooseCombatManeuver(ship);
    EXPECT_EQ(GetCombatSituation().retreatWeight, 20);
    EXPECT_EQ(Criterion(8).multiplier, 20);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Criterion(c).multiplier, 0) << c;
    const std::vector<uint32_t>& w = ManeuverChoiceWeights();
    for (int i = 0; i < Choices; ++i) EXPECT_EQ(w[i], 20 * Weight(SeedAway, 7, i)) << i;
}

// Contacts on the planet, the ship's shortest middle range R = 100: the band is 90 up to 125.
TEST_F(Tactics, TheBandRunsFromTenShortOfTheRangeUpToItsTop) {
    Set()->shortestMidRange = 100;
    const struct {
        int first, second;
        bool secondWins;
    } cases[] = {{89, 90, true}, {90, 89, false}, {125, 124, true}, {124, 125, false}};
    for (const auto& c : cases) {
        PtrListClear(&ship->contacts);
        CombatUnit* const a = Enemy(c.first, 0);
        CombatUnit* const b = Enemy(0, c.second);
        CombatTacticalStep(ship);
        EXPECT_EQ(Nav()->target, c.secondWins ? b : a) << c.first << " then " << c.second;
        Nav()->target = nullptr;
    }
}

TEST_F(Tactics, AnExactTieGoesToTheLaterContactOnlyByTheDraw) {
    Set()->shortestMidRange = 100;
    CombatUnit* const a = Enemy(200, 0);
    CombatUnit* const b = Enemy(0, 200);
    int earlier = 0, later = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomSeed = seed;
        Nav()->target = nullptr;
        CombatTacticalStep(ship);
        if (Nav()->target == a) ++earlier;
        if (Nav()->target == b) ++later;
    }
    EXPECT_EQ(earlier + later, 40);
    EXPECT_GT(earlier, 0);
    EXPECT_GT(later, earlier);  // the draw of 1..3 in 4 wins it
}

TEST_F(Tactics, InTheBandAShipHoldsWhenFacingAndAnAftOnlyShipTurnsItsStern) {
    Set()->shortestMidRange = 100;
    Enemy(110, 0);  // straight ahead, inside the band
    const struct {
        int fore, aft, heading;  // degrees
        int kind;
        int pointSide;  // sign of the order point's x against the ship's
    } cases[] = {
        {1, 0, 0, NavOrderHoldPositionTimed, 0},
        {1, 0, 90, NavOrderRotateToNewHeading, 1},
        {0, 1, 180, NavOrderHoldPositionTimed, 0},
        {0, 1, 0, NavOrderRotateToNewHeading, -1},  // bow on: the stern goes round to the target
    };
    for (const auto& c : cases) {
        Set()->weaponsPerSide[0] = static_cast<int8_t>(c.fore);
        Set()->weaponsPerSide[1] = static_cast<int8_t>(c.aft);
        Nav()->heading = Nav()->desiredHeading = c.heading * 182;
        Nav()->requestedKind = NavOrderGoTo;
        Nav()->rearAim = 1;
        CombatTacticalStep(ship);
        EXPECT_EQ(Nav()->rearAim, 0);
        EXPECT_EQ(Nav()->requestedKind, c.kind) << c.fore << c.aft << " " << c.heading;
        if (c.pointSide) {
            const int32_t dx = Nav()->requested.x - ship->x;
            EXPECT_EQ(dx > 0 ? 1 : -1, c.pointSide) << c.heading;
            EXPECT_EQ(Nav()->requested.y, ship->y);
        }
    }
}

// With only monsters about, a ship that is no match for them and can launch standoffs leaves the
// fight to them: the tactical step rather than a maneuver.
TEST_F(Tactics, CombatStepHoldsBackAgainstMonstersOnlyWhenWeakAndLaunching) {
    Set()->shortestMidRange = 100;
    Set()->weaponsPerSide[0] = 1;
    Enemy(110, 0);
    Nav()->inBattle = 1;
    const struct {
        uint32_t kinds;
        int launchers, standby, firepower;
        bool tactical;
    } cases[] = {
        {KindStorm, 1, 0, 0, true},
        {KindStorm | KindSunflower, 1, 0, 4, true},
        {KindStorm, 1, 1, 0, false},          // standoffs on standby
        {KindStorm, 0, 0, 0, false},          // nothing to launch
        {KindStorm | KindStarship, 1, 0, 0, false},  // not only monsters
    };
    for (const auto& c : cases) {
        ship->contactKinds = c.kinds;
        Set()->standoffLaunchers = static_cast<uint8_t>(c.launchers);
        Set()->standoffsOnStandby = static_cast<uint8_t>(c.standby);
        Set()->firepower[1] = static_cast<int16_t>(c.firepower);
        Nav()->requestedKind = NavOrderGoTo;
        NavigatorCombatStep(Nav());
        // Facing the contact inside the band the tactical step holds; a maneuver choice of
        // this ship (two choices) is maneuver 0 or 1.
        EXPECT_EQ(Nav()->requestedKind, c.tactical ? NavOrderHoldPositionTimed : NavOrderCombatManeuver) << c.kinds;
    }
}

}  // namespace
