/*
 * Checks what star systems know and hold: who has discovered them, which object lies at a place,
 * which stars get revealed, the timed state and the saved block. Units that arrive change
 * knowledge and tallies, while other tests set the fields directly. Saved data holds the space
 * objects first and the star systems second, and loading keeps that order because the system
 * records refer to objects. Loading also tears the galaxy down and builds it again, so object
 * pointers taken earlier are no longer valid. The computer skill is a global that the fixture sets
 * back to 0.
 */
#include "galaxy/star_systems.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "command/destination.h"
#include "engine/field_io.h"
#include "galaxy/galaxy_blocks.h"
#include "shell/calendar.h"
#include "support/galaxy_fixture.h"

using testgalaxy::AddUnit;
using testgalaxy::TestPlayer;
using testgalaxy::TestUnit;

namespace {

class StarSystemsTest : public ::testing::Test {
protected:
    void SetUp() override { testgalaxy::BuildGalaxy(24); }
    void TearDown() override {
        testgalaxy::Teardown();
        SetComputerSkill(0);
    }
};

TEST_F(StarSystemsTest, KnownPresentAndDiscoveredByUnitsThatArrive) {
    TestPlayer one(1, true), two(2);
    StarSystem* const system = GetStarSystem(3);
    // Owners 0 and -1 count as knowing the star without any discovery, but 0 is not thereby
    // present there.
    EXPECT_EQ(StarSystemKnownTo(system, 0), 1);
    EXPECT_EQ(StarSystemKnownTo(system, -1), 1);
    EXPECT_EQ(StarSystemKnownTo(system, 2), 0);
    EXPECT_EQ(StarSystemPresentTo(system, 0), 0);
    StarSystemSetPresent(system, 2);
    EXPECT_EQ(StarSystemPresentTo(system, 2), 1);
    EXPECT_EQ(StarSystemPresentTo(system, 4), 0);  // no such player

    // A beacon belongs to player 2 but discovers nothing. Only the ship added next makes the star
    // known.
    AddUnit('b', 2, 3, 0, 0, "Beacon");
    EXPECT_EQ(StarSystemKnownTo(system, 2), 0);
    AddUnit('s', 2, 3, 0, 0);
    EXPECT_EQ(StarSystemKnownTo(system, 2), 1);
    EXPECT_EQ(GetSystemTallyA(system, 2), 1);  // the beacon does not count
    EXPECT_EQ(GetSystemTallyB(system, 2), 1);
    // A human player's discovery reveals the star on the map.
    EXPECT_EQ(system->revealed, 0u);
    AddUnit('s', 1, 3, 0, 0);
    EXPECT_EQ(system->revealed, 1u);
    // One of the 24 stars is revealed now. The discovery by player 2, who is not human, did not
    // lower this count.
    EXPECT_EQ(UnrevealedStarCount, 23);

    StarSystemDecPresence(system, 6);  // beyond the used count: the slot becomes 0
    EXPECT_EQ(GetSystemTallyA(system, 6), 0);
    // Touching slot 6 extends the used part to 6 + 1 = 7 slots, and the new count stays at 0 and
    // does not drop below it.
    EXPECT_EQ(system->presenceCounts.used, 7);
}

TEST_F(StarSystemsTest, FindObjectAtTakesTheFrontMostOrTheRearMostCity) {
    const auto stationaryAt = [](const char* kind) {
        auto* object = new TestUnit('x', 1, 2, 300, 400, kind);
        // Set before the object is added, since a system keeps stationary and mobile objects in
        // separate lists.
        object->stationary = 1;
        StarSystemAddObject(GetStarSystem(2), object);
        return object;
    };
    TestUnit* const first = stationaryAt("Planet");
    stationaryAt("Planet");
    Destination place;
    place.x = 300;
    place.y = 400;
    EXPECT_EQ(FindObjectAt(GetStarSystem(2), place, 0, 0), first);
    // A hidden object is passed over, so the second planet at the same place is found.
    first->lifeState = LifeHidden;
    EXPECT_NE(FindObjectAt(GetStarSystem(2), place, 0, 0), first);
    first->lifeState = LifeNormal;

    stationaryAt("City");
    TestUnit* const rear = stationaryAt("City");
    stationaryAt("Beacon");
    // With a last argument of 1 the later of the two cities wins, and the beacon added after it is
    // ignored.
    EXPECT_EQ(FindObjectAt(GetStarSystem(2), place, 0, 1), rear);
    // One unit to the side finds nothing, so the place has to match.
    place.x = 301;
    EXPECT_EQ(FindObjectAt(GetStarSystem(2), place, 0, 0), nullptr);
}

TEST_F(StarSystemsTest, RevealNearbyStarsReachesTheRangeAndTwiceItAtSkillZero) {
    const int32_t parsecs[] = {0, 10, 11, 20, 21};
    for (const int32_t skill : {2, 0}) {
        // Revealed flags stay set, so each skill starts from a new galaxy in place of the one
        // SetUp or the previous pass built.
        testgalaxy::Teardown();
        testgalaxy::BuildGalaxy(5);
        for (int32_t k = 0; k < 5; ++k) {
            // One parsec is 16384 map units, so the stars lie on a line just at and just beyond
            // both limits.
            GetStarRecord(k)->x = 8000 + parsecs[k] * 16384;
            GetStarRecord(k)->y = 8000;
        }
        SetComputerSkill(skill);
        RevealNearbyStars(GetStarSystem(0), 10);
        // Range 10 takes the star at 10 and leaves the one at 11. At skill 0 the doubled range
        // takes 20 and leaves 21.
        const int32_t reach = skill == 0 ? 20 : 10;
        for (int32_t k = 1; k < 5; ++k)
            EXPECT_EQ(GetStarSystem(k)->revealed, parsecs[k] <= reach ? 1u : 0u) << "skill " << skill << " star " << k;
        // The star the search starts from is not revealed by it.
        EXPECT_EQ(GetStarSystem(0)->revealed, 0u);
    }
}

TEST_F(StarSystemsTest, TimedStateEndsOnItsDate) {
    CurrentDate.currentDate = 100;
    StarSystem* const system = GetStarSystem(1);
    system->attackCount = 3;
    // Started at 100 for 20 units, it ends on 120: one unit is left at 119 and none on the day
    // itself. Starting it also clears the attack count.
    StarSystemStartTimer(system, 20);
    EXPECT_EQ(system->attackCount, 0);
    CurrentDate.currentDate = 119;
    EXPECT_EQ(StarSystemTimeLeft(system), 1);
    CurrentDate.currentDate = 120;
    EXPECT_EQ(StarSystemTimeLeft(system), 0);
}

std::vector<uint8_t> SaveBlocks() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    SaveAllSpaceObjects(io);
    SaveStarSystems(io);
    return bytes;
}

// Loads into a rebuilt galaxy and demands that no byte is left over, so a reader that stops too
// early fails as well.
bool LoadBlocks(const std::vector<uint8_t>& bytes) {
    testgalaxy::Teardown();
    testgalaxy::BuildGalaxy(24);
    GetStarSystem(4)->planetCount = 3;  // what the regenerated galaxy counted
    FieldReader io(bytes);
    return LoadAllSpaceObjects(io) && LoadStarSystems(io) && io.Remaining() == 0;
}

TEST_F(StarSystemsTest, Block9RoundTripKeepsTheRegeneratedPlanetCount) {
    StarSystem* const system = GetStarSystem(4);
    // Differs on purpose from the 3 that LoadBlocks sets: reading 3 afterwards shows that the
    // saved 9 was not taken over.
    system->planetCount = 9;
    system->knownMask = 0x6;
    system->exploredMask = 0x4;
    system->disputeMask = 0x8;
    system->orientation = 0;
    system->attackerMask = 0x30;
    StarSystemSetOrigin(system, -5, 7);
    system->selectedObject = GetSunObject(4);
    StarSystemIncPresence(system, 3);
    // Systems 0 to 23 belong to the stars. System 24 comes after them and has the 24 star objects
    // in its mobile list.
    GetStarSystem(24)->focusObject = GetStarObject(5);
    MarkStarRevealed(GetStarSystem(9));

    ASSERT_TRUE(LoadBlocks(SaveBlocks()));
    const StarSystem* const loaded = GetStarSystem(4);
    EXPECT_EQ(loaded->planetCount, 3);
    EXPECT_EQ(loaded->knownMask, 0x6);
    EXPECT_EQ(loaded->exploredMask, 0x4u);
    EXPECT_EQ(loaded->disputeMask, 0x8);
    EXPECT_EQ(loaded->orientation, 0);
    EXPECT_EQ(loaded->attackerMask, 0x30u);
    EXPECT_EQ(loaded->viewOrigin[0], -5);
    EXPECT_EQ(loaded->viewOrigin[1], 7);
    // The sun is a new object after the rebuild, so the saved reference must have been resolved
    // again and not kept as a pointer.
    EXPECT_EQ(loaded->selectedObject, GetSunObject(4));
    EXPECT_EQ(GetSystemTallyA(loaded, 3), 1);
    EXPECT_EQ(GetStarSystem(24)->focusObject, GetStarObject(5));
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&loaded->stationary, 0), GetSunObject(4));
    EXPECT_EQ(PtrListCount(&GetStarSystem(24)->mobile), 24);
    EXPECT_EQ(GetStarSystem(9)->revealed, 1u);
    EXPECT_EQ(UnrevealedStarCount, 23);
}

TEST_F(StarSystemsTest, HostileBlock9IsRefused) {
    const std::vector<uint8_t> good = SaveBlocks();
    // The unspoiled bytes must load first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(LoadBlocks(good));
    std::vector<uint8_t> block2;
    FieldWriter out(&block2);
    // Saving the objects alone gives the length of the first part, and with it the place where the
    // system records begin.
    SaveAllSpaceObjects(out);
    const size_t first = block2.size();  // star 0's record
    // focus, selected, stationary count and its one sun, mobile count.
    const size_t stationary = first + 8;
    // Eight bytes on: four for the stationary count and four for its single entry.
    const size_t mobile = stationary + 8;
    const size_t counts = mobile + 4;
    // 10 + 28 = 38 bytes lead to the count that the 17 player case overwrites, and 8 more to the
    // world field.
    const size_t world = counts + 10 + 28 + 8;
    // Writes the value low byte first, the order used in the saved bytes.
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"list count past the end", [&](auto& b) { put32(b, stationary, 0x10000000); }},
        {"a list entry of none", [&](auto& b) { put32(b, stationary + 4, 0); }},
        {"one sun in two systems", [&](auto& b) { put32(b, stationary + 4, 2); }},
        {"orientation 2", [&](auto& b) { b[counts + 6] = 2; }},
        {"ship counts for 17 players", [&](auto& b) { put32(b, counts + 38, 17); }},
        {"a Sun in the world field", [&](auto& b) { put32(b, world, 1); }},
        {"unrevealed count past the stars", [&](auto& b) { put32(b, b.size() - 4, 99); }},
        {"truncated", [&](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so one spoiled value cannot hide behind another.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(LoadBlocks(bytes)) << c.what;
    }
}

}  // namespace
