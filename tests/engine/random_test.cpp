/*
 * Pins the generator's exact numbers, since other results, such as the music shuffle, depend on
 * them. The state is the 16-bit RandomSeed; a draw multiplies it by 3172621, adds 1 and keeps the
 * low 16 bits. Random scales a draw to a range, and RandomPercent reduces its high byte.
 */
#include <gtest/gtest.h>

#include "engine/random.h"

TEST(Random, SequenceFromKnownSeeds) {
    SetRandomSeed(0);
    EXPECT_EQ(NextRandom(), 1u);
    EXPECT_EQ(NextRandom(), (3172621u + 1u) & 0xFFFF);
    SetRandomSeed(1963);
    const uint32_t a = NextRandom(), b = NextRandom();
    SetRandomSeed(1963);
    EXPECT_EQ(NextRandom(), a);
    EXPECT_EQ(NextRandom(), b);
}

TEST(Random, FullPeriod) {
    SetRandomSeed(5);
    // As many draws as there are 16-bit values, so a single repeat would leave a gap in the count.
    std::vector<bool> seen(65536);
    for (int i = 0; i < 65536; ++i) seen[NextRandom()] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 65536);
}

TEST(Random, ZeroAndOneDrawNothing) {
    SetRandomSeed(1234);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(RandomSeed, 1234u);
}

TEST(Random, RangesStayInBoundsAndLargeRangesDoNotWrap) {
    SetRandomSeed(77);
    for (int i = 0; i < 5000; ++i) {
        const int32_t r = Random(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
    }
    // The largest draw times a range above 65536 would wrap a 32-bit product.
    SetRandomSeed(0xFFFE);  // next value is (0xFFFE * 3172621 + 1) & 0xFFFF
    // This gives 11751. Times 1000000 it exceeds 32 bits, and the 64-bit product shifted right by
    // 16 is 179306.
    const uint32_t v = (0xFFFEu * 3172621u + 1u) & 0xFFFFu;
    EXPECT_EQ(Random(1000000), static_cast<int32_t>((static_cast<uint64_t>(v) * 1000000u) >> 16));
    EXPECT_LT(static_cast<int64_t>((static_cast<uint64_t>(v) * 1000000u) >> 16), 1000000);
}

TEST(Random, PercentUsesHighByte) {
    // Over the full period every high byte appears 256 times: 0..55 three bytes each, 56..99 two.
    SetRandomSeed(0);
    std::vector<int> counts(100);
    for (int i = 0; i < 65536; ++i) counts[RandomPercent()]++;
    EXPECT_EQ(counts[0], 3 * 256);
    EXPECT_EQ(counts[55], 3 * 256);
    EXPECT_EQ(counts[56], 2 * 256);
    EXPECT_EQ(counts[99], 2 * 256);
}
