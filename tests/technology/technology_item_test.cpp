/*
 * Checks the registry of item types and the work a type does for its components: condition,
 * failure rolls, powering down and the saved form of type references. Each test builds its types
 * as local objects, and constructing one is enough to register it under its code and a serial.
 * Components refer to a type by that serial, while saved data refers to it by code, so both routes
 * back to the type are covered. The registry is shared by the whole program, so the fixture
 * empties it after each test.
 */
#include "technology/technology_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "technology/code_registry.h"
#include "technology/components/component.h"

namespace {

class PlainType : public TechnologyItem {
public:
    // The default charge of 0 makes a type that uses no energy; the power-down test depends on
    // telling the two kinds apart.
    explicit PlainType(const char* code, int32_t charge = 0) : TechnologyItem(code), charge_(charge) {}
    const char* CategoryName() const override { return "Test"; }
    const char* Name(int32_t) const override { return "Plain"; }
    int32_t Cost() const override { return 1; }
    int32_t ChargeNeeded() const override { return charge_; }

private:
    int32_t charge_;
};

class TechnologyItems : public ::testing::Test {
protected:
    // Runs once the test body's local types are gone. Counts and indexes in the next test start
    // from an empty registry.
    void TearDown() override { ClearTechnologyItems(); }
};

TEST(Primes, NextPrimeSkipsOddNumbersWithSmallDivisors) {
    BuildTrigTables();               // the square roots come from the start-up tables
    EXPECT_EQ(NextPrime(200), 211);  // 201, 203, 205, 207 and 209 all have a divisor up to 14
    // An odd prime is its own answer (3, 211), and an even start moves up to the next odd number.
    // 120 is the telling case: 121 is 11 x 11, so the divisor equal to the square root must be
    // tried as well.
    const struct { int32_t n, next; } cases[] = {{2, 3}, {3, 3}, {8, 11}, {24, 29}, {120, 127}, {211, 211}};
    for (const auto& c : cases) EXPECT_EQ(NextPrime(c.n), c.next) << c.n;
    EXPECT_EQ(IsOddPrime(9), 0);
    EXPECT_EQ(IsOddPrime(2), 0);
}

TEST_F(TechnologyItems, RegistryFindsByCodeAndIndex) {
    PlainType fed("Fed");
    PlainType first("Dupl");
    PlainType second("Dupl");
    // The first character is the lowest byte: 'F' 0x46, 'e' 0x65, 'd' 0x64, then a zero for the
    // unused fourth place.
    EXPECT_EQ(TechnologyItemKeyFromCode("Fed"), 0x00646546u);
    EXPECT_EQ(TechnologyItemKeyFromCode(""), 0u);
    // Only four characters enter the key, so longer codes with the same start collide.
    EXPECT_EQ(TechnologyItemKeyFromCode("Longer"), TechnologyItemKeyFromCode("Long"));
    EXPECT_STREQ(fed.code, "Fed");
    EXPECT_EQ(fed.code[3], 0);
    EXPECT_EQ(GetTechnologyItemCount(), 3);
    EXPECT_EQ(TechnologyItemByIndex(1), &first);
    EXPECT_EQ(TechnologyItemByIndex(2), &second);
    EXPECT_EQ(TechnologyItemByIndex(3), nullptr);
    EXPECT_EQ(TechnologyItemByIndex(-1), nullptr);
    EXPECT_EQ(FindTechnologyItem("Dupl"), &second);  // the later of two with one code
    EXPECT_EQ(FindTechnologyItem("Fed"), &fed);
    EXPECT_EQ(FindTechnologyItem(nullptr), nullptr);
    EXPECT_EQ(FindTechnologyItem("None"), nullptr);
    int visited = 0;
    // NextTechnologyItem takes no argument, so the position is kept between calls and a second
    // walk inside this one would disturb it.
    for (TechnologyItem* t = FirstTechnologyItem(); t; t = NextTechnologyItem()) ++visited;
    EXPECT_EQ(visited, 3);
}

TEST_F(TechnologyItems, ConditionAndRemainingHitsFollowTheDamage) {
    PlainType type("Cond");
    Component c;
    c.typeIndex = type.serial;
    EXPECT_EQ(ComponentCondition(c), 100);
    EXPECT_STREQ(ConditionText(c), "100%");
    EXPECT_EQ(RemainingHits(c), 10);
    c.damage = 1999;
    // 1999 of 4000 is 49.975 percent damage, cut to 49 before it is taken from 100, hence 51. The
    // remaining hits follow from it: 51 percent of 10 is 5.
    EXPECT_EQ(ComponentCondition(c), 51);
    EXPECT_EQ(RemainingHits(c), 5);
    c.damage = 4000;
    EXPECT_EQ(ComponentCondition(c), 0);
    EXPECT_EQ(RemainingHits(c), 0);
    c.typeIndex = 99;  // a damaged type index
    EXPECT_EQ(ComponentCondition(c), 0);
}

TEST_F(TechnologyItems, FailureRoll) {
    PlainType type("Fail");
    Component c;
    c.typeIndex = type.serial;
    c.damage = 4000;
    // An amount of 1 halves to nothing: never a failure.
    for (uint32_t seed = 0; seed < 65536; seed += 7) {
        SetRandomSeed(seed);
        ASSERT_EQ(ComponentFailureCheck(c, 1), 0);
    }
    EXPECT_EQ(c.failed, 0);
    // Damage 4000 without an amount: p = 2000 of 4000, so some seeds fail.
    int failures = 0;
    for (uint32_t seed = 0; seed < 4000; ++seed) {
        SetRandomSeed(seed);
        // Time moves on with each seed, because a second roll without an amount in the same game
        // time returns 0.
        GameTime = seed + 1;
        failures += ComponentFailureCheck(c, 0);
    }
    // About 2000 failures are expected from 4000 seeds; the wide bounds check the odds without
    // fixing the exact random sequence.
    EXPECT_GT(failures, 1000);
    EXPECT_LT(failures, 3000);
    EXPECT_EQ(c.failed, 1);
    // Once per game time without an amount, and never while inactive.
    c.lastCheckTime = GameTime;
    EXPECT_EQ(ComponentFailureCheck(c, 0), 0);
    c.inactive = 1;
    EXPECT_EQ(ComponentFailureCheck(c, 8000), 0);
}

TEST_F(TechnologyItems, PowerDownReturnsTheChargeOfEnergyUsers) {
    PlainType user("User", 40);
    PlainType passive("Pass");
    ComponentSet set;
    Component c;
    c.set = &set;
    c.charge = 25;
    // A type that needs no charge leaves the component's charge alone. The exact 25 in the set
    // further down also shows that this call added nothing there.
    passive.PowerDown(c);
    EXPECT_EQ(c.charge, 25);
    user.PowerDown(c);
    EXPECT_EQ(set.energyAvailable, 25);
    EXPECT_EQ(c.charge, 0);
    EXPECT_EQ(c.inactive, 1);
    c.destroyed = 1;
    // Cleared by hand, so that a wrongly accepted SetInactive would show.
    c.inactive = 0;
    user.SetInactive(c, 1);
    EXPECT_EQ(c.inactive, 0);  // a destroyed component keeps its flag
}

TEST_F(TechnologyItems, SavedReferencesNameTypesByCode) {
    PlainType fed("Fed");
    PlainType lab("Lab");
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    SaveTechnologyItemRef(out, fed.code);
    SaveTechnologyItemRef(out, nullptr);
    // Each reference takes four bytes: a short code is filled up with zeros, and null is four
    // zeros.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'F', 'e', 'd', 0, 0, 0, 0, 0}));

    PtrList list;
    PtrListInit(&list, 3);
    // Saving needs only the text, so a code that no registered type carries can be written.
    const char gone[] = "Gone";
    PtrListAppendPtr(&list, lab.code);
    PtrListAppendPtr(&list, gone);
    PtrListAppendPtr(&list, fed.code);
    SaveTechnologyItemList(out, list);
    // Made after the last write, and read in the order of writing: two references, then the list.
    FieldReader in(bytes);
    // Compares addresses, not text: loading must hand back the registered type's own code array.
    EXPECT_EQ(LoadTechnologyItemRef(in), fed.code);
    EXPECT_EQ(LoadTechnologyItemRef(in), nullptr);
    PtrList loaded;
    PtrListInit(&loaded, 1);
    ASSERT_TRUE(LoadTechnologyItemList(in, &loaded));
    ASSERT_EQ(PtrListCount(&loaded), 3);
    EXPECT_EQ(PtrListGetPtr<const char>(&loaded, 0), lab.code);
    // The lost entry keeps its place as 0, so the entries after it do not shift.
    EXPECT_EQ(PtrListGetAt(&loaded, 1), 0u);  // no type has the code any more
    EXPECT_EQ(PtrListGetPtr<const char>(&loaded, 2), fed.code);
    EXPECT_TRUE(in.Failed() == false);
    PtrListFree(&list);
    PtrListFree(&loaded);
}

}  // namespace
