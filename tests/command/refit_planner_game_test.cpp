// The refit planner on a computer player's starship in a started game: weapons that research has
// retired are taken out, and a shield drawn by the fill is planned even when it does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/refit_planner.h"
#include "engine/random.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

std::vector<std::string> Codes(const PtrList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        const char* const code = reinterpret_cast<const char*>(PtrListGetAt(&list, i));
        out.emplace_back(code ? code : "");
    }
    return out;
}

class RefitPlannerGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 4711));
        computer = GetPlayer(testgame::ComputerPlayers(1).at(0));
        ship = AsStarship(PlayerStarshipAt(computer, 0));
        ASSERT_NE(ship, nullptr);
        set = ship->componentSet.get();
    }
    void TearDown() override { testgame::EndStartedGame(); }

    Player* computer = nullptr;
    Starship* ship = nullptr;
    ComponentSet* set = nullptr;
};

// Waves learned before the plasma bolts stay fitted; once the bolts retire them to the obsolete
// list (their item is still known and current) the next refit takes them out.
TEST_F(RefitPlannerGame, AWeaponRetiredByResearchLeavesAtTheNextRefit) {
    ResearchState* const research = computer->research.get();
    ASSERT_EQ(GetPlanetBeneath(ship), PlayerWorldAt(computer, 0)) << "over its own world every weapon is surveyed";
    DiscoverTechnology(research, "RaWa", 0, 0, 0);
    ASSERT_GE(AddComponentByCode(set, "RaWa", 0, 0, 0), 0);
    const auto removals = [&] {
        // Nested: the weapon-age rule stays out of it.
        PlanRefit(ship, 0, nullptr, 1);
        return Codes(ship->commander->targets[CommanderRemovalCodes]);
    };
    const std::vector<std::string> before = removals();
    EXPECT_EQ(std::count(before.begin(), before.end(), "RaWa"), 0);
    DiscoverTechnology(research, "PlBo", 0, 0, 0);
    const TechnologyItem* const waves = FindTechnologyItem("RaWa");
    ASSERT_NE(ResearchListContains(research, waves->Code()), 0);
    ASSERT_EQ(TechnologyItemKnownValue(research, waves->serial), ItemKnown);
    const std::vector<std::string> after = removals();
    EXPECT_EQ(std::count(after.begin(), after.end(), "RaWa"), 1);
}

}  // namespace
