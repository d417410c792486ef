// Component sets over the game's own type catalogue: installation in sort-key order, extras,
// space, and the energy-priority list that keeps its order until an insertion reshuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "technology_fixture.h"

namespace {

class ComponentSets : public technologytest::BuiltCatalogue {
protected:
    // Energy users of size 1 with four different sort keys, lowest key first.
    std::vector<const TechnologyItem*> EnergyUsersByKey() {
        std::vector<const TechnologyItem*> found;
        for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            if (!t || t->Size() != 1 || t->ChargeNeeded() == 0) continue;
            const bool keyTaken = std::any_of(found.begin(), found.end(),
                                              [&](const TechnologyItem* f) { return f->SortKey() == t->SortKey(); });
            if (!keyTaken) found.push_back(t);
        }
        std::sort(found.begin(), found.end(),
                  [](const TechnologyItem* a, const TechnologyItem* b) { return a->SortKey() < b->SortKey(); });
        return found;
    }
    static std::vector<int8_t> Energy(ComponentSet& set) { return GetCategoryList(&set, ListEnergyUsers); }
};

TEST_F(ComponentSets, TheEnergyOrderSurvivesAnAppendButNotAnInsertion) {
    const auto types = EnergyUsersByKey();
    ASSERT_GE(types.size(), 4u);
    ComponentSet set;
    ComponentSetInit(&set, 10, nullptr);
    EXPECT_EQ(AddComponentByIndex(&set, types[1]->serial, 0, 0, 0), 0);
    EXPECT_EQ(AddComponentByIndex(&set, types[2]->serial, 0, 0, 0), 1);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1}));
    // The player puts the second component first.
    set.lists[ListEnergyUsers] = {1, 0};
    EXPECT_EQ(AddComponentByIndex(&set, types[3]->serial, 0, 0, 0), 2);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{1, 0, 2}));
    // A lower key goes in front, moving the others: the lists restart in array order.
    EXPECT_EQ(AddComponentByIndex(&set, types[0]->serial, 0, 0, 0), 0);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1, 2, 3}));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(GetComponent(&set, i)->typeIndex, types[static_cast<size_t>(i)]->serial);
    EXPECT_EQ(GetFreeSpace(&set), 6);
    // Removing the first closes up the array and the lists.
    RemoveComponent(&set, 0, 0);
    EXPECT_EQ(GetComponentCount(&set), 3);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1, 2}));
    EXPECT_EQ(GetComponent(&set, 0)->typeIndex, types[1]->serial);
    EXPECT_EQ(GetFreeSpace(&set), 7);
}

TEST_F(ComponentSets, SpaceRunsOutAndExtrasTakeNone) {
    ComponentSet set;
    ComponentSetInit(&set, 2, nullptr);
    const TechnologyItem* sized = nullptr;
    const TechnologyItem* extra = nullptr;
    for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
        const TechnologyItem* const t = TechnologyItemByIndex(i);
        if (!sized && t->Size() == 1) sized = t;
        if (!extra && t->Size() == 0) extra = t;
    }
    ASSERT_NE(sized, nullptr);
    EXPECT_GE(AddComponentByIndex(&set, sized->serial, 0, 0, 0), 0);
    EXPECT_GE(AddComponentByIndex(&set, sized->serial, 0, 0, 0), 0);
    EXPECT_EQ(AddComponentByIndex(&set, sized->serial, 0, 0, 0), NoComponent);
    EXPECT_EQ(AddComponentByCode(&set, "None", 0, 0, 0), NoComponent);
    EXPECT_EQ(GetComponent(&set, 2), nullptr);
    if (extra) {
        EXPECT_EQ(AddComponentByIndex(&set, extra->serial, 0, 0, 0), -1);
        EXPECT_EQ(AddComponentByIndex(&set, extra->serial, 0, 0, 0), -1);  // once per type
        EXPECT_EQ(set.extras.size(), 1u);
    }
    GrowComponentArray(&set, 2);
    EXPECT_EQ(GetFreeSpace(&set), 2);
    EXPECT_GE(AddComponentByIndex(&set, sized->serial, 0, 0, 0), 0);
}

}  // namespace
