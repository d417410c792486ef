// The game booted headless: start-up reads the "techs" table from the built archive and the first
// frame builds the type catalogue over it, once.
#include <gtest/gtest.h>

#include "combat/weapon_type.h"
#include "engine/pixel_format.h"
#include "support/headless.h"
#include "technology/artifacts.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/type_catalogue.h"

namespace {

TEST(TechnologyBoot, StartUpLoadsTheTableAndTheFirstFrameBuildsTheCatalogue) {
    ASSERT_TRUE(headless::BootGame());
    ASSERT_GT(GetTechnologyCount(), 0);
    EXPECT_STREQ(TechnologyByIndex(GetTechnologyCount() - 1)->code, "Upgr");
    EXPECT_FALSE(IsTypeCatalogueBuilt());
    EXPECT_EQ(GetTechnologyItemCount(), 0);

    ASSERT_EQ(headless::StepFrames(3), 3);
    EXPECT_TRUE(IsTypeCatalogueBuilt());
    EXPECT_EQ(GetTechnologyItemCount(), CatalogueTypeCount);
    EXPECT_EQ(GetArtifactCount(), 48);
    const TechnologyItem* city = FindTechnologyItem("Cit1");
    ASSERT_NE(city->technology, nullptr);
    EXPECT_EQ(city->technology->name, city->Name(-1));
    // The death rays' colours come from the display's own table, built before the first frame.
    const auto* rays = static_cast<const WeaponType*>(FindTechnologyItem("DeRa"));
    ASSERT_EQ(rays->Palette().size(), 3u);
    EXPECT_EQ(rays->Palette()[0], UiColours[Red]);
    EXPECT_NE(rays->Palette()[0], 0);
}

}  // namespace
