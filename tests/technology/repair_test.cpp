// Repairs by a unit's engineers, the wrecks they clear away, the disruption that switches a unit
// off, and the measures of condition, hit points and shielded sides.
#include <gtest/gtest.h>

#include <vector>

#include "component_units.h"
#include "engine/random.h"
#include "players/players.h"
#include "technology/artifacts.h"
#include "technology/components/condition.h"
#include "technology/components/repair.h"

namespace {

// The size of a repair hangs on a draw of the random generator, so the budget test needs a seed
// whose first draw is known.
class Repair : public testunits::UnitsTest {
protected:
    // The seed whose next Random(800) is the roll.
    static uint32_t SeedForRoll(int32_t roll) {
        // Trying a seed uses up a draw, so the generator is left past the roll on return and the
        // caller must seed again with the result.
        for (uint32_t seed = 0; seed < 65536; ++seed) {
            SetRandomSeed(seed);
            if (Random(800) == roll) return seed;
        }
        ADD_FAILURE() << "no seed rolls " << roll;
        return 0;
    }
};

// The expected amounts follow points x 4 / size. In the third case #sce lifts 10 points to 11, so
// 44 / 20 gives 2, and five times that is 10, not the 11 that 220 / 20 would give: the division
// rounds down before the factor. #rec adds the points once more, 80 / 20 = 4.
TEST_F(Repair, TheBudgetFollowsPointsSizeEngineersAbilitiesAndTheRoll) {
    struct Case {
        int32_t points, size, engineers;
        const char* ability;  // none, "#sce", "#rec" or both
        bool production;
        int32_t roll;
        int32_t repaired;
    };
    const Case cases[] = {
        {10, 20, 2, nullptr, false, 780, 2},   // 800 - 2 x 200 / 20 = 780 is not below the roll
        {10, 20, 2, nullptr, false, 790, 10},  // it is: five times
        {10, 20, 2, "#sce", false, 700, 10},   // 12 engineers: 680 is below 700; 11 points
        {10, 20, 2, "#sce", false, 680, 2},    {10, 20, 2, "#rec", false, 0, 4},  // the points again
        {10, 20, 2, "both", false, 0, 4},                                         // 10 + 1 + 10 = 21 points: 84 / 20
        {100, 20, 0, nullptr, true, 0, 22},                                       // 20 and a tenth of it
        {100, 20, 0, nullptr, false, 799, 20},
    };
    for (const Case& c : cases) {
        testunits::Unit* const ship = MakeUnit();
        computer->advantage = c.production ? AdvantageProduction : AdvantageNone;
        // std::string must not be built from a null pointer, so cases without an ability have to
        // skip this block.
        if (c.ability) {
            const bool both = std::string(c.ability) == "both";
            for (const char* code : {"#sce", "#rec"})
                if (both || std::string(c.ability) == code) UnitAddSpecialAbility(ship, FindSpecialAbility(code));
        }
        Component* const drive = Add(ship, "RoDr");
        // Far more damage than the largest amount of 22, so the drop in damage shows the whole
        // budget.
        drive->damage = 3000;
        // Seeding comes last, after the unit and its drive are made, so that no draw in between
        // can shift the roll.
        SetRandomSeed(SeedForRoll(c.roll));
        RepairComponents(Set(ship), c.points, c.size, c.engineers);
        EXPECT_EQ(3000 - drive->damage, c.repaired)
            << c.points << " " << (c.ability ? c.ability : "-") << " roll " << c.roll;
    }
}

// Once the wreck is gone the later drives move down one place: the drive set up at index 2 is read
// back at 1, with 300 - 20 = 280 left, and the one behind it gets nothing.
TEST_F(Repair, TheFirstDamagedTakeTheBudgetAndWrecksGoEvenWithoutOne) {
    testunits::Unit* const ship = MakeUnit();
    Add(ship, "CeAr");
    for (int32_t i = 0; i < 3; ++i) Add(ship, "RoDr");
    Add(ship, "FoDr");
    ComponentSet* const set = Set(ship);
    At(ship, 0)->damage = 100;   // armor cannot be repaired
    At(ship, 1)->damage = 4000;  // a drive at its durability
    At(ship, 2)->damage = 300;
    At(ship, 3)->damage = 300;
    // The flag makes a wreck without any damage set, while the drive at index 1 becomes one by its
    // damage alone.
    set->extras[0]->destroyed = 1;
    RepairComponents(set, 100, 20, 0);  // budget 20: without engineers never five times
    ASSERT_EQ(set->installed, 3);
    EXPECT_TRUE(set->extras.empty());
    EXPECT_EQ(At(ship, 0)->damage, 100);
    EXPECT_EQ(At(ship, 1)->damage, 280);
    EXPECT_EQ(At(ship, 2)->damage, 300);
    // Removing a wreck must also refresh what is derived from the set: the list of drives and the
    // navigator's count both show the two that remain.
    EXPECT_EQ(GetCategoryList(set, ListDrives).size(), 2u);
    EXPECT_EQ(ship->navigator->cruiseDriveCount, 2);

    // Wrecks go with no points at all, and a disrupted unit repairs nothing.
    At(ship, 2)->damage = 4000;
    RepairComponents(set, 0, 20, 0);
    ASSERT_EQ(set->installed, 2);
    // This wreck is cleared during the disruption while the 280 damage stays, so clearing does not
    // depend on being able to repair.
    Add(ship, "RoDr")->destroyed = 1;
    ship->lifeState = LifeDisrupted;
    RepairComponents(set, 100, 20, 0);
    ASSERT_EQ(set->installed, 2);
    EXPECT_EQ(At(ship, 1)->damage, 280);
    ship->lifeState = LifeNormal;
    RepairComponents(set, 100, 20, 0);
    EXPECT_EQ(At(ship, 1)->damage, 260);
}

TEST_F(Repair, ADisruptionSwitchesEveryComponentOff) {
    testunits::Unit* const ship = MakeUnit();
    for (const char* code : {"LaSc", "FiGe", "ElCo", "RoDr", "FoDr"}) Add(ship, code);
    ComponentSet* const set = Set(ship);
    DisruptComponents(set);
    EXPECT_EQ(set->energyGeneration, 0);
    EXPECT_EQ(set->sensorValue, 0);
    EXPECT_EQ(ship->navigator->speed, 0);
    for (int32_t i = 0; i < set->installed; ++i) EXPECT_EQ(At(ship, i)->inactive, 1) << i;
    // The extras are kept apart from the installed parts, so the loop above does not reach them.
    EXPECT_EQ(set->extras[0]->inactive, 1);
}

TEST_F(Repair, UnitConditionCountsEmptyPlacesAsLost) {
    struct Case {
        int32_t places;
        std::vector<int32_t> damage;  // one computer of size 1 each
        int32_t condition;
    };
    // Each computer has 4000 to lose. Two of them in 10 places, one with 2000 damage, keep 6000 of
    // a possible 40000, which is 15 percent.
    const Case cases[] = {
        {20, std::vector<int32_t>(10, 0), 50},
        {10, {0, 2000}, 15},
        {20, {3999}, 1},  // nothing left but a trace: still not 0
        {20, {4000}, 0},
        {0, {}, 0},  // a set without places
    };
    for (const Case& c : cases) {
        testunits::Unit* const ship = MakeUnit(2, false, c.places);
        for (const int32_t damage : c.damage) Add(ship, "ElCo")->damage = damage;
        EXPECT_EQ(UnitCondition(Set(ship)), c.condition) << c.places << " places, " << c.damage.size();
        EXPECT_EQ(ship->GetCondition(), c.condition);
    }
}

TEST_F(Repair, HitPointsLeaveArmorOutOnlyWhenAsked) {
    testunits::Unit* const ship = MakeUnit();
    Add(ship, "CeAr");  // 8000 in hits of 160
    EXPECT_EQ(RemainingHitPoints(Set(ship), 0), 50);
    // With the armor left out nothing remains to count, yet a unit in normal state still has 1; a
    // hidden one has 0.
    EXPECT_EQ(RemainingHitPoints(Set(ship), 1), 1);
    ship->lifeState = LifeHidden;
    EXPECT_EQ(RemainingHitPoints(Set(ship), 1), 0);
    ship->lifeState = LifeNormal;
    Add(ship, "ElCo")->damage = 1200;  // 2800 in hits of 400
    EXPECT_EQ(RemainingHitPoints(Set(ship), 1), 7);
    EXPECT_EQ(RemainingHitPoints(Set(ship), 0), 57);
}

TEST_F(Repair, AShieldGuardsItsSideOnlyWhenChargedAndOn) {
    testunits::Unit* const ship = MakeUnit();
    Add(ship, "LaSc");  // side 0
    Add(ship, "CeAr");
    Component* const shield = At(ship, 0);
    ASSERT_EQ(shield->mountSide, 0);
    ComponentSet* const set = Set(ship);
    EXPECT_EQ(HasShieldOnSide(set, 0), 0);  // drained
    shield->charge = 5;
    shield->inactive = 0;
    EXPECT_EQ(HasShieldOnSide(set, 0), 1);
    EXPECT_EQ(HasShieldOnSide(set, 1), 0);
    shield->inactive = 1;
    EXPECT_EQ(HasShieldOnSide(set, 0), 0);
    // Bit 0x200 of the unit's flags makes both sides count as shielded, even with the sole shield
    // switched off.
    ship->unitFlags |= 0x200;
    EXPECT_EQ(HasShieldOnSide(set, 0), 1);
    EXPECT_EQ(HasShieldOnSide(set, 1), 1);
}

TEST_F(Repair, AverageConditionByCategoryAndSide) {
    testunits::Unit* const ship = MakeUnit();
    for (const char* code : {"LaSc", "LaSc", "RoDr", "RoDr", "FiGe"}) Add(ship, code);
    ComponentSet* const set = Set(ship);
    std::vector<Component*> shields, drives;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component* const c = At(ship, i);
        const std::string category = ComponentType(*c)->CategoryName();
        if (category == "Shield") shields.push_back(c);
        if (category == "Drive") drives.push_back(c);
    }
    ASSERT_EQ(shields.size(), 2u);
    ASSERT_EQ(drives.size(), 2u);
    drives[1]->damage = 2000;
    for (Component* s : shields)
        if (s->mountSide == 1) s->damage = 3000;
    EXPECT_EQ(AverageComponentCondition(set, "Drive", 0), 75);  // every drive, whatever its side
    EXPECT_EQ(AverageComponentCondition(set, "Drive", -1), 75);
    EXPECT_EQ(AverageComponentCondition(set, "Shield", 0), 100);
    EXPECT_EQ(AverageComponentCondition(set, "Shield", 1), 25);
    // (100 + 25) / 2 = 62.5 is cut to 62, not rounded up.
    EXPECT_EQ(AverageComponentCondition(set, "Shield", -1), 62);
    // A category with no part in the set gives 0, although there is nothing to average.
    EXPECT_EQ(AverageComponentCondition(set, "Armor", -1), 0);
    EXPECT_EQ(AverageComponentCondition(set, "Weapon", -1), 0);
}

}  // namespace
