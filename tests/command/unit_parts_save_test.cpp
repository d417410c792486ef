// The saved pieces of a unit's navigator, commander (base, pirate captain, world governor) and
// hail state: their widths and where their fields sit, as other games' files lay them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "command/world_governor.h"
#include "engine/field_io.h"
#include "players/hail_state.h"
#include "support/galaxy_fixture.h"

namespace {

class UnitPartsSave : public ::testing::Test {
protected:
    void SetUp() override {
        testgalaxy::BuildGalaxy(4);
        BuildObjectList(1);
    }
    void TearDown() override { testgalaxy::Teardown(); }
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

template <class Saved>
std::vector<uint8_t> Bytes(Saved&& save) {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    save(io);
    return bytes;
}

TEST_F(UnitPartsSave, NavigatorPieceIs264BytesInItsFieldOrder) {
    Navigator n;
    n.driveSlot = -1;
    n.cruiseStage = 3;
    n.orderKind = 13;
    n.requestedKind = 12;
    n.jumpState = 2;
    n.jumpDate = 0x01020304;
    n.cruisePathCost = 77;
    n.destination = {nullptr, 9, 100, -200, 3, 4};
    n.lastStepTime = 5;
    n.stranded = 1;
    n.spare[0] = 0xAB;
    n.maneuverAim = 2;
    const std::vector<uint8_t> b = Bytes([&](FieldWriter& io) { SaveNavigator(io, n); });
    ASSERT_EQ(b.size(), 264u);
    EXPECT_EQ(U16(b, 0), 0xFFFFu);   // drive slot
    EXPECT_EQ(b[3], 3);              // cruise stage
    EXPECT_EQ(b[10], 1);             // active from construction
    EXPECT_EQ(U16(b, 38), 0xFFFFu);  // beneath move count
    EXPECT_EQ(U16(b, 40), 13u);
    EXPECT_EQ(U16(b, 42), 12u);
    EXPECT_EQ(b[86], 2);  // jump state
    EXPECT_EQ(U32(b, 88), 0x01020304u);
    EXPECT_EQ(U32(b, 172), 77u);  // cruise path cost ends the 176-byte run
    EXPECT_EQ(U32(b, 180), 9u);   // current destination: serial after its reference
    EXPECT_EQ(U16(b, 192), 3u);   // its star
    EXPECT_EQ(U32(b, 248), 5u);   // last step time after the three references
    EXPECT_EQ(b[256], 1);
    EXPECT_EQ(b[257], 0xAB);
    EXPECT_EQ(b[259], 2);

    Navigator loaded;
    FieldReader io(b);
    ASSERT_TRUE(LoadNavigator(io, loaded));
    EXPECT_EQ(io.Remaining(), 0u);
    EXPECT_EQ(Bytes([&](FieldWriter& w) { SaveNavigator(w, loaded); }), b);
}

TEST_F(UnitPartsSave, CommanderPiecesLayTheirRunsOutAfterTheListsAndTargets) {
    // A Defensive commander: defence priority 2; every commander starts its tactics countdown at 5.
    Commander base(1, 0);
    const std::vector<uint8_t> b = Bytes([&](FieldWriter& io) { base.Save(io); });
    ASSERT_EQ(b.size(), 200u);  // four empty lists, the service world, two targets, 124 + 16
    EXPECT_EQ(U16(b, 150), 5u);
    EXPECT_EQ(b[160], 2);
    EXPECT_EQ(b[161], 1);
    EXPECT_EQ(b[196], 1);  // combat settings
    EXPECT_EQ(Bytes([&](FieldWriter& io) { Commander(1, 2).Save(io); })[160], 1);

    PirateCaptain pirate(2);
    const std::vector<uint8_t> p = Bytes([&](FieldWriter& io) { pirate.Save(io); });
    ASSERT_EQ(p.size(), 208u);
    EXPECT_EQ(U32(p, 68 + PirateRouteLengthAt), 0xFFFFFFFFu);  // no route yet
    EXPECT_EQ(p[154], 2);                                      // play style
    EXPECT_EQ(p[196], 2);                                      // combat mode
    EXPECT_EQ(U32(p, 204), 2u);                                // home star

    WorldGovernor governor(1, 1);
    for (int32_t i = 0; i < 5; ++i) governor.trainingPercent[i] = 10 * (i + 1);
    governor.nextPlanningDate = 44;
    const std::vector<uint8_t> g = Bytes([&](FieldWriter& io) { governor.Save(io); });
    ASSERT_EQ(g.size(), 213u);
    EXPECT_EQ(U32(g, 200), 0u);  // an empty production list
    EXPECT_EQ(U32(g, 204), 44u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(g[208 + i], 10 * (i + 1)) << "the training mix closes the piece";
    WorldGovernor back(0, 0);
    FieldReader io(g);
    ASSERT_TRUE(back.Load(io));
    EXPECT_EQ(io.Remaining(), 0u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(back.trainingPercent[i], 10 * (i + 1));
    EXPECT_EQ(back.nextPlanningDate, 44u);
}

TEST_F(UnitPartsSave, HailPieceIsStyleReferenceAndTwoCounters) {
    HailState hail;
    hail.value = 4;
    hail.requestCount = 7;
    hail.handledCount = 6;
    const std::vector<uint8_t> b = Bytes([&](FieldWriter& io) { SaveHailState(io, hail); });
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(U32(b, 0), 4u);
    EXPECT_EQ(U16(b, 8), 7u);
    EXPECT_EQ(U16(b, 10), 6u);
    HailState back;
    FieldReader io(b);
    ASSERT_TRUE(LoadHailState(io, back));
    EXPECT_EQ(back.requestCount, 7);
    EXPECT_EQ(back.handledCount, 6);
}

}  // namespace
