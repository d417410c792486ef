// Choosing home stars and planets on a small grid galaxy: the first qualifying star while no one
// has a home, the farthest of twelve afterwards, and searches that end when nothing qualifies.
#include <gtest/gtest.h>

#include "../support/galaxy_fixture.h"
#include "engine/random.h"
#include "galaxy/stars.h"
#include "shell/home_planets.h"

namespace {

using testgalaxy::TestPlayer;
using testgalaxy::TestUnit;

class HomePlanets : public ::testing::Test {
protected:
    void TearDown() override { testgalaxy::Teardown(); }
    static TestUnit* Body(int32_t star, const char* kind) {
        auto* const unit = new TestUnit('p', 0, star, 0, 0, kind);
        unit->stationary = 1;
        StarSystemAddObject(GetStarSystem(star), unit);
        return unit;
    }
};

TEST_F(HomePlanets, TheFirstHomeIsTheFirstQualifyingDrawAndLaterOnesKeepTheirDistance) {
    testgalaxy::BuildGalaxy(16);
    for (int32_t s = 0; s < 16; ++s) Body(s, "Planet");
    SetRandomSeed(99);
    const int32_t first = Random(16);
    SetRandomSeed(99);
    EXPECT_EQ(ChooseHomeStar(-1), first);
    // With a home in star 0, the chosen star is the farthest of the twelve drawn.
    TestPlayer one(1, true);
    TestUnit* const home = Body(0, "World");
    PtrListAppendPtr(&one.worlds, home);
    SetRandomSeed(5);
    int32_t farthest = 0;
    for (int32_t t = 0; t < 12; ++t) farthest = std::max(farthest, StarDistance(0, Random(16)));
    SetRandomSeed(5);
    EXPECT_EQ(StarDistance(0, ChooseHomeStar(-1)), farthest);
    // A given star is taken as it is.
    EXPECT_EQ(ChooseHomeStar(3), 3);
    PtrListClear(&one.worlds);
}

TEST_F(HomePlanets, SearchesEndWhenNoSystemQualifies) {
    testgalaxy::BuildGalaxy(3);
    // Spread the stars so that none has a neighbour within 4 parsecs.
    for (int32_t s = 0; s < 3; ++s) GetStarRecord(s)->x = s * 10 * 16384 + 8000;
    EXPECT_EQ(ChooseHomeStar(-1), -1);
    EXPECT_EQ(ChooseHomePlanet(1, -1), nullptr);  // no planets at all
    Body(0, "World");
    Body(0, "Planet");
    TestUnit* const free = Body(2, "Planet");
    EXPECT_EQ(ChooseHomePlanet(1, -1), free);
    // Every system taken: a live planet still comes back.
    Body(2, "World");
    SpaceObject* const any = ChooseHomePlanet(1, -1);
    ASSERT_NE(any, nullptr);
    EXPECT_TRUE(IsKind(any, "Planet"));
}

}  // namespace
