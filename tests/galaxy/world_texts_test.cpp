// What a world shows in the status area: its lines for owner, ally and stranger, and its ratings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "command/commander.h"
#include "galaxy/world.h"
#include "galaxy/world_texts.h"
#include "players/players.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "technology/component_set.h"

namespace {

// Checks the text a world shows, line by line, as the viewing player's relation to it changes.
// Make builds a world with set counts and one computer component, and Lines turns the result of
// GetInfoText into strings to compare. The viewer is player 1; ownership, the discovery mask, the
// alliance and ShowStatistics decide between the planet's description, six lines and the full
// seven. Some of that state is global, so SetUp and TearDown put it in a known condition around
// each test.
class WorldTexts : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(8);
        HumanPlayerId = 1;
        computer->advantage = 0;
        computer->turmoil = 0;
    }
    // ShowStatistics is global and is reset here rather than in the test, so a failed ASSERT
    // cannot leave it on for the next one.
    void TearDown() override {
        ShowStatistics = 0;
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    World* Make(int8_t owner, int32_t type, std::vector<int32_t> counts) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = 3;
        record->planetType = static_cast<int16_t>(type);
        record->hazard = 1;
        SetPlanetRecordName(record, "Terra");
        World* const w = Keep(WorldInit(owner, 0, record->index, 0, 0));
        // The world is created with no people and the counts are written afterwards, so each test
        // starts from exactly the mix it names.
        std::copy(counts.begin(), counts.end(), w->population.count);
        // Research needs a computer.
        EXPECT_GE(AddComponentByCode(w->componentSet.get(), "ElCo", 0, 0, 0), 0);
        return w;
    }
    static std::vector<std::string> Lines(World* w) {
        // GetInfoText fills the shared InfoTextLines and returns how many lines count. They are
        // copied at once because the next call writes there again.
        const int32_t n = w->GetInfoText();
        return std::vector<std::string>(InfoTextLines, InfoTextLines + n);
    }
    int32_t next_ = 0;
};

TEST_F(WorldTexts, TheOwnersFullLines) {
    // The counts add up to the 150 shown. In the third line each number follows a tab and three
    // digits, with slot 4 first: 50, then 10, 20, 30 and 40. The ratings use the same digits as
    // slots 0 to 3.
    World* const w = Make(1, 1, {10, 20, 30, 40, 50});
    // With only its computer the world counts as nearly wholly damaged.
    EXPECT_EQ(Lines(w), (std::vector<std::string>{
                            "Integrity: 6%",
                            "Population: 150/180 (4/year)",
                            "\t00950`  \t00010`  \t02220`  \t00830`  \t01240`",
                            "Ratings: \t00021% \t02224% \t00830% \t01268%",
                            "Nets -$100/year",
                            "Large Type-1 Major Gravity",
                            "Sensor Level 2",
                        }));
    w->lifeState = LifeDisrupted;
    EXPECT_EQ(Lines(w)[0], "In Limbo    Integrity: 6%");
}

TEST_F(WorldTexts, PopulationLineByTypeAndAtTheLimit) {
    const struct Case {
        int32_t type;
        std::vector<int32_t> counts;
        const char* line;
    } cases[] = {
        {3, {0, 0, 0, 0, 100}, "Population: 100/170 (4/3 years)"},
        {1, {0, 0, 0, 0, 180}, "Population: 180/180"},
        {2, {0, 0, 0, 5, 170}, "Population: 175/175"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(Make(1, c.type, c.counts))[1], c.line);
}

TEST_F(WorldTexts, StrangersSeeThePlanetOrNoNets) {
    World* const w = Make(2, 1, {100, 0, 0, 0, 0});
    // Not discovered: the planet's own description.
    const std::vector<std::string> planet = Lines(w);
    ASSERT_FALSE(planet.empty());
    EXPECT_EQ(planet[0], "Large Type-1 Major Gravity");
    // Bit 1 stands for player 1, the viewer.
    w->discoveredMask |= 1 << 1;
    const std::vector<std::string> lines = Lines(w);
    ASSERT_EQ(lines.size(), 6u);
    // 100 Scientists make 800 research: 50%.
    EXPECT_EQ(lines[3], "Ratings: \t00050% \t02225% \t0086% \t01253%");
    // The position 0 makes rfind test only the start of each line.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("Nets", 0), std::string::npos) << line;
    // An ally, or statistics on, sees it in full.
    human->relations->allyId = 2;
    EXPECT_EQ(Lines(w).size(), 7u);
    // The alliance ends and the viewer's discovery bit is dropped, so the full lines that follow
    // come from ShowStatistics alone.
    human->relations->allyId = 0;
    ShowStatistics = 1;
    w->discoveredMask = 1 << 2;
    ASSERT_EQ(Lines(w).size(), 7u);
    EXPECT_EQ(Lines(w)[4], "Nets -$100/year");
    // Without a governor: nothing.
    auto governor = std::move(w->commander);
    EXPECT_EQ(w->GetInfoText(), 0);
    w->commander = std::move(governor);
}

TEST_F(WorldTexts, RatingsTextOrTheQueueTitle) {
    World* const w = Make(2, 1, {100, 0, 0, 0, 0});
    // Here the numbers are padded to three characters, unlike in the info lines. With 0 in place
    // of 3 the same function returns the queue title.
    EXPECT_STREQ(WorldRatingsText(w, 3), "\t000 50% \t022 25% \t008  6% \t012 53%");
    EXPECT_STREQ(WorldRatingsText(w, 0), "Production Queue empty");
    EXPECT_STREQ(w->GetMissionText(), "Production Queue empty");
    // A rating can pass 100%: a human at the easiest skill gets a fifth more research.
    World* const gifted = Make(1, 1, {180, 0, 0, 0, 0});
    // 100 Scientists rate 50%, so 180 rate 90%, and a fifth more makes 108%. The tab, three
    // digits, the number and the percent sign are the 8 characters compared.
    EXPECT_EQ(std::string(WorldRatingsText(gifted, 3)).substr(0, 8), "\t000108%");
}

}  // namespace
