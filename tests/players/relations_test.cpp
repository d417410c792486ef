// The relations record: its fresh state, status and hostility, trust arithmetic and cool-downs.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "players/players.h"
#include "players/relations.h"

namespace {

// Checks one player's relations record by itself, with no running game: a player count, four bare
// players and a fixed random seed are all it starts from. Every test gets a new record for player
// 1, writes some fields directly and reads the result back through the functions that work on the
// record.
class RelationsRecord : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerCount = 4;
        // Seeded before RelationsInit, which draws from the generator, so that a test can replay
        // the same draws.
        SetRandomSeed(77);
        r = RelationsInit(1);
    }
    Player dealer{0}, one{1}, two{2}, three{3};
    Relations r;
};

TEST_F(RelationsRecord, AFreshRecordKnowsNobody) {
    SetRandomSeed(77);
    const int32_t philosophy = Random(2);
    const int32_t restraint = 20 + Random(61);
    // The draws must keep the order RelationsInit uses. Each byte gets its own statement because
    // C++ leaves the order of calls inside one expression open.
    const int32_t high = Random(256);
    const int32_t low = Random(256);
    EXPECT_EQ(r.philosophy, philosophy);
    EXPECT_EQ(r.spyRestraint, restraint);
    EXPECT_EQ(r.personality, high * 256 + low);
    EXPECT_EQ(PersonalityTrait(&r, 0x1000), (high * 256 + low) & 0x1000);
    EXPECT_EQ(PersonalityTrait(nullptr, -1), 0);
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(GetRelation(&r, p, 1), RelationUnknown);
        EXPECT_EQ(TrustPercent(&r, p), 0);
        EXPECT_EQ(CashGiftAmount(&r, p), 500);
    }
    EXPECT_STREQ(RelationName(&r, 2, 0), "Unknown");
    EXPECT_EQ(GetRelation(&r, 40, 0), RelationUnknown);
}

TEST_F(RelationsRecord, TrustChangesAreScaledAndClamped) {
    // The expected steps come to delta * share / 2, where the share is the missing percentage for
    // a rise and the present one for a fall, held to 5..95. At 1200 raw points to a percent, 60000
    // is 50%, so the step is 1080 * 50 / 2 = 27000; a fall at 10% takes 1080 * 10 / 2 = 5400.
    struct Case {
        int32_t status, raw, delta, expected;
    } const cases[] = {
        {RelationRival, 60000, 1080, 60000 + 27000},        // 50%: half the step
        {RelationAlly, 97 * 1200, 1080, 97 * 1200 + 2700},  // above 95% counts as 95%
        {RelationRival, 2 * 1200, -1080, 0},                // below 5% counts as 5%: 2700 taken, not below 0
        {RelationRival, 10 * 1200, -1080, 12000 - 5400},
        {RelationRival, 118000, 1080, TrustCeiling},
        {RelationAlly, 119000, 1080, TrustFull},
    };
    for (const Case& c : cases) {
        SetRelation(&r, 2, c.status);
        r.trust[2] = c.raw;
        TrustChange(&r, 2, c.delta);
        EXPECT_EQ(r.trust[2], c.expected) << c.raw << " " << c.delta;
    }
    // Only an ally reaches full trust and shows 100 percent.
    SetRelation(&r, 2, RelationRival);
    r.trust[2] = TrustFull;
    EXPECT_EQ(TrustPercent(&r, 2), 99);
    SetRelation(&r, 2, RelationAlly);
    EXPECT_EQ(TrustPercent(&r, 2), 100);
    TrustChange(&r, 0, 1080);  // the Dealer has no trust
    EXPECT_EQ(TrustPercent(&r, 0), 0);
}

TEST_F(RelationsRecord, HostilityIsAFlagBesideTheStatus) {
    SetRelation(&r, 3, RelationNeutral);
    r.damageDealt[3] = 50;
    EXPECT_EQ(SetHostility(&r, 3, 1), 128);
    EXPECT_EQ(r.damageDealt[3], 0);
    EXPECT_EQ(GetRelation(&r, 3, 0), RelationNeutral);
    EXPECT_EQ(GetRelation(&r, 3, 1), RelationAtWar);
    EXPECT_EQ(HasHostilityToward(&r, 3), 1);
    EXPECT_EQ(GetHostileCount(&r), 1);
    // Any status change clears the flag but not the hostile set.
    SetRelation(&r, 3, RelationNeutral);
    // Passing -99 neither sets nor clears hostility, it reads the flag: the hostile count is still
    // 1 afterwards.
    EXPECT_EQ(SetHostility(&r, 3, -99), 0);
    EXPECT_EQ(GetHostileCount(&r), 1);
    SetHostility(&r, 3, 0);
    EXPECT_EQ(GetHostileCount(&r), 0);
    SetRelation(&r, 2, RelationAlly);
    SetRelation(&r, 2, RelationRival);
    EXPECT_EQ(r.formerAllyId, 2);
}

TEST_F(RelationsRecord, TheSecondAnnoyanceArmsTheCallBlock) {
    // One call on slot 10 leaves slot 9 empty; the second arms slot 9 and leaves slot 10 at 0.
    RelationsSetCooldown(&r, 2, 10);
    EXPECT_EQ(GetCooldown(&r, 2, 9), 0);
    RelationsSetCooldown(&r, 2, 10);
    EXPECT_EQ(GetCooldown(&r, 2, 10), 0);
    EXPECT_GE(GetCooldown(&r, 2, 9), 60);
    EXPECT_LE(GetCooldown(&r, 2, 9), 120);
    RelationsSetCooldown(&r, 2, 1);
    EXPECT_GE(GetCooldown(&r, 2, 1), 36);
    EXPECT_LE(GetCooldown(&r, 2, 1), 60);
    RelationsSetCooldown(&r, 2, 11);  // no such slot
    EXPECT_EQ(GetCooldown(&r, 2, 11), 0);
}

}  // namespace
