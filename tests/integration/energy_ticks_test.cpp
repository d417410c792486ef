// A new game of eight civilizations whose units take hits while they tick: every tick keeps the
// stored energy within the capacity, and every energy sum and component count equal to a recount.
#include <gtest/gtest.h>

#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../technology/technology_fixture.h"
#include "engine/app.h"
#include "galaxy/name_lists.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/component_checks.h"
#include "technology/components/power.h"
#include "technology/technology_item.h"

namespace {

class EnergyTicks : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        // Once a run: the set-up loads the nebula sprite anew each time.
        if (!NebulaSprite) picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        LoadShipIcons();  // and the ship names, once a run
    }
    void TearDown() override { testgame::EndStartedGame(); }
};

TEST_F(EnergyTicks, EveryUnitKeepsItsEnergyWithinTheRecountWhileItTicksAndTakesHits) {
    ResetGalaxy();
    GalaxySeed = 77;
    SetChoiceIndex(GetStarCountChoice(), 3);
    SetChoiceIndex(GetCivilizationsChoice(), 7);
    GenerateGalaxy(nullptr);
    ASSERT_EQ(GameCivilizations, 8);
    PlayerCount = 9;
    Genesis();
    std::vector<SpaceObject*> units;
    for (int32_t p = 1; p <= 8; ++p) {
        const Player* const player = GetPlayer(p);
        ASSERT_NE(player, nullptr);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) units.push_back(PlayerStarshipAt(player, i));
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) units.push_back(PlayerWorldAt(player, i));
    }
    ASSERT_GE(units.size(), 16u);

    int32_t charged = 0, removed = 0;
    for (int32_t tick = 1; tick <= 100; ++tick) {
        ++GameTime;  // failure rolls are made once per game time
        for (SpaceObject* unit : units) {
            ComponentSet* const set = unit->componentSet.get();
            ASSERT_NE(set, nullptr);
            // Every tenth tick a hit: damage to one component and the recompute a hit makes.
            if (tick % 10 == 0 && set->installed > 0) {
                Component& c = set->components[static_cast<size_t>((tick / 10) % set->installed)];
                ComponentType(c)->AbsorbDamage(c, 7);
                RecomputePower(set, 1);
            }
            const int32_t before = set->installed;
            unit->Tick();
            removed += before - set->installed;
            ASSERT_GE(set->energyStored, 0) << unit->GetName() << " tick " << tick;
            ASSERT_LE(set->energyStored, set->energyCapacity) << unit->GetName() << " tick " << tick;
            ASSERT_TRUE(ComponentSetValuesHold(*set)) << unit->GetName() << " tick " << tick;
            for (const int8_t entry : GetCategoryList(set, ListEnergyUsers))
                charged += GetComponent(set, entry)->charge;
        }
    }
    EXPECT_GT(charged, 0);
    // The worlds' engineers clear away what the hits wrecked.
    EXPECT_GT(removed, 0);
}

}  // namespace
