/*
 * Saves a small galaxy to bytes, rebuilds it and compares, then spoils single bytes and expects
 * the load to refuse them. Ship places units in a two-system galaxy, SaveBoth writes the object
 * block followed by the star systems' block, and LoadBoth reads them in that order into a freshly
 * built galaxy. Objects refer to one another by their number in SpaceObjectList, so the tests of
 * single references run BuildObjectList first. The byte offsets are worked out from the block's
 * layout, so a change to the saved fields has to be followed in those constants.
 */
#include "galaxy/object_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command/destination.h"
#include "engine/field_io.h"
#include "galaxy/galaxy_blocks.h"
#include "galaxy/object_refs.h"
#include "support/galaxy_fixture.h"

using testgalaxy::TestUnit;

namespace {

// The unit class rebuilt from its header: owner in byte 2, as the ship headers keep it; no parts.
SpaceObject* CreateTestUnit(const uint8_t header[4]) {
    // The star is -1 because the unit joins its system later, when the star systems' block is
    // read.
    auto* unit = new TestUnit(static_cast<char>(header[0]), static_cast<int8_t>(header[2]), -1, 0, 0);
    // With no component set the unit matches the five zero presence words that Ship's units save.
    unit->componentSet.reset();
    return unit;
}

// Writes its owner where CreateTestUnit looks for it. A load gives back plain TestUnit objects, so
// the tests hold loaded units as SpaceObject pointers.
class UnitWithOwner : public TestUnit {
public:
    using TestUnit::TestUnit;
    void FillSaveHeader(uint8_t header[4]) const override {
        SpaceObject::FillSaveHeader(header);
        // Set after the base call so that the base cannot overwrite it.
        header[2] = static_cast<uint8_t>(owner);
    }
};

class ObjectSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Letter 's' gets a creator here; 'g' gets none, which one of the refusal cases relies on.
        SetLoadCreator('s', CreateTestUnit);
        testgalaxy::BuildGalaxy(2, {"Alpha", "Beta"});
    }
    void TearDown() override { testgalaxy::Teardown(); }

    // The returned pointer belongs to the galaxy before LoadBoth; after a load, look the unit up
    // again with Listed.
    UnitWithOwner* Ship(int32_t star, int8_t owner, const char* name) {
        auto* unit = new UnitWithOwner('s', owner, star, 10, 20);
        unit->componentSet.reset();
        unit->SetName(name);
        StarSystemAddObject(GetStarSystem(star), unit);
        return unit;
    }

    static std::vector<uint8_t> SaveBoth() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        SaveAllSpaceObjects(io);
        SaveStarSystems(io);
        return bytes;
    }
    // Rebuilds the galaxy from scratch and reads both blocks into it, as a load does.
    static bool LoadBoth(const std::vector<uint8_t>& bytes) {
        // Nothing of the saved galaxy may remain, or a load that restored nothing could still
        // pass. The new galaxy needs the same two systems, since the saved suns and stars are
        // matched to it by index.
        testgalaxy::Teardown();
        testgalaxy::BuildGalaxy(2, {"Alpha", "Beta"});
        FieldReader io(bytes);
        // The second block is read only if the first succeeded, and bytes left over count as a
        // failure, so a reader that consumes too little is noticed.
        return LoadAllSpaceObjects(io) && LoadStarSystems(io) && io.Remaining() == 0;
    }
    static SpaceObject* Listed(int32_t i) { return PtrListGetPtr<SpaceObject>(&SpaceObjectList, i); }
};

// Little-endian. The top byte is widened before its shift because 128 << 24 does not fit in an
// int.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Entry numbers: 0 none, 1-2 the suns, 3-4 the stars, then the systems' objects.
constexpr int32_t FirstUnit = 5;
// Block start + count + headers of suns, stars and n units + the stars' 4-byte bodies.
size_t FirstUnitBody(int32_t units) { return 4 + 4 * (4 + static_cast<size_t>(units)) + 2 * 4; }
// Bytes of a unit's body ahead of its name's length word: 96, with the heading frame in the last
// four.
constexpr size_t BaseFieldBytes = 84 + 8 + 4;

TEST_F(ObjectSaveTest, UnitBodyHoldsItsNameAndFivePresenceWords) {
    Ship(0, 2, "Nova5");
    const std::vector<uint8_t> bytes = SaveBoth();
    // The count includes entry 0, which has no header: none, two suns, two stars and one unit make
    // 6, with five headers behind it.
    ASSERT_EQ(U32At(bytes, 0), 6u);
    EXPECT_EQ(bytes[4 + 4 * 4], 's');
    EXPECT_EQ(bytes[4 + 4 * 4 + 2], 2);  // the owner in its header
    // For one unit the body starts at 4 + 4 * 5 + 8 = 32, so the name's length word is at 128 and
    // the contacts count at 138.
    const size_t body = FirstUnitBody(1);
    const size_t name = body + BaseFieldBytes;
    // The stored length counts the closing NUL: five letters give 6.
    EXPECT_EQ(U32At(bytes, name), 6u);
    EXPECT_EQ(std::memcmp(&bytes[name + 4], "Nova5", 6), 0);
    const size_t refs = name + 4 + 6;
    EXPECT_EQ(U32At(bytes, refs), 0u);      // no contacts
    EXPECT_EQ(U32At(bytes, refs + 4), 0u);  // nothing beneath
    for (int i = 0; i < 5; ++i) EXPECT_EQ(U32At(bytes, refs + 8 + 4 * i), 0u) << "presence word " << i;
}

TEST_F(ObjectSaveTest, RoundTripKeepsUnitsReferencesAndTheDeletionLists) {
    UnitWithOwner* const a = Ship(0, 2, "Aster");
    UnitWithOwner* const b = Ship(1, 3, "Brill");
    a->objectBeneath = GetSunObject(0);
    TestUnit outside('s', 2, -1, 0, 0);  // in no list: saved as 0
    // b is entry 6 and its body comes after a's, so this reference has to resolve to an object
    // whose own fields are not yet read.
    PtrListAppendPtr(&a->contacts, b);
    PtrListAppendPtr(&a->contacts, &outside);
    a->headingFrame = 17;
    a->lifeState = LifeDisrupted;
    StarSetOwner(GetStarObject(1), 3, 1);
    UnitWithOwner* const leaving = Ship(0, 2, "Lethe");
    // Taken out of its system first, so that it reaches the object list through the removal list
    // alone.
    StarSystemRemoveObject(GetStarSystem(0), leaving);
    AddToRemoveList(leaving);
    ReplaceArmorThreshold(3);

    const std::vector<uint8_t> bytes = SaveBoth();
    // The object on the removal list follows the systems' objects.
    ASSERT_EQ(U32At(bytes, 0), 8u);
    ASSERT_TRUE(LoadBoth(bytes));

    SpaceObject* const a2 = Listed(FirstUnit);
    SpaceObject* const b2 = Listed(FirstUnit + 1);
    SpaceObject* const leaving2 = Listed(FirstUnit + 2);
    EXPECT_STREQ(a2->GetName(), "Aster");
    EXPECT_STREQ(leaving2->GetName(), "Lethe");
    EXPECT_EQ(a2->headingFrame, 17);
    EXPECT_EQ(a2->lifeState, LifeDisrupted);
    EXPECT_EQ(a2->owner, 2);
    EXPECT_EQ(a2->objectBeneath, GetSunObject(0));
    ASSERT_EQ(PtrListCount(&a2->contacts), 2);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&a2->contacts, 0), b2);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&a2->contacts, 1), nullptr);  // kept as a none entry
    EXPECT_EQ(GetStarObject(1)->ownerWord, 3);
    EXPECT_EQ(GetStarObject(1)->claimed, 1);
    EXPECT_EQ(leaving2->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&PendingRemoveList, 0), leaving2);
    EXPECT_EQ(ReplaceArmorThreshold(-99), 3);
    // Block 9 put the units back into their systems.
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&GetStarSystem(1)->mobile, 0), b2);
    EXPECT_EQ(GetSystemTallyB(GetStarSystem(1), 3), 1);
    // Owners 2 and 3 must be players once the players' block has been read.
    testgalaxy::TestPlayer two(2);
    EXPECT_FALSE(CheckLoadedObjectOwners());
    testgalaxy::TestPlayer three(3);
    EXPECT_TRUE(CheckLoadedObjectOwners());
}

TEST_F(ObjectSaveTest, TableObjectsAreListedOnceAndStarsSaveOnlyTwoWords) {
    // A planet, a world and a wormhole in a system's stationary list are numbered by their tables.
    for (const char letter : {'p', 'w', 'h'}) {
        // With p, w and h added, the count below would be 8 if stationary objects with these
        // letters were listed from the system.
        auto* const body = new TestUnit(letter, 0, 0, 0, 0, "Planet");
        body->stationary = 1;
        StarSystemAddObject(GetStarSystem(0), body);
    }
    BuildObjectList(1);
    EXPECT_EQ(PtrListCount(&SpaceObjectList), 5);  // none, two suns, two stars
    EXPECT_EQ(Listed(1), GetSunObject(0));
    EXPECT_EQ(Listed(4), GetStarObject(1));

    std::vector<uint8_t> star, sun;
    FieldWriter starIo(&star), sunIo(&sun);
    GetStarObject(0)->Save(starIo);
    GetSunObject(0)->Save(sunIo);
    // These four bytes per star, and none per sun, are the 2 * 4 in FirstUnitBody.
    EXPECT_EQ(star.size(), 4u);
    EXPECT_TRUE(sun.empty());
}

TEST_F(ObjectSaveTest, HostileBlocksAreRefused) {
    Ship(0, 2, "Aster");
    Ship(1, 3, "Brill");
    std::vector<uint8_t> block2;
    FieldWriter out(&block2);
    SaveAllSpaceObjects(out);
    // The flag stands before the two empty deletion lists.
    const size_t customised = block2.size() - 8 - 2;
    const std::vector<uint8_t> good = SaveBoth();
    // The unspoiled bytes must load, otherwise the refusals below would prove nothing about the
    // byte changed.
    ASSERT_TRUE(LoadBoth(good));
    const size_t headers = 4;
    const size_t firstUnitHeader = headers + 4 * 4;
    // With two units the first body starts at 36 and its name's length word is at 132. "Aster"
    // takes 6 bytes with its NUL, so the contacts count follows at name + 10 and the first
    // presence word at name + 18.
    const size_t body = FirstUnitBody(2);
    const size_t name = body + BaseFieldBytes;
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Headers are four bytes each, in entry order from entry 1: headers + 4 is the second sun and
    // headers + 2 * 4 the first star, with the table index in byte 2. Setting the second sun's
    // index to 0 therefore repeats the first sun.
    const Case cases[] = {
        {"unknown header letter", [&](auto& b) { b[firstUnitHeader] = 'Q'; }},
        {"letter without a creator", [&](auto& b) { b[firstUnitHeader] = 'g'; }},
        {"star index past the table", [&](auto& b) { b[headers + 2 * 4 + 2] = 9; }},
        {"a sun listed twice", [&](auto& b) { b[headers + 4 + 2] = 0; }},
        {"more headers than the file holds", [&](auto& b) { put32(b, 0, 0x40000000); }},
        {"no entry 0", [&](auto& b) { put32(b, 0, 0); }},
        {"name of 32 characters", [&](auto& b) { put32(b, name, 33); }},
        {"name past the end", [&](auto& b) { put32(b, name, 0x7FFFFFFF); }},
        {"name without its NUL", [&](auto& b) { b[name + 4 + 5] = 'x'; }},
        {"life state 6", [&](auto& b) { b[body + 13] = 6; }},
        {"a pooled byte the class does not have", [&](auto& b) { b[body + 14] = 1; }},
        {"heading frame 44", [&](auto& b) { b[body + BaseFieldBytes - 4] = 44; }},
        {"owner past the players", [&](auto& b) { b[body + 70] = MaxSavedPlayers; }},
        {"portrait past the players", [&](auto& b) { b[body + 71] = 0x80; }},
        {"kind letter that differs from the header", [&](auto& b) { b[body + 19] = 'f'; }},
        {"contacts count too large", [&](auto& b) { put32(b, name + 4 + 6, 1000000); }},
        {"a part the creator did not make", [&](auto& b) { put32(b, name + 4 + 6 + 8, 1); }},
        {"customised flag 2", [&](auto& b) { b[customised] = 2; }},
        {"truncated", [&](auto& b) { b.resize(b.size() - 3); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault from hiding the next, and LoadBoth rebuilds
        // the galaxy, so a load that stopped halfway leaves nothing behind for the following case.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(LoadBoth(bytes)) << c.what;
    }
}

TEST_F(ObjectSaveTest, TypedReferencesRefuseAWrongKindOrANumberPastTheList) {
    BuildObjectList(1);
    // Null comes back both for reference 0, which is valid, and for a refused one, so the reader's
    // failure state is reported separately through ok.
    const auto read = [](uint32_t number, const char* kind, bool* ok) {
        std::vector<uint8_t> bytes;
        FieldWriter out(&bytes);
        out.Field(number);
        FieldReader in(bytes);
        SpaceObject* const found = LoadObjectRefOfKind(in, kind);
        *ok = !in.Failed();
        return found;
    };
    bool ok = false;
    EXPECT_EQ(read(1, "Sun", &ok), GetSunObject(0));
    EXPECT_TRUE(ok);
    EXPECT_EQ(read(0, "World", &ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read(3, "World", &ok), nullptr);  // a Star in a world field
    EXPECT_FALSE(ok);
    // The list holds entries 0 to 4, so 5 is the first number past its end.
    EXPECT_EQ(read(5, "Sun", &ok), nullptr);
    EXPECT_FALSE(ok);
}

TEST_F(ObjectSaveTest, DestinationsKeepTheirObjectAndTwentyBytes) {
    BuildObjectList(1);
    Destination place;
    place.object = GetSunObject(1);
    place.serial = 7;
    place.x = -3;
    place.star = 1;
    place.param = 2;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    SaveDestination(out, place);
    ASSERT_EQ(bytes.size(), 20u);
    Destination back;
    FieldReader in(bytes);
    ASSERT_TRUE(LoadDestination(in, &back));
    EXPECT_EQ(back.object, GetSunObject(1));
    EXPECT_EQ(back.serial, 7);
    EXPECT_EQ(back.star, 1);
    EXPECT_EQ(back.param, 2);
    // The position now comes from star record 1, not from the -3 given to place.x.
    RefreshDestination(&back);
    EXPECT_EQ(back.x, GetStarRecord(1)->x);
    EXPECT_EQ(back.y, GetStarRecord(1)->y);
}

}  // namespace
