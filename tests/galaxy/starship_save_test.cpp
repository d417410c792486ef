// A starship's saved header and body: every field comes back, the reserved bytes are zero, the
// awaiting-configuration flag is normalised, and the header's hull class makes the ship.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "command/navigation/navigator.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/starship.h"
#include "technology/component_set.h"
#include "technology/technology_item.h"
#include "technology/type_catalogue.h"

namespace {

// Sends starships through a save and a load, comparing the copy with the original or checking that
// bad input is turned away. Each test builds a ship with MakeShip, changes what it wants to probe,
// and passes it through Save, which yields a four-byte header and a body. Load then makes a new
// ship from the header and reads the body into it. Refusal has two forms: a bad header gives no
// ship at all, while a bad body gives a ship with the ok flag false. The type catalogue and a
// small galaxy must exist before a ship is made, saved or loaded.
class StarshipSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The design record's entries are checked against the type catalogue.
        BuildTypeCatalogue();
        testgalaxy::BuildGalaxy(4);
    }
    void TearDown() override { testgalaxy::Teardown(); }

    static Starship* MakeShip(int32_t hull) {
        Starship* const ship = StarshipInit("Hawk", 0, 1, 3000, -700, hull, 77, 0);
        // The capacity has to be the one listed for the hull, because a body with another hull's
        // capacity is refused on load.
        ship->crewCapacity = HullCrewCapacity[hull];
        ship->crew[0] = 5;
        ship->crew[4] = 15;
        ship->crewMix[1] = 9;
        ship->departureStage = 2;
        // Negative values here, in the fleet number and in the y coordinate show that the sign
        // survives the save.
        ship->scanStart = -12;
        // All 20 slots are filled although only 7 are counted, so the later comparison of whole
        // arrays covers the unused tail too. The mounts run 0, 1, 4, 0, 1, 4, the only side values
        // that load.
        for (int32_t i = 0; i < DesignSlots; ++i) {
            ship->designTypes[i] = static_cast<uint8_t>(i + 40);
            ship->designMounts[i] = static_cast<uint8_t>(i % 3 == 2 ? 4 : i % 3);
        }
        ship->designCount = 7;
        ship->designFreeSpace = 13;
        ship->fleetNumber = -2;
        ship->crewAdvicePending = 1;
        ship->resourcesAboard = 4321;
        ship->designStamp = 99;
        ship->selfDestructArmed = 1;
        ship->combatExperience = 30000;
        ship->experienceLevel = 4;
        ship->lastPlanetBeneath = nullptr;
        return ship;
    }
    static void Save(Starship* ship, uint8_t header[4], std::vector<uint8_t>* body) {
        // The objects must be numbered first, since the body refers to other objects by their
        // place in this list.
        BuildObjectList(1);
        ship->FillSaveHeader(header);
        FieldWriter io(body);
        ship->Save(io);
    }
    static std::unique_ptr<Starship> Load(const uint8_t header[4], const std::vector<uint8_t>& body, bool* ok) {
        std::unique_ptr<Starship> loaded(static_cast<Starship*>(CreateObjectForLoad(header)));
        // With no ship made, ok is left untouched, so callers test the pointer before they trust
        // the flag.
        if (!loaded) return loaded;
        // Bytes left over after the load count as failure, which catches a reader that takes fewer
        // bytes than the writer put out.
        FieldReader io(body);
        *ok = loaded->Load(io) && io.Remaining() == 0;
        return loaded;
    }
};

TEST_F(StarshipSave, EveryFieldComesBackAndTheBodySavesTheSame) {
    Starship* const ship = MakeShip(3);
    uint8_t header[4];
    std::vector<uint8_t> body;
    Save(ship, header, &body);
    // The header's first three bytes are the object kind, the hull class and the owner.
    EXPECT_EQ(header[0], 's');
    EXPECT_EQ(header[1], 3);
    EXPECT_EQ(header[2], 0);

    bool ok = false;
    std::unique_ptr<Starship> loaded = Load(header, body, &ok);
    ASSERT_TRUE(loaded && ok);
    EXPECT_STREQ(loaded->GetName(), ship->GetName());
    EXPECT_EQ(loaded->hullClass, 3);
    EXPECT_EQ(loaded->x, 3000);
    EXPECT_EQ(loaded->y, -700);
    EXPECT_EQ(loaded->starIndex, 1);
    EXPECT_EQ(loaded->iconValue, 77);
    EXPECT_EQ(loaded->crew[0], 5);
    EXPECT_EQ(loaded->crew[4], 15);
    EXPECT_EQ(loaded->crewCapacity, HullCrewCapacity[3]);
    EXPECT_EQ(loaded->crewMix[1], 9);
    EXPECT_EQ(loaded->scanStart, -12);
    EXPECT_EQ(std::memcmp(loaded->designTypes, ship->designTypes, DesignSlots), 0);
    EXPECT_EQ(std::memcmp(loaded->designMounts, ship->designMounts, DesignSlots), 0);
    EXPECT_EQ(loaded->designCount, 7);
    EXPECT_EQ(loaded->designFreeSpace, 13);
    EXPECT_EQ(loaded->fleetNumber, -2);
    EXPECT_EQ(loaded->resourcesAboard, 4321);
    EXPECT_EQ(loaded->designStamp, 99);
    EXPECT_EQ(loaded->selfDestructArmed, 1);
    EXPECT_EQ(loaded->combatExperience, 30000);
    EXPECT_EQ(loaded->experienceLevel, 4);
    EXPECT_EQ(loaded->lastPlanetBeneath, nullptr);
    ASSERT_NE(loaded->navigator, nullptr);
    ASSERT_NE(loaded->componentSet, nullptr);
    // The copy stands outside the object list: its set names the numbered original as owner.
    loaded->componentSet->unit = ship;
    loaded->navigator->owner = ship;
    std::vector<uint8_t> again;
    FieldWriter io(&again);
    loaded->Save(io);
    // Saving the copy again covers fields not compared above, such as the departure stage: one
    // that was saved but not restored would show as a differing byte.
    EXPECT_EQ(again, body);

    // The two runs end the body: 70 + 28 bytes with the reserved ones zero.
    const size_t blockA = body.size() - 98;
    for (size_t at : {0, 7, 12, 13, 14, 15, 60, 61, 62, 66, 67, 68, 69}) EXPECT_EQ(body[blockA + at], 0) << at;
    // The low byte comes first: 4321 is 16 x 256 + 225, so offset 64 holds 225 and offset 65 holds
    // 16.
    EXPECT_EQ(body[blockA + 64] | (body[blockA + 65] << 8), 4321);
    EXPECT_EQ(body[blockA + 70 + 20] | body[blockA + 70 + 21], 0);
    EXPECT_EQ(body[blockA + 70 + 16], 3);
}

TEST_F(StarshipSave, AwaitingConfigurationIsAFlag) {
    // Only a saved 1 loads as 1. Other values become 0 and the ship is still accepted, unlike the
    // fields whose bad values refuse it.
    const struct { uint8_t saved, loaded; } cases[] = {{0, 0}, {1, 1}, {7, 0}, {255, 0}};
    for (const auto& c : cases) {
        Starship* const ship = MakeShip(2);
        ship->awaitsConfiguration = c.saved;
        uint8_t header[4];
        std::vector<uint8_t> body;
        Save(ship, header, &body);
        bool ok = false;
        std::unique_ptr<Starship> loaded = Load(header, body, &ok);
        ASSERT_TRUE(loaded && ok);
        EXPECT_EQ(loaded->awaitsConfiguration, c.loaded) << int(c.saved);
    }
}

// The saved design record is outside input: more entries than it holds, or an entry in use that
// names no type, refuses the ship; unused entries are not looked at.
TEST_F(StarshipSave, DesignRecordEntriesMustNameTypes) {
    // An entry holds a type's serial plus 1, so entries in use run from 1 to this count and 0
    // names nothing. Entries are single bytes, so the count plus 1 must fit in one for the case
    // just past the end to mean anything.
    const int32_t types = GetTechnologyItemCount();
    ASSERT_GE(types, 2);
    // A badEntry of -1 leaves the entries alone, so the count decides. With a count of 3, a zero
    // in entry 2 refuses the ship, while a zero in entry 5 lies past the count and passes.
    const struct {
        uint8_t count;
        int32_t badEntry;
        int32_t badValue;
        bool loads;
    } cases[] = {
        {20, -1, 0, true},        {21, -1, 0, false},  {255, -1, 0, false}, {3, 2, 0, false},
        {3, 1, types + 1, false}, {3, 2, types, true}, {3, 5, 0, true},
    };
    for (const auto& c : cases) {
        Starship* const ship = MakeShip(2);
        // Type 1 is valid in every slot, so a refusal comes from the count or from the one entry
        // changed below.
        for (int32_t i = 0; i < DesignSlots; ++i) ship->designTypes[i] = 1;
        ship->designCount = c.count;
        if (c.badEntry >= 0) ship->designTypes[c.badEntry] = static_cast<uint8_t>(c.badValue);
        uint8_t header[4];
        std::vector<uint8_t> body;
        Save(ship, header, &body);
        bool ok = false;
        std::unique_ptr<Starship> loaded = Load(header, body, &ok);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(ok, c.loads) << int(c.count) << " " << c.badEntry << " " << c.badValue;
    }
}

// The fields the combat, crew and drawing code index or divide by are outside input too: a ship
// whose saved values they could not use is refused.
TEST_F(StarshipSave, FieldsTheShipCodeReliesOnAreChecked) {
    auto planet = std::make_unique<Planet>(0, 'p', 0, 0, 1);
    // The planet must be among the space objects before Save numbers them, or the reference to it
    // could not be resolved on load.
    AddSpaceObject(planet.get());
    // Each row makes one kind of change to a ship that loads as made, so a refusal points to that
    // change. Mount sides are checked in all slots, even past the count, whereas type entries are
    // checked only while in use. The zero-capacity row also empties the crew, so that crew members
    // without room cannot be the cause.
    const struct {
        const char* what;
        std::function<void(Starship*)> change;
        bool loads;
    } cases[] = {
        {"as made", [](Starship*) {}, true},
        {"mount side 2", [](Starship* s) { s->designMounts[0] = 2; }, false},
        {"mount side 3 past the count", [](Starship* s) { s->designMounts[DesignSlots - 1] = 3; }, false},
        {"departure stage 8", [](Starship* s) { s->departureStage = 8; }, true},
        {"departure stage 9", [](Starship* s) { s->departureStage = 9; }, false},
        {"experience 30001", [](Starship* s) { s->combatExperience = 30001; }, false},
        {"experience 65535", [](Starship* s) { s->combatExperience = 65535; }, false},
        {"capacity of another hull", [](Starship* s) { s->crewCapacity = HullCrewCapacity[4]; }, false},
        {"capacity 0", [](Starship* s) { s->crew[0] = s->crew[4] = 0, s->crewCapacity = 0; }, false},
        {"a sun beneath", [](Starship* s) { s->lastPlanetBeneath = GetSunObject(1); }, false},
        {"a planet beneath", [&](Starship* s) { s->lastPlanetBeneath = planet.get(); }, true},
    };
    for (const auto& c : cases) {
        Starship* const ship = MakeShip(3);
        c.change(ship);
        uint8_t header[4];
        std::vector<uint8_t> body;
        Save(ship, header, &body);
        bool ok = false;
        std::unique_ptr<Starship> loaded = Load(header, body, &ok);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(ok, c.loads) << c.what;
    }
}

TEST_F(StarshipSave, TheHeaderHullClassMakesTheShip) {
    Starship* const cruiser = MakeShip(5);
    uint8_t header[4];
    std::vector<uint8_t> body;
    Save(cruiser, header, &body);
    // A class of 6 or more makes a Cruiser, which the Cruiser's body fits.
    header[1] = 6;
    bool ok = false;
    std::unique_ptr<Starship> loaded = Load(header, body, &ok);
    ASSERT_TRUE(loaded && ok);
    EXPECT_EQ(loaded->hullClass, 5);
    EXPECT_STREQ(HullClassNames[loaded->hullClass], "Cruiser");
    // A body of another class than the header's, a negative class and an owner past the players
    // are refused.
    header[1] = 2;
    loaded = Load(header, body, &ok);
    ASSERT_TRUE(loaded);
    // The flag was still true from the load before, so false can only have been set by this one.
    EXPECT_FALSE(ok);
    // Read as a signed byte this is -1. The header alone is enough to refuse it, so no ship is
    // made and there is no body to read.
    header[1] = 0xFF;
    EXPECT_EQ(CreateObjectForLoad(header), nullptr);
    // The hull class is made valid again so that the owner is the only thing wrong; owners must be
    // below SavedPlayerCount.
    header[1] = 5;
    header[2] = static_cast<uint8_t>(SavedPlayerCount);
    EXPECT_EQ(CreateObjectForLoad(header), nullptr);
}

}  // namespace
