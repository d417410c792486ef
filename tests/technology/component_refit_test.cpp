// Which installed component of a class is most worth replacing, on units of the game's own types.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "component_units.h"
#include "technology/component_refit.h"

namespace {

class ComponentRefit : public testunits::UnitsTest {};

// Without rate the first match counts even when whole; with rate the worn one of the same type.
// Mode 2 walks the energy users in their order, other modes the array.
TEST_F(ComponentRefit, ReplaceableByClassTakesTheFirstOrTheWornOne) {
    testunits::Unit* const ship = MakeUnit();
    for (const char* code : {"FiGe", "LaSc", "LaSc"}) Add(ship, code);
    Component* shields[2] = {};
    for (int32_t i = 0, n = 0; i < Set(ship)->installed; ++i)
        if (std::strcmp(ComponentType(*At(ship, i))->CategoryName(), "Shield") == 0) shields[n++] = At(ship, i);
    Component* const first = shields[0];
    Component* const second = shields[1];
    ASSERT_TRUE(first && second);
    second->damage = ComponentType(*second)->Durability() * 60 / 100;
    // The second shield leads the energy users.
    std::vector<int8_t>& users = Set(ship)->lists[ListEnergyUsers];
    GetCategoryList(Set(ship), ListEnergyUsers);
    users = {static_cast<int8_t>(second->index), static_cast<int8_t>(first->index)};
    struct Case {
        int32_t mode, rate;
        Component* expected;
    };
    for (const Case k : {Case{0, 0, first}, Case{2, 0, second}, Case{0, 1, second}, Case{2, 1, second}})
        EXPECT_EQ(FindReplaceableByClass(Set(ship), "Shield", k.mode, k.rate), k.expected) << k.mode << k.rate;
    EXPECT_EQ(FindReplaceableByClass(Set(ship), "Cloak", 2, 0), nullptr);
    EXPECT_EQ(FindReplaceableByClass(Set(ship), nullptr, 2, 0), nullptr);
    // No player owns the unit: nothing is worth replacing.
    ship->owner = 7;
    EXPECT_EQ(FindReplaceableByClass(Set(ship), "Shield", 0, 0), nullptr);
}

}  // namespace
