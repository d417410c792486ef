// A new game on the game's own archive and technology table: the galaxy, the players, the relics
// of each age and the guards of three quarters of the planets, none in a home system.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../technology/technology_fixture.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/star_planets.h"
#include "shell/tips.h"
#include "support/picture_setup.h"
#include "technology/artifacts.h"
#include "technology/native_tasks.h"
#include "technology/components/power.h"
#include "technology/research_state.h"

namespace {

class NewGames : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        SetChoiceIndex(GetAgesChoice(), 0);  // every age
        SetChoiceIndex(GetStarCountChoice(), 0);
        PlanetKillersAllowed = 1;
    }
    void TearDown() override {
        ResetForNewGame();
        DeleteAllPlayers();
        PlanetKillersAllowed = 0;
        SetChoiceIndex(GetCivilizationsChoice(), 0);
    }

    // GenerateGalaxy, Genesis and PlaceRelics as a new game runs them, with a chosen seed.
    static void Build(uint32_t seed, int32_t civilizations) {
        ResetForNewGame();
        DeleteAllPlayers();
        GalaxySeed = seed;
        SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        SetRandomSeed(GalaxySeed);
        Genesis();
        PlaceRelics();
    }

    static std::set<int32_t> HomeStars() {
        std::set<int32_t> stars;
        for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
            for (int32_t w = 0; w < PlayerWorldCount(GetPlayer(p)); ++w)
                stars.insert(PlayerWorldAt(GetPlayer(p), w)->GetStarIndex());
        return stars;
    }
    static int32_t GuardedCount() {
        int32_t n = 0;
        for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) n += GetPlanetRecord(r)->sentryKind != 0;
        return n;
    }
    static int32_t Killers() {
        const int32_t killer = ArtifactSerial(FindArtifactByName("KiPl"));
        int32_t n = 0;
        for (int32_t age = 0; age < RelicAges; ++age)
            for (int32_t taken; (taken = TakeRelic(age, 1)) >= 0;) n += taken == killer;
        return n;
    }
};

TEST_F(NewGames, NewGameSeedsFromTheClockAndMakesAWholeGame) {
    SetChoiceIndex(GetCivilizationsChoice(), 2);  // three
    for (int run = 0; run < 2; ++run) {
        NewGame();
        EXPECT_GE(GalaxySeed, 5u);
        EXPECT_LE(GalaxySeed, 12u);
        EXPECT_EQ(GetStarTableCount(), 50);
        EXPECT_EQ(GetPlayerIdLimit(), 4);
        EXPECT_EQ(PlayerCount, 4);
        for (int32_t p = 1; p <= 3; ++p) EXPECT_EQ(PlayerWorldCount(GetPlayer(p)), 1) << p;
        for (int32_t age = 0; age < RelicAges; ++age) EXPECT_EQ(RelicCount(age), 6) << age;
        EXPECT_EQ(GuardedCount(), 3 * GetPlanetRecordCount() / 4);
        EXPECT_EQ(ResearchPromptPending, 1);
        EXPECT_EQ(GameStarting, 1);
        EXPECT_NE(TipStates[42], TipNew);
        EXPECT_NE(TipStates[22], TipNew);
        EXPECT_EQ(LastSaveDate, GetCurrentDate());
    }
    // Nothing of the last game waits for deletion once it is reset: its worlds' cities neither,
    // and no discovery date or pending power recompute of it stays.
    ASSERT_FALSE(TechDiscoveryStamps.empty());
    TechDiscoveryStamps[0] = 7;
    PowerRecomputeFlag = 1;
    ResetForNewGame();
    EXPECT_EQ(PowerRecomputeFlag, 0u);
    EXPECT_EQ(PtrListCount(&PendingDeleteList), 0);
    EXPECT_EQ(PtrListCount(&PendingRemoveList), 0);
    for (const uint32_t stamp : TechDiscoveryStamps) EXPECT_EQ(stamp, 0u);
    // The star map's picture lies over the star field, the first pass's on black.
    ASSERT_NE(GalaxyBackground(), nullptr);
    EXPECT_EQ(GalaxyPicture[540 * 800 + 790], GalaxyBackground()[28 * 512 + 278]);
}

// Two civilizations: 4 relics an age and at most one planet killer among the 16, for every seed;
// three quarters of the planets guarded, none in a home system.
TEST_F(NewGames, RelicsAndGuardsFollowTheCivilizations) {
    for (int32_t civilizations : {2, 5}) {
        for (uint32_t seed = 5; seed <= (civilizations == 2 ? 12u : 8u); ++seed) {
            Build(seed, civilizations);
            const int32_t perAge = std::min(8, 2 * civilizations);
            for (int32_t age = 0; age < RelicAges; ++age) EXPECT_EQ(RelicCount(age), perAge) << seed;
            EXPECT_LE(Killers(), civilizations - 1) << seed;
            EXPECT_EQ(GuardedCount(), 3 * GetPlanetRecordCount() / 4) << seed;
            const std::set<int32_t> homes = HomeStars();
            EXPECT_EQ(static_cast<int32_t>(homes.size()), civilizations);
            for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) {
                const PlanetRecord* const record = GetPlanetRecord(r);
                if (homes.count(record->starIndex)) EXPECT_EQ(record->sentryKind, 0) << seed << " planet " << r;
                if (record->sentryKind)
                    EXPECT_NE(GetSentryKind(record->sentryTier, record->sentryKind - 1), nullptr) << r;
            }
        }
    }
}

TEST_F(NewGames, RelicsBeyondTheLastAgeAreDrawnButNotKept) {
    SetChoiceIndex(GetAgesChoice(), 6);  // ages 2 to 2
    Build(7, 2);
    EXPECT_EQ(RelicCount(0), 4);
    EXPECT_EQ(RelicCount(1), 4);
    EXPECT_EQ(RelicCount(2), 4);
    EXPECT_EQ(RelicCount(3), 0);
}

// When the home systems hold more than a quarter of the planets, the guards run out of planets:
// the draws stop with every other planet guarded instead of looking for ever.
TEST_F(NewGames, GuardsStopWhenOnlyHomePlanetsAreLeft) {
    Build(9, 2);
    const int32_t home = *HomeStars().begin();
    const int32_t records = GetPlanetRecordCount();
    for (int32_t r = 0; r < records / 2; ++r) GetPlanetRecord(r)->starIndex = home;
    for (int32_t r = 0; r < records; ++r) GetPlanetRecord(r)->sentryKind = 0;
    ClearRelics();
    PlaceRelics();
    const std::set<int32_t> homes = HomeStars();
    int32_t open = 0;
    for (int32_t r = 0; r < records; ++r) {
        const PlanetRecord* const record = GetPlanetRecord(r);
        const bool atHome = homes.count(record->starIndex) > 0;
        open += !atHome;
        EXPECT_EQ(record->sentryKind != 0, !atHome) << r;
    }
    EXPECT_LT(open, 3 * records / 4);
}

}  // namespace
