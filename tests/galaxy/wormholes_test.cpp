#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/wormholes.h"
#include "support/galaxy_fixture.h"

namespace {

struct PairFigures {
    int32_t maxPairs = 0;
    bool farEnough = true;
};

// Places the wormholes of a star grid for many seeds and checks every galaxy's ends.
PairFigures PlaceForSeeds(int32_t stars) {
    PairFigures f;
    testgalaxy::BuildGalaxy(stars);
    // Spread over the whole grid, three cells apart, as a generated galaxy is.
    for (int32_t i = 0; i < stars; ++i) {
        GetStarRecord(i)->x = (i % 15) * 3 * 16384 + 8192;
        GetStarRecord(i)->y = (i / 15) * 3 * 16384 + 8192;
    }
    for (uint32_t seed = 1; seed < 200; ++seed) {
        ClearWormholes();
        SetRandomSeed(seed);
        PlaceWormholes();
        const int32_t ends = WormholeCount();
        EXPECT_EQ(ends % 2, 0);
        f.maxPairs = std::max(f.maxPairs, ends / 2);
        for (int32_t i = 0; i < ends; ++i) {
            const Wormhole* const a = GetWormholeEnd(i);
            EXPECT_EQ(a->index, static_cast<uint32_t>(i));
            EXPECT_EQ(WormholePartner(a)->index, static_cast<uint32_t>(i ^ 1));
            for (int32_t j = i + 1; j < ends; ++j) {
                const int32_t d = StarDistance(a->star, GetWormholeEnd(j)->star);
                if (j == (i ^ 1)) EXPECT_TRUE(d >= 6 && d <= 25) << d;
                else if (d <= 5) f.farEnough = false;
            }
        }
    }
    ClearWormholes();
    testgalaxy::Teardown();
    return f;
}

TEST(Wormholes, PairsByGalaxySizeWithEndsApart) {
    const PairFigures small = PlaceForSeeds(74);
    EXPECT_EQ(small.maxPairs, 3);
    EXPECT_TRUE(small.farEnough);
    const PairFigures large = PlaceForSeeds(75);
    EXPECT_EQ(large.maxPairs, 4);
    EXPECT_TRUE(large.farEnough);
}

TEST(Wormholes, SameSeedSameEnds) {
    testgalaxy::BuildGalaxy(80);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> first;
    for (int pass = 0; pass < 2; ++pass) {
        ClearWormholes();
        SetRandomSeed(77);
        PlaceWormholes();
        std::vector<std::tuple<int32_t, int32_t, int32_t>> ends;
        for (int32_t i = 0; i < WormholeCount(); ++i)
            ends.emplace_back(GetWormholeEnd(i)->star, GetWormholeEnd(i)->x, GetWormholeEnd(i)->y);
        if (pass == 0) first = ends;
        else EXPECT_EQ(ends, first);
    }
    ClearWormholes();
    testgalaxy::Teardown();
}

TEST(Wormholes, NoFittingStarGivesThePairUp) {
    // Three stars in one row lie at most 2 parsecs apart: no second end ever fits, and the
    // draws give the pair up instead of running for ever.
    testgalaxy::BuildGalaxy(3);
    for (uint32_t seed = 1; seed < 50; ++seed) {
        ClearWormholes();
        SetRandomSeed(seed);
        PlaceWormholes();
        EXPECT_EQ(WormholeCount(), 0);
    }
    testgalaxy::Teardown();
}

TEST(Wormholes, LearningOneDestinationTeachesBothEnds) {
    testgalaxy::BuildGalaxy(40);
    SetRandomSeed(3);
    int32_t seed = 3;
    while (WormholeCount() == 0) {
        SetRandomSeed(static_cast<uint32_t>(++seed));
        PlaceWormholes();
    }
    Wormhole* const a = GetWormholeEnd(0);
    Wormhole* const b = GetWormholeEnd(1);
    EXPECT_TRUE(WormholeKnownTo(a, 0));
    EXPECT_TRUE(WormholeDestinationKnown(b, 0));
    EXPECT_FALSE(WormholeKnownTo(a, 2));
    WormholeMarkSeen(a, 2);
    EXPECT_TRUE(WormholeKnownTo(a, 2));
    EXPECT_FALSE(WormholeDestinationKnown(a, 2));
    EXPECT_FALSE(WormholeKnownTo(b, 2));
    WormholeMarkDestinationKnown(b, 2);
    EXPECT_TRUE(WormholeDestinationKnown(a, 2));
    EXPECT_TRUE(WormholeDestinationKnown(b, 2));
    EXPECT_EQ(WormholeKnownTo(a, -1), 0);
    std::string name = a->GetName();
    EXPECT_NE(name.find(" Wormhole"), std::string::npos);
    uint8_t header[4];
    b->FillSaveHeader(header);
    EXPECT_EQ(header[0], 'h');
    EXPECT_EQ(header[1], 1);
    ClearWormholes();
    testgalaxy::Teardown();
}

// A saved end must be the regenerated one; a refused body leaves the end in its own system, so
// the reset that follows takes it out of the right list.
TEST(Wormholes, ARefusedBodyLeavesTheEndWhereItStands) {
    testgalaxy::BuildGalaxy(40);
    for (uint32_t seed = 4; WormholeCount() == 0; ++seed) {
        SetRandomSeed(seed);
        PlaceWormholes();
    }
    Wormhole* const end = GetWormholeEnd(0);
    const int32_t star = end->star;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    end->Save(out);
    ASSERT_EQ(bytes.size(), 20u);
    FieldReader same(bytes);
    EXPECT_TRUE(end->Load(same));
    bytes[8] = static_cast<uint8_t>((star + 1) % 40);
    FieldReader other(bytes);
    EXPECT_FALSE(end->Load(other));
    EXPECT_EQ(end->star, star);
    ClearWormholes();
    EXPECT_EQ(PtrListIndexOf(&GetStarSystem(star)->stationary, reinterpret_cast<uintptr_t>(end)), 0);
    testgalaxy::Teardown();
}

// What a player's units find at a wormhole, and the player's flag of knowing where one leads:
// seeing an end sets nothing, learning its destination sets the flag.
TEST(Wormholes, StatusForAUnitFollowsItsOwnersKnowledge) {
    testgalaxy::BuildGalaxy(40);
    for (uint32_t seed = 4; WormholeCount() == 0; ++seed) {
        SetRandomSeed(seed);
        PlaceWormholes();
    }
    AdoptPlayer(std::make_unique<testgalaxy::TestPlayer>(3));
    Player* const owner = GetPlayer(3);
    Wormhole* const a = GetWormholeEnd(0);
    const auto hasEnd = [](int32_t star) {
        for (int32_t i = 0; i < WormholeCount(); ++i)
            if (GetWormholeEnd(i)->star == star) return true;
        return false;
    };
    int32_t empty = 0;
    while (hasEnd(empty)) ++empty;
    testgalaxy::TestUnit* const there = testgalaxy::AddUnit('s', 3, a->star, 0, 0);
    testgalaxy::TestUnit* const elsewhere = testgalaxy::AddUnit('s', 3, empty, 0, 0);
    Wormhole* found = a;
    EXPECT_EQ(WormholeStatusForUnit(elsewhere, &found), 0);
    EXPECT_EQ(found, nullptr);
    const auto status = [&]() {
        Wormhole* w = nullptr;
        const int32_t s = WormholeStatusForUnit(there, &w);
        EXPECT_EQ(w, a);
        return s;
    };
    EXPECT_EQ(status(), 1);
    WormholeMarkSeen(a, 3);
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(owner->knowsWormholes, 0);
    WormholeMarkDestinationKnown(WormholePartner(a), 3);
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(owner->knowsWormholes, 1);
    ClearWormholes();
    testgalaxy::Teardown();
    DeleteAllPlayers();
}

}  // namespace
