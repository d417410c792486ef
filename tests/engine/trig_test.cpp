/*
 * Pins the integer trigonometry tables and the lookups built on them. Sines and cosines are scaled
 * by 128, and fine angles count eighths of a degree, so 720 is a right angle and 2880 a full turn.
 * The fixture builds the tables before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trig.h"

class TrigTest : public ::testing::Test {
protected:
    void SetUp() override { BuildTrigTables(); }
};

TEST_F(TrigTest, TablesHoldTheirKnownValues) {
    EXPECT_EQ(SinTable[90], 128);
    EXPECT_EQ(SinTable[30], 64);
    EXPECT_EQ(CosTable[60], 64);
    EXPECT_EQ(SinTable[270], -128);
    EXPECT_EQ(CosTable[90], 0);
    EXPECT_EQ(CosTable[0], 128);
    EXPECT_EQ(CosTable[180], -128);
    EXPECT_EQ(FineSineTable[720], 128);
    EXPECT_EQ(FineSineTable[0], 0);
    // The index is the slope times 720 and the result is in eighths of a degree: slope 1 gives
    // 360, which is 45 degrees.
    EXPECT_EQ(AtanTable[720], 360);
    EXPECT_EQ(AtanTable[0], 0);
    EXPECT_EQ(SqrtTable[0], 0);
    EXPECT_EQ(SqrtTable[1], 2048);
    EXPECT_EQ(SqrtTable[4], 4096);
    // Entries are the root times 2048 with the fraction dropped: 11.3137 x 2048 = 23170.47.
    EXPECT_EQ(SqrtTable[128], 23170);
    for (int d = 0; d < 360; ++d) ASSERT_LE(std::abs(SinTable[d] - std::lround(std::sin(d * M_PI / 180) * 128)), 1);

    // Building the tables a second time must leave the same values.
    int16_t before[360];
    std::copy(std::begin(SinTable), std::end(SinTable), before);
    BuildTrigTables();
    EXPECT_TRUE(std::equal(std::begin(SinTable), std::end(SinTable), before));
}

TEST_F(TrigTest, WrapsAndLookups) {
    EXPECT_EQ(WrapDegrees(-90), 270);
    EXPECT_EQ(WrapDegrees(400), 40);
    EXPECT_EQ(WrapDegrees(359), 359);
    EXPECT_EQ(WrapDegrees(-360), 0);
    EXPECT_EQ(WrapDegrees(1000), 280);  // beyond one turn: still a table index
    EXPECT_EQ(WrapDegrees(-1000), 80);
    EXPECT_EQ(SinDeg(-90), -128);
    EXPECT_EQ(CosDeg(420), 64);
    EXPECT_EQ(SinEighth(720), 128);
    EXPECT_EQ(SinEighth(1440), 0);
    EXPECT_EQ(SinEighth(2160), -128);
    EXPECT_EQ(SinEighth(-1), 0);
    EXPECT_EQ(SinEighth(2881), 0);
    EXPECT_EQ(CosEighth(0), 128);
    EXPECT_EQ(CosEighth(1440), -128);
    EXPECT_EQ(CosEighth(2160), 0);
}

TEST_F(TrigTest, Atan2CoversEveryQuadrant) {
    struct Case {
        int dy, dx, eighths;
    };
    const Case cases[] = {{0, 1, 0},   {1, 0, 720},   {0, -1, 1440},  {-1, 0, 2160}, {0, 0, 0},
                          {5, 5, 360}, {5, -5, 1080}, {-5, -5, 1800}, {-5, 5, 2520}};
    for (const Case& c : cases) EXPECT_EQ(Atan2Eighth(c.dy, c.dx), c.eighths) << c.dy << "," << c.dx;
    // Takes two points, x before y, whereas Atan2Eighth takes dy first.
    EXPECT_EQ(Atan2Deg(0, 0, 10, 10), 45);
    EXPECT_EQ(Atan2Deg(0, 0, -10, 10), 135);
    EXPECT_EQ(Atan2Deg(0, 0, 0, -5), 270);
    // Here dy is -10 and dx 1000: 10 x 720 / 1000 is 7 table steps, about half a degree short of a
    // full turn, hence 359.
    EXPECT_EQ(Atan2Deg(100, 100, 1100, 90), 359);
    EXPECT_EQ(Atan2Deg(100, 100, 1100, 99), 0);  // below the table's first step
    EXPECT_EQ(Atan2Deg(0, 0, 737280, 1), 0);
}

TEST_F(TrigTest, DirectionAndDistance) {
    struct Case {
        int x0, y0, x1, y1, degrees, distance;
    };
    // Distances are approximate: 300, 400 gives 501 where the exact length is 500.
    const Case cases[] = {
        {0, 0, 30, 40, 53, 50}, {0, 0, 300, 400, 53, 501}, {0, 0, -100, 0, 180, 100},   {5, 5, 5, 5, 0, 0},
        {0, 0, 0, -7, 270, 7},  {10, 10, 10, 30, 90, 20},  {0, 0, 400, -300, 323, 501},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the zero distance between equal points is seen to be written.
        int32_t distance = -1;
        EXPECT_EQ(GetDirectionDistance(c.x0, c.y0, c.x1, c.y1, &distance), c.degrees);
        EXPECT_EQ(distance, c.distance) << c.x1 << "," << c.y1;
    }
}
