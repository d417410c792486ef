/*
 * Checks the head counts of five kinds of personnel held under one capacity: adding, removing,
 * transferring, the outputs worked out from them and the checks on a loaded record. Make builds a
 * record from a list of counts. The add and remove calls return the number of people they could
 * not handle, so 0 means complete success.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/personnel.h"

namespace {

// Counts fill the kinds from 0 upwards, at most five of them; kinds not given stay at nobody. They
// are written directly, after PersonnelInit, without a check against the capacity.
Personnel Make(std::initializer_list<int32_t> counts, int32_t capacity) {
    Personnel p;
    PersonnelInit(&p, capacity);
    int32_t k = 0;
    for (int32_t n : counts) p.count[k++] = n;
    return p;
}

TEST(Personnel, AddingAndRemovingStopAtCapacityAndAtNobody) {
    Personnel p = Make({0, 0, 0, 0, 190}, 200);
    // 190 of 200 places are taken, so 10 of the 25 fit and 15 are returned.
    EXPECT_EQ(PersonnelAdd(&p, 1, 25), 15);
    EXPECT_EQ(PersonnelCount(&p, 1), 10);
    // For PersonnelCount, kind 5 means the total of the five kinds, while adding and removing
    // treat it as kind 4. Removing 195 from the 190 Unskilled therefore leaves 5 over and does not
    // touch the 10 of kind 1.
    EXPECT_EQ(PersonnelCount(&p, 5), 200);
    EXPECT_EQ(PersonnelAdd(&p, 1, 0), 0);
    EXPECT_EQ(PersonnelRemove(&p, 5, 195), 5);  // kind 5 stands for Unskilled
    EXPECT_EQ(PersonnelCount(&p, 4), 0);
    EXPECT_EQ(PersonnelAdd(&p, 5, 3), 0);
    EXPECT_EQ(PersonnelCount(&p, 4), 3);
    EXPECT_EQ(PersonnelCount(&p, 9), 0);
}

TEST(Personnel, OutputsFollowTheRateTable) {
    const Personnel p = Make({10, 5, 0, 0, 20}, 100);
    const int32_t expected[5] = {10 * 8 + 5 * 4 + 20, 100, 10 + 5 + 20, 10 + 5 + 20, 0};
    for (int32_t output = 0; output < 5; ++output) EXPECT_EQ(PersonnelOutput(&p, output), expected[output]) << output;
    int32_t kind = -1;
    EXPECT_EQ(PersonnelDefender(&p, &kind), 1);
    EXPECT_EQ(kind, 4);
    const Personnel scientists = Make({7}, 10);
    EXPECT_EQ(PersonnelDefender(&scientists, &kind), 1);
    EXPECT_EQ(kind, 0);
    const Personnel nobody = Make({}, 10);
    // With nobody aboard the kind must be left as the caller set it, hence the -1 before and
    // after.
    kind = -1;
    EXPECT_EQ(PersonnelDefender(&nobody, &kind), 0);
    EXPECT_EQ(kind, -1);
}

TEST(Personnel, RemovalsNeverGoBelowZero) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SetRandomSeed(seed);
        Personnel p = Make({3, 0, 1, 0, 6}, 20);
        // Ten people less nine leaves one, whichever kinds the seed picks; the empty kinds 1 and 3
        // must not be drawn below zero.
        EXPECT_EQ(PersonnelRemoveRandom(&p, 9), 0);
        EXPECT_EQ(PersonnelCount(&p, 5), 1);
        for (int32_t n : p.count) EXPECT_GE(n, 0);
        EXPECT_EQ(p.count[1], 0);
        Personnel q = Make({3, 0, 1, 0, 6}, 20);
        EXPECT_EQ(PersonnelRemoveRoundRobin(&q, 12), 2);
        EXPECT_EQ(PersonnelCount(&q, 5), 0);
    }
    Personnel r = Make({4}, 20);
    EXPECT_EQ(PersonnelRemoveRandom(&r, 6), 2);
}

TEST(Personnel, TransferKeepsWhatTheOtherMustKeep) {
    Personnel crew = Make({}, 100);
    Personnel world = Make({20, 10, 0, 0, 20}, 500);
    // The last argument is how many the source must keep: 50 of 50 lets nobody go, 30 lets 20 go,
    // and those are taken from kind 0 first.
    PersonnelTransferFrom(&crew, &world, 50);
    EXPECT_EQ(PersonnelCount(&crew, 5), 0);
    PersonnelTransferFrom(&crew, &world, 30);
    EXPECT_EQ(crew.count[0], 20);
    EXPECT_EQ(PersonnelCount(&world, 5), 30);
    Personnel small = Make({}, 5);
    // Kind 0 of world is now empty, so kind 1 supplies the 5 that fit.
    PersonnelTransferFrom(&small, &world, 0);
    EXPECT_EQ(small.count[1], 5);
}

TEST(Personnel, ASavedRecordIsCheckedOnLoad) {
    const struct {
        std::vector<int32_t> counts;
        int32_t capacity;
        bool ok;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 15, true},
        {{0, 0, -1, 0, 0}, 10, false},
        {{5, 5, 5, 5, 5}, 24, false},
        {{0, 0, 0, 0, 0}, -1, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        FieldWriter out(&bytes);
        Personnel p;
        for (int32_t k = 0; k < 5; ++k) p.count[k] = c.counts[static_cast<size_t>(k)];
        p.capacity = c.capacity;
        Fields(out, p);
        // Five counts and the capacity, four bytes each. A total equal to the capacity loads, as
        // 15 of 15 does, while 25 of 24 is refused.
        ASSERT_EQ(bytes.size(), 24u);
        FieldReader in(bytes);
        Personnel back;
        Fields(in, back);
        EXPECT_EQ(!in.Failed(), c.ok) << c.capacity;
        if (c.ok) EXPECT_EQ(PersonnelOutput(&back, 2), PersonnelOutput(&p, 2));
    }
}

}  // namespace
