/*
 * Exercises planets together with the records they stand on: placement, names, information lines,
 * hit testing, scans, relics and the saved block. A Planet finds its record by index and the
 * record points back at it, so records are created before planets. What a player is told depends
 * on the record's scan bits and, for the chance of a find, on the focus ship's crew. Relics and
 * the ages choice are held outside the fixture's galaxy, so the tests have to put them back
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "engine/field_io.h"
#include "galaxy/planets.h"
#include "galaxy/system_value.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "support/galaxy_fixture.h"
#include "technology/artifacts.h"

namespace {

// Records 0 and 1 lie in system 0 and record 2 in system 1. On the way out the galaxy goes before
// the records, so that no planet is left standing on a destroyed record.
class Planets : public ::testing::Test {
protected:
    void SetUp() override {
        testgalaxy::BuildGalaxy(2);
        CreatePlanetRecords(3);
        for (int32_t i = 0; i < 3; ++i) GetPlanetRecord(i)->starIndex = i == 2 ? 1 : 0;
    }
    void TearDown() override {
        testgalaxy::Teardown();
        DestroyPlanetRecords();
        ClearRelics();
    }
};

TEST_F(Planets, APlacedPlanetStandsOnItsRecordInItsSystem) {
    auto* planet = new Planet(2, 'p', 1, 0, 0);
    PlanetRecord* const r = GetPlanetRecord(2);
    EXPECT_EQ(r->object, planet);
    // PtrListIndexOf gives 0 for a pointer that is not in the list, so a position above 0 means it
    // was found.
    EXPECT_GT(PtrListIndexOf(&GetStarSystem(1)->stationary, reinterpret_cast<uintptr_t>(planet)), 0);
    planet->SetPosition(1000, 2000);
    EXPECT_EQ(r->x, 1000);
    SetPlanetRecordName(r, "Averylongstarname IV");
    // The planet's name is cut to 15 characters.
    EXPECT_STREQ(planet->GetName(), "Averylongstarna");
    // An index outside the table stands on record 0.
    auto* stray = new Planet(99, 'p', 1, 0, 0);
    EXPECT_EQ(stray->planetIndex, 0);
}

TEST_F(Planets, ARestoredDeadPlanetIsAnUnlinkedPlaceholder) {
    auto* live = new Planet(1, 'p', 1, 0, 0);
    // The last argument, 1, marks the planet as dead. It must neither replace the live planet on
    // record 1 nor join the system's list, which also lets it live on the stack here.
    Planet placeholder(1, 'p', 1, 0, 1);
    EXPECT_EQ(GetPlanetRecord(1)->object, live);
    EXPECT_EQ(placeholder.lifeState, LifeBeingDestroyed);
    EXPECT_EQ(PtrListIndexOf(&GetStarSystem(0)->stationary, reinterpret_cast<uintptr_t>(&placeholder)), 0);
    uint8_t header[4];
    placeholder.FillSaveHeader(header);
    EXPECT_EQ(header[0], 'p');
    EXPECT_EQ(header[1], 3);  // not live, placed
    EXPECT_EQ(header[2], 1);
}

TEST_F(Planets, InfoLineAndHitSizeFollowTheType) {
    const struct {
        int16_t type, size, hazard;
        const char* line;
        int32_t extent;
    } cases[] = {
        {0, 2, 2, "Medium Dead Type-0 Major Radiation", 256},
        {5, 5, 0, "Huge Type-5 Major Atmosphere", 240},
        {6, 0, 1, "Very Small Type-6 Major Gravity", 240},
        {4, 3, 1, "Large Type-4 Major Gravity", 256},
    };
    auto* planet = new Planet(0, 'p', 1, 0, 0);
    PlanetRecord* const r = GetPlanetRecord(0);
    r->x = 5000;
    r->y = 5000;
    // Marks the planet as scanned by the human player, so the text stays at two lines.
    PlanetKnownTo(r, HumanPlayerId, 1, 0);
    for (const auto& c : cases) {
        r->planetType = c.type;
        r->sizeIndex = c.size;
        r->hazard = c.hazard;
        r->yearlyValue = 3;
        EXPECT_EQ(planet->GetInfoText(), 2);
        EXPECT_STREQ(InfoTextLines[0], c.line);
        EXPECT_STREQ(InfoTextLines[1], ("Capable of $" + std::to_string(3 * PlanetValueScale) + "/year").c_str());
        EXPECT_EQ(PlanetSpriteSize(c.type), c.extent);
    }
    // x counts double: 120 across is inside 256, 130 is not; 250 down is inside.
    r->planetType = 1;
    // The position was written to the record alone, so the hit test has to measure from there.
    EXPECT_TRUE(planet->IsAt(5000 + 120, 5000));
    EXPECT_FALSE(planet->IsAt(5000 + 130, 5000));
    EXPECT_TRUE(planet->IsAt(5000, 5000 + 250));
}

// Until the human player has scanned it, a third line says so, and with a starship as the focus
// unit a fourth gives its chance of finding something: the crew's research against its capacity.
// The focus ship is the human player's.
class ScannedPlanets : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(2);
        CreatePlanetRecords(3);
    }
    void TearDown() override {
        Civilizations::TearDown();
        // As in Planets, the records go last, after the galaxy whose planets stand on them.
        testgalaxy::Teardown();
        DestroyPlanetRecords();
    }
};

TEST_F(ScannedPlanets, AnUnscannedPlanetTellsTheFocusShipsChance) {
    auto* planet = new Planet(0, 'p', 1, 0, 0);
    // Three lines while there is no focus ship: the chance needs a crew to work from.
    EXPECT_EQ(planet->GetInfoText(), 3);
    EXPECT_STREQ(InfoTextLines[2], "Not yet scanned");
    Starship* const ship = Keep(StarshipInit("Scout", 1, 0, 100, 100, 0, 0, 0));
    SetFocusUnit(ship);
    ASSERT_EQ(GetFocusUnit(), ship);
    // A scientist adds 8 to the research and an unskilled member 1, so 1 and 4 give 12. The
    // percentages fit a fortieth of the scaled figure: 400 gives 10, 60 gives 1.5 and so 2, 800
    // gives 20.
    const struct {
        int32_t scientists, unskilled;
        const char* line;
    } crews[] = {
        {10, 0, "10% chance of finding something"},  // 80 x 100 / 20 = 400: 10
        {1, 4, "2% chance of finding something"},    // 12 x 100 / 20 = 60: 1, rounded up
        {20, 0, "20% chance of finding something"},  // at most 20
        {0, 0, "0% chance of finding something"},
    };
    for (const auto& c : crews) {
        // The crew changes while the ship stays in focus, so the line has to be worked out anew at
        // each call.
        ship->crew[0] = c.scientists;
        ship->crew[4] = c.unskilled;
        EXPECT_EQ(planet->GetInfoText(), 4);
        EXPECT_STREQ(InfoTextLines[3], c.line);
    }
    PlanetKnownTo(GetPlanetRecord(0), HumanPlayerId, 1, 0);
    // Once scanned, both extra lines go, even with the ship still in focus.
    EXPECT_EQ(planet->GetInfoText(), 2);
    // Drops the ship from the focus before the fixture is torn down.
    ClearFocusUnits();
}

TEST_F(Planets, ScansArePerPlayerAndThePiratesKnowEveryPlanet) {
    PlanetRecord* const r = GetPlanetRecord(0);
    // Player 0 knows the planet without a scan bit, even when the call asks to clear it.
    EXPECT_TRUE(PlanetKnownTo(r, 0, 0, 0));
    EXPECT_EQ(r->scannedBy, 0u);
    // A third argument of -99 only asks, 1 records a scan and 0 clears it; the result is the state
    // afterwards. Player 3 owns bit 3, hence the value 8. Player -1 has no bit and gets false.
    EXPECT_FALSE(PlanetKnownTo(r, 3, -99, 1));
    EXPECT_TRUE(PlanetKnownTo(r, 3, 1, 0));
    EXPECT_EQ(r->scannedBy, 8u);
    EXPECT_TRUE(PlanetKnownTo(r, 3, -99, 1));
    EXPECT_FALSE(PlanetKnownTo(r, 3, 0, 0));
    EXPECT_FALSE(PlanetKnownTo(r, -1, 1, 0));
}

TEST_F(Planets, RelicsKeepOnlyTheGamesAges) {
    UpdateNewGameLabels();
    SetChoiceIndex(GetAgesChoice(), 6);  // anti-matter age only
    ASSERT_EQ(LastAge(), 2);
    // The last age is 2, so the relic offered for age 3 is dropped.
    for (int32_t age = 0; age < 4; ++age) AddRelic(10 + age, age);
    EXPECT_EQ(RelicCount(0), 1);
    EXPECT_EQ(RelicCount(3), 0);
    AddRelic(200, 2);  // read back sign-extended
    // A second argument of 0 looks without taking, so 12 comes back twice. Relics leave in the
    // order they were added: 200 follows as 200 - 256 = -56, and then -1 says the age is empty.
    EXPECT_EQ(TakeRelic(2, 0), 12);
    EXPECT_EQ(TakeRelic(2, 1), 12);
    EXPECT_EQ(TakeRelic(2, 1), -56);
    EXPECT_EQ(TakeRelic(2, 1), -1);
    EXPECT_EQ(TakeRelic(3, 1), -1);
    EXPECT_EQ(TakeRelic(-1, 1), -1);
    // The choice outlives the fixture, so it is set back for later tests.
    SetChoiceIndex(GetAgesChoice(), 0);
}

TEST_F(Planets, BlockOneRoundTripsTheRecordsAndRefusesWhatTheGameLacks) {
    PlanetRecord* const r = GetPlanetRecord(1);
    r->planetType = 6;
    r->sizeIndex = 5;
    r->yearlyValue = 24;
    r->scannedBy = 6;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    SavePlanetRecords(out);
    // Three records of 22 bytes, then a four-byte relic count for each of four ages: 82 bytes with
    // no relics.
    ASSERT_EQ(bytes.size(), 3 * 22u + 4 * 4u);
    // Changed after saving, so a load that wrote nothing would be noticed.
    r->planetType = 2;
    {
        FieldReader in(bytes);
        ASSERT_TRUE(LoadPlanetRecords(in));
    }
    EXPECT_EQ(r->planetType, 6);
    EXPECT_EQ(r->yearlyValue, 24);
    EXPECT_EQ(r->scannedBy, 6u);

    const size_t relics0 = 3 * 22;
    const struct {
        const char* what;
        size_t at;
        uint8_t value;
    } hostile[] = {
        {"planet type 7", 22 + 16, 7},
        {"size 6", 22 + 20, 6},
        {"guard of a tier that does not exist", 22 + 9, 3},
        {"guard past its tier list", 22 + 8, 200},
        {"nine relics in one age", relics0, 9},
    };
    for (const auto& h : hostile) {
        std::vector<uint8_t> bad = bytes;
        bad[h.at] = h.value;
        FieldReader in(bad);
        EXPECT_FALSE(LoadPlanetRecords(in)) << h.what;
    }
    // A relic must name an artifact the game has.
    std::vector<uint8_t> relic = bytes;
    relic[relics0] = 1;
    // The inserted byte follows the four-byte count. Artifact numbers start at 0, so the artifact
    // count itself is the first number that names none.
    relic.insert(relic.begin() + static_cast<ptrdiff_t>(relics0 + 4), static_cast<uint8_t>(GetArtifactCount()));
    FieldReader in(relic);
    EXPECT_FALSE(LoadPlanetRecords(in));
    // Thirty bytes end the data 8 bytes into record 1.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
    FieldReader shortRead(cut);
    EXPECT_FALSE(LoadPlanetRecords(shortRead));
}

}  // namespace
