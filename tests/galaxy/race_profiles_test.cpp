/*
 * Checks the saved form of race profiles and the pool of pointer lists, mostly by writing to a
 * byte vector and reading it back. The profile cases work on one global table, so the fixture
 * empties it after each of them. The loaders are also fed damaged or short bytes and have to
 * report failure through their return value. Lists taken from the pool are given back by the test
 * that took them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/field_io.h"
#include "galaxy/race_profiles.h"

namespace {

class RaceProfiles : public ::testing::Test {
protected:
    void TearDown() override { ClearRaceProfiles(); }
};

std::vector<uint8_t> Block6() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    RaceProfilesSave(io);
    return bytes;
}

TEST_F(RaceProfiles, BlockSixRoundTripsAndRefusesWhatTheGameLacks) {
    // Portraits run 0, 1, 2, 0. The last argument runs 8, 7, 6, 5, which is why RaceProfileByte3
    // of profile 1 is 7 below.
    for (int32_t i = 0; i < 4; ++i) RaceProfileCreate(i, i % 3, 2, 0, 8 - i);
    std::vector<uint8_t> bytes = Block6();
    // Four bytes of count and eight for each of the four profiles: 4 + 4 * 8 = 36. The offsets
    // further down build on this layout.
    ASSERT_EQ(bytes.size(), 36u);
    ClearRaceProfiles();
    {
        FieldReader io(bytes);
        ASSERT_TRUE(RaceProfilesLoad(io));
    }
    ASSERT_EQ(RaceProfileCount(), 4);
    EXPECT_EQ(RaceProfilePortrait(GetRaceProfile(2)), 2);
    EXPECT_EQ(RaceProfileShipIcons(3), 2);
    EXPECT_EQ(RaceProfileByte3(1), 7);
    EXPECT_EQ(GetRaceProfile(4), nullptr);

    const struct {
        size_t offset;
        uint8_t value;
    } hostile[] = {
        {0, 11},         // more profiles than player slots
        {4 + 8 + 1, 0},  // profile 1 claiming index 0
        {4 + 2, 3},      // portrait past the three faces
        {4 + 3, 9},      // name list past the nine
        {4 + 7, 3},      // icon set past the three
    };
    for (const auto& h : hostile) {
        // A fresh copy for each row, so a refusal comes from that one changed byte.
        std::vector<uint8_t> bad = bytes;
        bad[h.offset] = h.value;
        FieldReader io(bad);
        EXPECT_FALSE(RaceProfilesLoad(io)) << h.offset;
    }
    // The count still says four, but 20 bytes hold only two profiles: 4 + 2 * 8.
    bytes.resize(20);
    FieldReader shortRead(bytes);
    EXPECT_FALSE(RaceProfilesLoad(shortRead));
}

TEST_F(RaceProfiles, DestroyingAProfileMovesTheLaterOnesDown) {
    RaceProfileCreate(0, 0, 0, 0, 0);
    RaceProfile* const middle = RaceProfileCreate(1, 1, 0, 0, 0);
    RaceProfileCreate(2, 2, 0, 0, 0);
    RaceProfileDestroy(middle);
    ASSERT_EQ(RaceProfileCount(), 2);
    EXPECT_EQ(RaceProfilePortrait(GetRaceProfile(1)), 2);
}

TEST(PooledLists, ListsComeBackEmptyAndOnce) {
    PtrList* const list = ListPoolTake();
    for (int32_t v = 0; v < 5; ++v) PtrListAppend(list, static_cast<uintptr_t>(v));
    ListPoolGive(list);
    // Giving the same list twice must not enter it twice, or the two takes below would hand one
    // list to two users.
    ListPoolGive(list);
    PtrList* const again = ListPoolTake();
    EXPECT_EQ(again, list);
    EXPECT_EQ(PtrListCount(again), 0);
    PtrList* const other = ListPoolTake();
    EXPECT_NE(other, list);
    ListPoolGive(again);
    ListPoolGive(other);
}

TEST(PooledLists, ListOfListsRoundTripsAndRefusesHugeCounts) {
    PtrList outer{};
    for (int32_t n = 0; n < 3; ++n) {
        PtrList* const inner = ListPoolTake();
        for (int32_t v = 0; v < n; ++v) PtrListAppend(inner, static_cast<uintptr_t>(PackShorts(-1 - v, 3 + v)));
        PtrListAppendPtr(&outer, inner);
    }
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    SaveListOfLists(out, &outer);
    // The outer count, three inner counts, and 0 + 1 + 2 = 3 entries of four bytes: 28 in all.
    EXPECT_EQ(bytes.size(), 4u + 3 * 4 + 3 * 4);
    PtrList back{};
    FieldReader in(bytes);
    ASSERT_TRUE(LoadListOfLists(in, &back));
    ASSERT_EQ(PtrListCount(&back), 3);
    int32_t low = 0, high = 0;
    // Entry 1 of the list with n = 2 was packed with v = 1, so it holds -1 - 1 = -2 and 3 + 1 = 4.
    UnpackShorts(static_cast<int32_t>(PtrListGetAt(PtrListGetPtr<PtrList>(&back, 2), 1)), &low, &high);
    EXPECT_EQ(low, -2);
    EXPECT_EQ(high, 4);
    // The sign of a negative low half must not spill into the high half.
    UnpackShorts(PackShorts(-1, 3), &low, &high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, 3);

    // Read low byte first, the count is 0x7FFFFFFF with only four bytes behind it.
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    FieldReader bad(huge);
    EXPECT_FALSE(LoadListOfLists(bad, &back));
    for (PtrList* l : {&outer, &back}) {
        // The inner lists go back to the pool first, while the outer list can still name them.
        for (int32_t i = 0; i < PtrListCount(l); ++i) ListPoolGive(PtrListGetPtr<PtrList>(l, i));
        PtrListFree(l);
    }
}

}  // namespace
