#include "galaxy/object_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/galaxy_fixture.h"

namespace {

// Thousands of objects made and freed in a scattered order: the table grows several times and
// every removal moves others within it, yet each pointer is found exactly while its object exists.
TEST(ObjectRegistry, FindsEveryObjectWhileItExistsAcrossGrowthAndScatteredRemovals) {
    constexpr int32_t Count = 5000;
    std::vector<std::unique_ptr<testgalaxy::TestUnit>> units;
    for (int32_t i = 0; i < Count; ++i) units.push_back(std::make_unique<testgalaxy::TestUnit>('s', 1, -1, i, 0));
    std::vector<const SpaceObject*> freed;
    for (int32_t i = 0; i < Count; ++i)
        if (i % 3 != 1) {
            freed.push_back(units[static_cast<size_t>(i)].get());
            units[static_cast<size_t>(i)].reset();
        }
    for (int32_t i = 0; i < Count; ++i) {
        const testgalaxy::TestUnit* const unit = units[static_cast<size_t>(i)].get();
        if (!unit) continue;
        ASSERT_TRUE(IsExistingObject(unit)) << i;
        ASSERT_EQ(ObjectBySerial(unit->serial), unit) << i;
    }
    // Pointers of freed objects are only compared, never read.
    for (const SpaceObject* gone : freed) ASSERT_FALSE(IsExistingObject(gone));
    EXPECT_FALSE(IsExistingObject(nullptr));
    EXPECT_EQ(ObjectBySerial(0), nullptr);

    // Newly made objects may take freed addresses: they are found again, the survivors too.
    std::vector<std::unique_ptr<testgalaxy::TestUnit>> more;
    for (int32_t i = 0; i < Count; ++i) more.push_back(std::make_unique<testgalaxy::TestUnit>('s', 1, -1, i, 1));
    for (const auto& unit : more) ASSERT_TRUE(IsExistingObject(unit.get()));
    for (const auto& unit : units)
        if (unit) ASSERT_TRUE(IsExistingObject(unit.get()));
    const SpaceObject* const last = more.back().get();
    more.clear();
    units.clear();
    EXPECT_FALSE(IsExistingObject(last));
}

}  // namespace
