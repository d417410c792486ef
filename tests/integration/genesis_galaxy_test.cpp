// New games of 2..8 civilizations on galaxies generated from the seed: every civilization gets
// its home world (the human's in "Sol" when a star has that name), cities, a spacedock, a scout
// of its own name list and its cash, and a race profile for every player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../technology/technology_fixture.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/race_profiles.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/pirate_raids.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/view_state.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"

namespace {

class GenesisGalaxy : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        // Once a run: the set-up loads the nebula sprite anew each time.
        if (!NebulaSprite) picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        LoadShipIcons();
    }
    void TearDown() override {
        EndGame();
        SetComputerSkill(0);
        ChosenAdvantage = 0;
    }

    // The galaxy of the seed with that many civilizations, then genesis over it as a new game
    // runs it.
    static void NewGalaxy(uint32_t seed, int32_t civilizations) {
        EndGame();
        GalaxySeed = seed;
        GalaxyShape = static_cast<int8_t>(seed % GalaxyShapes);
        SetChoiceIndex(GetStarCountChoice(), static_cast<int32_t>(seed % 4));
        SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
        GenerateGalaxy(nullptr);
        ASSERT_EQ(GameCivilizations, civilizations);
        ASSERT_GT(GetStarTableCount(), 0);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        ShuffleShipNames(GalaxySeed);
        SetRandomSeed(GalaxySeed);
    }
    static void EndGame() {
        DeleteAllPlayers();
        ResetGalaxy();
        ClearRaceProfiles();
    }

    static int32_t SolStar() {
        for (int32_t s = 0; s < GetStarTableCount(); ++s)
            if (std::strcmp(GetStarName(s), "Sol") == 0) return s;
        return -1;
    }
    // The first live type-1 planet of the system, none without one.
    static const PlanetRecord* FirstType1(int32_t star) {
        const StarSystem* const system = GetStarSystem(star);
        for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
            const auto* const planet = dynamic_cast<const Planet*>(PtrListGetPtr<SpaceObject>(&system->stationary, i));
            if (planet && IsStateNormal(planet) && planet->Record().planetType == 1) return &planet->Record();
        }
        return nullptr;
    }

    // Every civilization on a home world of its own with its cities, dock, scout and cash.
    static void CheckStartingPositions(int32_t civilizations) {
        std::vector<int32_t> homeStars;
        for (int32_t p = 1; p <= civilizations; ++p) {
            const Player* const player = GetPlayer(p);
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(PlayerWorldCount(player), 1) << civilizations << " " << p;
            const auto* const home = static_cast<const World*>(PlayerWorldAt(player, 0));
            homeStars.push_back(home->GetStarIndex());
            EXPECT_EQ(home->PlanetType(), 1);
            EXPECT_EQ(home->Record().object, home);
            EXPECT_EQ(home->colonyCountdown, 0);
            EXPECT_STREQ(home->GetName(), home->Record().name);
            EXPECT_EQ(PtrListCount(&home->cities), WorldCityCount(home->SizeIndex()));
            // A system of more planets is a site the Dealer keeps for the world.
            const PirateRaid* const site = GetPirateRaid(home->GetStarIndex());
            EXPECT_EQ(site != nullptr, GetStarSystem(home->GetStarIndex())->planetCount > 1);
            if (site) EXPECT_TRUE(site->world == home && site->homeFlag == 1);
            EXPECT_NE(home->spacedock, nullptr);
            EXPECT_EQ(player->focusUnit, home);
            EXPECT_EQ(player->hook.object, home);
            EXPECT_EQ(player->cash, StartingCash(player));
            EXPECT_GT(home->PopulationCount(), PlanetSizeValue(home->SizeIndex(), 1) - 40);
            ASSERT_EQ(PlayerStarshipCount(player), 1);
            const std::string scout = PlayerStarshipAt(player, 0)->GetName();
            ASSERT_EQ(scout.rfind("Scout ", 0), 0u) << scout;
            const auto& list = ShipNameLists[player->shipNameList];
            EXPECT_NE(std::find(list.begin(), list.end(), scout.substr(6)), list.end()) << scout;
        }
        std::sort(homeStars.begin(), homeStars.end());
        EXPECT_EQ(std::unique(homeStars.begin(), homeStars.end()), homeStars.end());
    }

    // Games of 2..8 civilizations at one computer skill; sawSol is set when some galaxy named a
    // star Sol.
    static void CheckGamesAtSkill(int32_t skill, bool* sawSol) {
        SetComputerSkill(skill);
        for (int32_t civilizations = 2; civilizations <= 8; ++civilizations) {
            NewGalaxy(static_cast<uint32_t>(civilizations * 977 + skill), civilizations);
            const int32_t sol = SolStar();
            const PlanetRecord* const type1 = sol >= 0 ? FirstType1(sol) : nullptr;
            const int32_t type1Index = type1 ? type1->index : -1;
            Genesis();
            CheckStartingPositions(civilizations);
            const auto* const human = static_cast<const World*>(PlayerWorldAt(GetPlayer(1), 0));
            // The view opens on the human's home.
            EXPECT_EQ(CurrentStarSystem, human->GetStarIndex());
            if (sol >= 0) {
                *sawSol = true;
                EXPECT_EQ(human->GetStarIndex(), sol);
                if (type1Index >= 0) EXPECT_EQ(human->planetIndex, type1Index);
            }
            if (skill == 0) {
                EXPECT_EQ(human->SizeIndex(), 5);  // Huge
                EXPECT_EQ(human->PopulationCount(), PlanetSizeValue(5, 1));
            }
            // One race profile per player, the Dealer's included: block 6 is the count and 8
            // bytes a profile.
            std::vector<uint8_t> block;
            FieldWriter writer(&block);
            RaceProfilesSave(writer);
            EXPECT_EQ(RaceProfileCount(), civilizations + 1);
            EXPECT_EQ(block.size(), 4u + 8u * static_cast<size_t>(civilizations + 1));
            for (int32_t p = 0; p <= civilizations; ++p) {
                const RaceProfile* const profile = GetRaceProfile(p);
                ASSERT_NE(profile, nullptr);
                EXPECT_EQ(profile->nameList, LastGenesisDraws().nameList[p]);
                EXPECT_EQ(profile->portrait, LastGenesisDraws().portrait[p]);
                EXPECT_EQ(profile->shipIcons, LastGenesisDraws().iconSet[p]);
            }
        }
    }
};

TEST_F(GenesisGalaxy, EveryCivilizationStartsOnItsOwnHomeWorldAtTheEasiestSkill) {
    bool sawSol = false;
    CheckGamesAtSkill(0, &sawSol);
    EXPECT_TRUE(sawSol) << "no galaxy of these seeds named a star Sol";
}

TEST_F(GenesisGalaxy, EveryCivilizationStartsOnItsOwnHomeWorldAtTheHardestSkill) {
    bool sawSol = false;
    CheckGamesAtSkill(4, &sawSol);
    EXPECT_TRUE(sawSol) << "no galaxy of these seeds named a star Sol";
}

// The home-planet search and the choice draws end for the largest games on every seed, and the
// same seed gives the same homes.
TEST_F(GenesisGalaxy, EightCivilizationsEndOnEverySeedAndRepeat) {
    SetComputerSkill(3);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        NewGalaxy(seed, 8);
        Genesis();
        CheckStartingPositions(8);
        std::vector<int32_t> homes;
        for (int32_t p = 1; p <= 8; ++p)
            homes.push_back(static_cast<const World*>(PlayerWorldAt(GetPlayer(p), 0))->planetIndex);
        if (seed == 1) {
            // A world that goes leaves a bare planet on its record, in its system again.
            auto* const lost = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
            const int32_t record = lost->planetIndex, star = lost->GetStarIndex();
            AddToDeleteList(lost);
            DeletePendingObjects(1);
            EXPECT_EQ(PlayerWorldCount(GetPlayer(2)), 0);
            EXPECT_EQ(GetPirateRaid(star), nullptr);
            SpaceObject* const planet = GetPlanetRecord(record)->object;
            ASSERT_NE(planet, nullptr);
            EXPECT_TRUE(IsKind(planet, "Planet"));
            const StarSystem* const system = GetStarSystem(star);
            EXPECT_NE(PtrListIndexOf(&system->stationary, reinterpret_cast<uintptr_t>(planet)), 0);
            NewGalaxy(seed, 8);
            Genesis();
            for (int32_t p = 1; p <= 8; ++p)
                EXPECT_EQ(static_cast<const World*>(PlayerWorldAt(GetPlayer(p), 0))->planetIndex,
                          homes[static_cast<size_t>(p - 1)]);
        }
    }
}

}  // namespace
