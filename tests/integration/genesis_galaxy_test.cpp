// New games of 2..8 civilizations on a grid galaxy with planets: every civilization gets its home
// world (the human's in "Sol"), cities, a spacedock, a scout of its own name list and its cash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../technology/technology_fixture.h"
#include "galaxy/cities.h"
#include "galaxy/name_lists.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"

namespace {

constexpr int32_t Stars = 24;
constexpr int32_t SolIndex = 13;

class GenesisGalaxy : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        UpdateNewGameLabels();
        const uint8_t allowed[SpeakerStyleCount] = {1, 1, 1, 1, 1};
        SetAllowedSpeakerStyles(allowed);
        for (int32_t list = 0; list < ShipNameListSlots; ++list)
            ShipNameLists[list] = {"N" + std::to_string(list) + "x", "N" + std::to_string(list) + "y"};
    }
    void TearDown() override {
        for (auto& list : ShipNameLists) list.clear();
        SetComputerSkill(0);
    }
    static void BuildPlanetGalaxy() {
        std::vector<std::string> names;
        for (int32_t s = 0; s < Stars; ++s) names.push_back(s == SolIndex ? "Sol" : "Star" + std::to_string(s));
        testgalaxy::BuildGalaxy(Stars, names);
        for (int32_t s = 0; s < Stars; ++s)
            for (int32_t k = 0; k < 2; ++k) {
                auto* const planet = new testgalaxy::TestUnit('p', 0, s, 2000 + 3000 * k, 1000, "Planet");
                planet->stationary = 1;
                planet->SetName(("P" + std::to_string(s) + "-" + std::to_string(k)).c_str());
                StarSystemAddObject(GetStarSystem(s), planet);
            }
    }
    static void EndGame() {
        for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
            const Player* const player = GetPlayer(p);
            for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) AddToDeleteList(PlayerStarshipAt(player, i));
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) AddToDeleteList(PlayerWorldAt(player, i));
        }
        DeletePendingObjects(1);
        DeletePendingObjects(1);
        DeleteAllPlayers();
        testgalaxy::Teardown();
    }
};

TEST_F(GenesisGalaxy, EveryCivilizationStartsOnItsOwnHomeWorld) {
    for (int32_t skill : {0, 4}) {
        SetComputerSkill(skill);
        for (int32_t civilizations = 2; civilizations <= 8; ++civilizations) {
            BuildPlanetGalaxy();
            PlayerCount = static_cast<uint8_t>(civilizations + 1);
            GalaxySeed = static_cast<uint32_t>(civilizations * 977 + skill);
            Genesis();
            std::vector<int32_t> homeStars;
            for (int32_t p = 1; p <= civilizations; ++p) {
                const Player* const player = GetPlayer(p);
                ASSERT_EQ(PlayerWorldCount(player), 1) << civilizations << " " << p;
                const auto* const home = static_cast<const World*>(PlayerWorldAt(player, 0));
                homeStars.push_back(home->starIndex);
                EXPECT_EQ(PtrListCount(&home->cities), WorldCityCount(home->sizeIndex));
                EXPECT_NE(home->spacedock, nullptr);
                EXPECT_EQ(player->focusUnit, home);
                EXPECT_EQ(player->hook.object, home);
                EXPECT_EQ(player->cash, StartingCash(player));
                ASSERT_EQ(PlayerStarshipCount(player), 1);
                const std::string scout = PlayerStarshipAt(player, 0)->GetName();
                EXPECT_EQ(scout.rfind("Scout N" + std::to_string(player->shipNameList), 0), 0u) << scout;
                if (p == 1) {
                    EXPECT_EQ(home->starIndex, SolIndex);
                    if (skill == 0) {
                        EXPECT_EQ(home->sizeIndex, 5);            // Huge
                        EXPECT_EQ(home->PopulationCount(), 200);  // and full
                    }
                } else {
                    EXPECT_GT(home->PopulationCount(), PlanetSizeValue(home->sizeIndex, 1) - 40);
                }
            }
            // Each home in a system of its own.
            std::sort(homeStars.begin(), homeStars.end());
            EXPECT_EQ(std::unique(homeStars.begin(), homeStars.end()), homeStars.end());
            EndGame();
        }
    }
}

}  // namespace
