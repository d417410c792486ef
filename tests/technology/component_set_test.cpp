// Component sets over the game's own type catalogue: installation in sort-key order, extras,
// space, and the energy-priority list that keeps its order until an insertion reshuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "technology_fixture.h"

namespace {

// Tests pick types from the catalogue by size, charge and sort key instead of fixed codes, so the
// expected indices follow from the properties that decide where a component goes.
class ComponentSets : public technologytest::BuiltCatalogue {
protected:
    // Energy users of size 1 with four different sort keys, lowest key first.
    std::vector<const TechnologyItem*> EnergyUsersByKey() {
        std::vector<const TechnologyItem*> found;
        for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            // A nonzero charge need puts a type among the energy users, and size 1 makes each
            // installation cost exactly one place in the free-space sums.
            if (!t || t->Size() != 1 || t->ChargeNeeded() == 0) continue;
            // The first type found for a key wins. Distinct keys leave only one possible position
            // for each component, so the expected indices don't depend on how ties are placed.
            const bool keyTaken = std::any_of(found.begin(), found.end(),
                                              [&](const TechnologyItem* f) { return f->SortKey() == t->SortKey(); });
            if (!keyTaken) found.push_back(t);
        }
        std::sort(found.begin(), found.end(),
                  [](const TechnologyItem* a, const TechnologyItem* b) { return a->SortKey() < b->SortKey(); });
        return found;
    }
    // Returns a copy, so a test that changes the order must write to set.lists itself.
    static std::vector<int8_t> Energy(ComponentSet& set) { return GetCategoryList(&set, ListEnergyUsers); }
    // A type that keeps nothing beyond its fixed bytes.
    static bool Plain(const TechnologyItem* t) {
        // strcmp gives 0 on a match, so each of these classes is rejected. SavedSets relies on
        // this filter, because its byte offsets assume records of one fixed length.
        for (const char* kind : {"Standoff", "Bomb", "Assault", "Fighter"})
            if (std::strcmp(t->ClassName(), kind) == 0) return false;
        return std::strcmp(t->CategoryName(), "Tractor") != 0;
    }
};

TEST_F(ComponentSets, TheEnergyOrderSurvivesAnAppendButNotAnInsertion) {
    const auto types = EnergyUsersByKey();
    ASSERT_GE(types.size(), 4u);
    ComponentSet set;
    ComponentSetInit(&set, 10, nullptr);
    // types[0] is held back so that a lower key can be inserted later. The return value is the
    // array index the component received.
    EXPECT_EQ(AddComponentByIndex(&set, types[1]->serial, 0, 0, 0), 0);
    EXPECT_EQ(AddComponentByIndex(&set, types[2]->serial, 0, 0, 0), 1);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1}));
    // The player puts the second component first.
    set.lists[ListEnergyUsers] = {1, 0};
    // The highest key so far lands at the end. Indices 0 and 1 still mean the same components, so
    // {1, 0} stays and 2 is appended.
    EXPECT_EQ(AddComponentByIndex(&set, types[3]->serial, 0, 0, 0), 2);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{1, 0, 2}));
    // A lower key goes in front, moving the others: the lists restart in array order.
    EXPECT_EQ(AddComponentByIndex(&set, types[0]->serial, 0, 0, 0), 0);
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1, 2, 3}));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(GetComponent(&set, i)->typeIndex, types[static_cast<size_t>(i)]->serial);
    // Four components of size 1 in 10 places leave 6.
    EXPECT_EQ(GetFreeSpace(&set), 6);
    // Removing the first closes up the array and the lists.
    RemoveComponent(&set, 0, 0);
    EXPECT_EQ(GetComponentCount(&set), 3);
    // Entry 0 disappears and the higher ones drop by one, so {0, 1, 2, 3} becomes {0, 1, 2},
    // matching the shifted array.
    EXPECT_EQ(Energy(set), (std::vector<int8_t>{0, 1, 2}));
    EXPECT_EQ(GetComponent(&set, 0)->typeIndex, types[1]->serial);
    EXPECT_EQ(GetFreeSpace(&set), 7);
}

// Three fighters out (as a saved game leaves them) and bays coming and going: the launch reserve
// of 2 x (fighters out - bays) follows each installation and removal, so the free space is right
// without a fighter count in between.
TEST_F(ComponentSets, TheLaunchReserveFollowsTheBaysInstalledAndRemoved) {
    ComponentSet set;
    ComponentSetInit(&set, 10, nullptr);
    // Three set bits stand for three fighters out. With no bay installed the reserve is 2 x 3 = 6
    // places.
    set.fighterMask = 0x7;
    const int32_t bay = AddComponentByCode(&set, "NuFi", 0, 0, 0);
    ASSERT_GE(bay, 0);
    const int32_t size = FindTechnologyItem("NuFi")->Size();
    EXPECT_EQ(set.fighterBays, 1);
    // One bay lowers the reserve to 2 x (3 - 1) = 4, so 6 places minus the bay's own size remain.
    EXPECT_EQ(GetFreeSpace(&set), 10 - size - 2 * (3 - 1));
    RemoveComponent(&set, bay, 0);
    EXPECT_EQ(set.fighterBays, 0);
    EXPECT_EQ(GetFreeSpace(&set), 10 - 2 * 3);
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
    // Both places are taken, so a third component of size 1 is refused.
    EXPECT_EQ(AddComponentByIndex(&set, sized->serial, 0, 0, 0), NoComponent);
    EXPECT_EQ(AddComponentByCode(&set, "None", 0, 0, 0), NoComponent);
    EXPECT_EQ(GetComponent(&set, 2), nullptr);
    if (extra) {
        // The set is full here, yet the extra is accepted. Extras live outside the array, and -1
        // is the index they report.
        EXPECT_EQ(AddComponentByIndex(&set, extra->serial, 0, 0, 0), -1);
        EXPECT_EQ(AddComponentByIndex(&set, extra->serial, 0, 0, 0), -1);  // once per type
        EXPECT_EQ(set.extras.size(), 1u);
    }
    // The argument is the number of places to add, not the new total: 2 + 2 places with 2 in use
    // leave 2 free.
    GrowComponentArray(&set, 2);
    EXPECT_EQ(GetFreeSpace(&set), 2);
    EXPECT_GE(AddComponentByIndex(&set, sized->serial, 0, 0, 0), 0);
}

// A set of 10 places with three components, the player's energy order and one extra, as saved.
class SavedSets : public ComponentSets {
protected:
    void SetUp() override {
        ComponentSets::SetUp();
        auto types = EnergyUsersByKey();
        // Only types with fixed-size records may stay, or the offsets below would point into the
        // wrong fields.
        types.erase(std::remove_if(types.begin(), types.end(), [](const TechnologyItem* t) { return !Plain(t); }),
                    types.end());
        ASSERT_GE(types.size(), 3u);
        ComponentSetInit(&set_, 10, nullptr);
        // The types are sorted by key, so they take indices 0, 1 and 2 in this order.
        for (int32_t i = 0; i < 3; ++i) AddComponentByIndex(&set_, types[static_cast<size_t>(i)]->serial, 0, 0, 0);
        for (int32_t i = 0; i < GetTechnologyItemCount() && !extraType_; ++i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            if (t->Size() == 0 && Plain(t)) extraType_ = t;
        }
        ASSERT_NE(extraType_, nullptr);
        AddComponentByIndex(&set_, extraType_->serial, 0, 0, 0);
        GetCategoryList(&set_, ListEnergyUsers);
        // This order differs from the array order, so a load that merely rebuilt the list as {0,
        // 1, 2} would be noticed.
        set_.lists[ListEnergyUsers] = {2, 0, 1};
        set_.components[1].mountSide = 1;
        set_.components[1].damage = 7;
        set_.selectedWeapon = 2;
        FieldWriter writer(&bytes_);
        ComponentSetSave(writer, set_);
    }
    static bool Load(const std::vector<uint8_t>& bytes, ComponentSet& into) {
        FieldReader reader(bytes);
        return ComponentSetLoad(reader, into);
    }
    // Writes the lowest byte first: 0x7FFF with width 2 becomes FF, 7F. The caller must keep at +
    // width within the vector.
    static void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t width) {
        for (size_t k = 0; k < width; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
    }

    // Where the parts stand in the saved bytes of this set.
    static constexpr size_t Installed = 99, Places = 98, ListLengths = 78, ExtraCount = 114;
    // One extra takes a 4-byte presence flag and a 74-byte record, so the lists start at 118 + 78
    // = 196. Each list is a 4-byte flag and one byte for each of the 10 places. These offsets hold
    // only for one extra and 10 places.
    static constexpr size_t ExtraStart = 118, Lists = ExtraStart + 4 + 74, ListSize = 4 + 10;
    static constexpr size_t Components = Lists + 4 * ListSize, ComponentSize = 74;

    ComponentSet set_;
    // Must start as null, since the search loop in SetUp runs until this is set.
    const TechnologyItem* extraType_ = nullptr;
    std::vector<uint8_t> bytes_;
};

TEST_F(SavedSets, ASetComesBackWithItsComponentsExtrasAndOrder) {
    // Guards the offsets: 196 + 4 x 14 = 252 for the components, plus 10 x 74, gives 992 bytes.
    // Unused places are saved too.
    ASSERT_EQ(bytes_.size(), Components + 10 * ComponentSize);
    ComponentSet loaded;
    ComponentSetInit(&loaded, 10, nullptr);
    ASSERT_TRUE(Load(bytes_, loaded));
    EXPECT_EQ(loaded.installed, 3);
    EXPECT_EQ(GetFreeSpace(&loaded), GetFreeSpace(&set_));
    EXPECT_EQ(loaded.selectedWeapon, 2);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(GetComponent(&loaded, i)->typeIndex, GetComponent(&set_, i)->typeIndex);
        // The back pointer must name the set loaded into, not the one that was saved.
        EXPECT_EQ(GetComponent(&loaded, i)->set, &loaded);
    }
    EXPECT_EQ(GetComponent(&loaded, 1)->mountSide, 1);
    EXPECT_EQ(GetComponent(&loaded, 1)->damage, 7);
    ASSERT_EQ(loaded.extras.size(), 1u);
    EXPECT_EQ(loaded.extras[0]->typeIndex, extraType_->serial);
    EXPECT_EQ(loaded.extras[0]->index, -1);
    EXPECT_EQ(Energy(loaded), (std::vector<int8_t>{2, 0, 1}));
    // Saved again it gives the same bytes.
    std::vector<uint8_t> again;
    FieldWriter writer(&again);
    ComponentSetSave(writer, loaded);
    EXPECT_EQ(again, bytes_);
}

TEST_F(SavedSets, ALoadRefusesWhatTheSetCannotHold) {
    // Each case damages one field of an otherwise valid save. The value 11 exceeds the 10 places,
    // and 4 installed would include a place not in use. In the energy list, 0xFE reads as -2 in an
    // int8_t, one past the single extra at -1.
    const struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        size_t width;
    } cases[] = {
        {"more installed than places", Installed, 11, 1},
        {"installed past the used places", Installed, 4, 1},
        {"another number of places", Places, 12, 1},
        {"a list longer than the places", ListLengths + 4 * ListEnergyUsers, 11, 4},
        {"a list entry past the installed", Lists + ListSize * ListEnergyUsers + 4, 5, 1},
        {"a list entry past the extras", Lists + ListSize * ListEnergyUsers + 4, 0xFE, 1},
        {"a list presence flag of 2", Lists + ListSize * ListDrives, 2, 4},
        {"a huge extras count", ExtraCount, 0x40000000, 4},
        {"an empty extra slot", ExtraStart, 0, 4},
        {"an unknown type", Components + ComponentSize + 2, 0x7FFF, 2},
        {"a mount side past 4", Components + ComponentSize + 6, 5, 2},
        {"an unused place marked in use", Components + 5 * ComponentSize, 1, 1},
        {"an extra that takes space", ExtraStart + 4 + 2, 0, 2},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damaged field from causing the next refusal.
        std::vector<uint8_t> bytes = bytes_;
        Put(bytes, c.at, c.value, c.width);
        // The type's serial is known only at run time, so this case gets its value here. Component
        // 0 has size 1, while an extra must have size 0.
        if (c.at == ExtraStart + 4 + 2) Put(bytes, c.at, static_cast<uint32_t>(GetComponent(&set_, 0)->typeIndex), 2);
        ComponentSet loaded;
        ComponentSetInit(&loaded, 10, nullptr);
        EXPECT_FALSE(Load(bytes, loaded)) << c.what;
    }
    // Cut short anywhere: refused.
    for (size_t n : {size_t{50}, ExtraStart, Lists + 3, bytes_.size() - 1}) {
        ComponentSet loaded;
        ComponentSetInit(&loaded, 10, nullptr);
        // The cuts fall before the extras count, right before the first extra, inside the first
        // list's flag and one byte short of the end.
        EXPECT_FALSE(Load(std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<long>(n)), loaded)) << n;
    }
    // The number of places must match exactly: 12 places could hold the saved 10, but the load is
    // still refused.
    ComponentSet larger;
    ComponentSetInit(&larger, 12, nullptr);
    EXPECT_FALSE(Load(bytes_, larger));
}

}  // namespace
