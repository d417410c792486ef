// The design record over the game's own type catalogue: the first record from the installed
// components, entries added in sort-key order with their sides, obsolete types giving way, the
// armoured sides, and the travel estimates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/players_fixture.h"
#include "combat/weapon_type.h"
#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "support/galaxy_fixture.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

class StarshipDesign : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(12);
    }
    void TearDown() override {
        Civilizations::TearDown();
        testgalaxy::Teardown();
    }
    Starship* Ship(int8_t owner, int32_t hull, int32_t star = 0) {
        Starship* const ship = Keep(StarshipInit("Ajax", owner, star, 0, 500, hull, 0, 0));
        ship->awaitsConfiguration = 0;
        return ship;
    }
    // A mountable type of that size, none used twice.
    const TechnologyItem* TypeOfSize(int32_t size) {
        for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            if (!t || !t->Mountable() || t->Size() != size || IsCategory(t, "Armor") || IsCategory(t, "Shield"))
                continue;
            bool used = false;
            for (const TechnologyItem* u : taken) used = used || u == t;
            if (used) continue;
            taken.push_back(t);
            return t;
        }
        return nullptr;
    }
    const WeaponType* WeaponWithArc(bool full) {
        for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
            const auto* const w = dynamic_cast<const WeaponType*>(TechnologyItemByIndex(i));
            if (w && !IsClass(w, "Fighter") && (w->FireArc() >= 360) == full) return w;
        }
        return nullptr;
    }
    std::vector<const TechnologyItem*> taken;
};

// Six installed components taking ten of a Frigate's 16 places (the catalogue has no type of
// size 3, so 1, 1, 2, 2, 2, 2): six entries, six places free, and a human's ship waits for its
// configuration.
TEST_F(StarshipDesign, TheFirstRecordCountsTheFreePlaces) {
    Starship* const ship = Ship(1, 3);
    for (const int32_t size : {1, 1, 2, 2, 2, 2}) {
        const TechnologyItem* const type = TypeOfSize(size);
        ASSERT_NE(type, nullptr) << size;
        ASSERT_GE(AddComponentByIndex(ship->componentSet.get(), type->serial, 0, 0, 0), 0) << type->Code();
    }
    EXPECT_EQ(StarshipUpdateDesignRecord(ship), 1);
    EXPECT_EQ(ship->designCount, 6);
    EXPECT_EQ(ship->designFreeSpace, 6);
    EXPECT_EQ(ship->awaitsConfiguration, 1);
}

// Entries go in by sort key whatever order they come in; shields of one key alternate front and
// back; a directional weapon is mounted in front, an all-round one on every side.
TEST_F(StarshipDesign, EntriesAreSortedAndSided) {
    Starship* const ship = Ship(2, 5);
    for (const char* code : {"LaSc", "LaSc", "LaSc"}) EXPECT_EQ(DesignAddTypeByCode(ship, code), 1);
    ASSERT_EQ(ship->designCount, 3);
    EXPECT_EQ(ship->designMounts[0], 0);
    EXPECT_EQ(ship->designMounts[1], 1);
    EXPECT_EQ(ship->designMounts[2], 0);
    EXPECT_EQ(StarshipArmoredSides(ship), 3);

    Starship* const mixed = Ship(2, 5);
    const WeaponType* const directional = WeaponWithArc(false);
    const WeaponType* const allRound = WeaponWithArc(true);
    ASSERT_TRUE(directional && allRound);
    for (const char* code : {"RoDr", directional->Code(), "FiGe", "CeAr", allRound->Code(), "ElCo"})
        EXPECT_EQ(DesignAddTypeByCode(mixed, code), 1) << code;
    EXPECT_EQ(DesignAddTypeByCode(mixed, "Nope"), 0);
    ASSERT_EQ(mixed->designCount, 6);
    for (int32_t i = 1; i < mixed->designCount; ++i)
        EXPECT_LE(TechnologyItemByIndex(mixed->designTypes[i - 1] - 1)->SortKey(),
                  TechnologyItemByIndex(mixed->designTypes[i] - 1)->SortKey())
            << i;
    for (int32_t i = 0; i < mixed->designCount; ++i) {
        const int32_t serial = mixed->designTypes[i] - 1;
        if (serial == directional->serial) EXPECT_EQ(mixed->designMounts[i], 0);
        if (serial == allRound->serial) EXPECT_EQ(mixed->designMounts[i], 4);
    }
    // Armour on every side counts as the front (bit 0).
    EXPECT_EQ(StarshipArmoredSides(mixed), 1);
    int32_t used = 0;
    for (int32_t i = 0; i < mixed->designCount; ++i) used += TechnologyItemByIndex(mixed->designTypes[i] - 1)->Size();
    EXPECT_EQ(mixed->designFreeSpace, HullComponentPlaces[5] - used);
}

// A type that does not fit the free places, or a 21st entry, is refused without a change; the
// free places never go below 0.
TEST_F(StarshipDesign, AFullRecordRefusesMore) {
    Starship* const ship = Ship(2, 0);
    ship->designFreeSpace = 0;
    EXPECT_EQ(DesignAddTypeByCode(ship, "FiGe"), 0);
    EXPECT_EQ(ship->designCount, 0);
    ship->designCount = DesignSlots;
    for (int32_t i = 0; i < DesignSlots; ++i)
        ship->designTypes[i] = static_cast<uint8_t>(FindTechnologyItem("FiGe")->serial + 1);
    ship->designFreeSpace = 5;
    EXPECT_EQ(DesignAddTypeByCode(ship, "FiGe"), 0);
    EXPECT_EQ(ship->designCount, DesignSlots);
    EXPECT_EQ(ship->designFreeSpace, 5);
}

// A drive the full design lacks takes the place of the component the captain gives up first:
// that component leaves the ship and its entry becomes the drive, listed once. A shield, not
// essential, is still refused.
TEST_F(StarshipDesign, AMissingDriveTakesThePlaceOfTheComponentGivenUp) {
    Starship* const ship = Ship(2, 3);
    ComponentSet* const set = ship->componentSet.get();
    for (const char* code : {"FiGe", "ElCo"}) ASSERT_GE(AddComponentByCode(set, code, 0, 0, 0), 0) << code;
    while (GetFreeSpace(set) > 0 && AddComponentByCode(set, "LaSc", 0, 0, 0) >= 0) {
    }
    ASSERT_EQ(GetFreeSpace(set), 0);
    ASSERT_EQ(StarshipUpdateDesignRecord(ship), 1);
    ASSERT_EQ(ship->designFreeSpace, 0);
    EXPECT_EQ(DesignAddTypeByCode(ship, "LaSc"), 0);

    int32_t index = NoComponent, size = 0;
    RateComponentForDesign(set, "RoDr", &index, &size, nullptr, 0, 0);
    ASSERT_NE(index, NoComponent);
    const TechnologyItem* const given = ComponentType(*GetComponent(set, index));
    ASSERT_NE(given, nullptr);
    const auto count = [](const Starship* s, const TechnologyItem* t) {
        int32_t n = 0;
        for (int32_t i = 0; i < s->designCount; ++i) n += s->designTypes[i] == t->serial + 1;
        return n;
    };
    const auto installed = [set](const TechnologyItem* t) {
        int32_t n = 0;
        for (int32_t i = 0; i < set->installed; ++i) n += ComponentType(set->components[static_cast<size_t>(i)]) == t;
        return n;
    };
    const int32_t entries = ship->designCount, givenEntries = count(ship, given), givenInstalled = installed(given);
    const TechnologyItem* const drive = FindTechnologyItem("RoDr");
    ASSERT_NE(drive, nullptr);

    EXPECT_EQ(DesignAddTypeByCode(ship, "RoDr"), 1);
    EXPECT_EQ(ship->designCount, entries);
    EXPECT_EQ(count(ship, drive), 1);
    EXPECT_EQ(count(ship, given), givenEntries - 1);
    EXPECT_EQ(installed(given), givenInstalled - 1);
    EXPECT_EQ(ship->designFreeSpace, std::max(0, given->Size() - drive->Size()));
    // The design has its drive now: another is refused.
    EXPECT_EQ(DesignAddTypeByCode(ship, "RoDr"), 0);
}

// For a human's ship at home whose owner has researched since, an obsolete type takes its
// successor, or leaves the record and gives its places back when there is none.
TEST_F(StarshipDesign, ObsoleteTypesGiveWay) {
    const TechnologyItem* const old = FindTechnologyItem("FiGe");
    const TechnologyItem* const next = FindTechnologyItem("FuGe");
    const TechnologyItem* const keep = FindTechnologyItem("ElCo");
    for (const bool successorKnown : {true, false}) {
        ResearchState* const research = human->research.get();
        research->itemStates[old->serial] = ItemObsolete;
        research->itemStates[next->serial] = successorKnown ? ItemKnown : ItemUnknown;
        research->itemStates[keep->serial] = ItemKnown;
        ++research->itemsVersion;
        Starship* const ship = Ship(1, 3);
        for (const TechnologyItem* t : {old, keep}) EXPECT_EQ(DesignAddType(ship, t->serial), 1);
        const int32_t free = ship->designFreeSpace;
        EXPECT_EQ(StarshipUpdateDesignRecord(ship), 1);
        if (successorKnown) {
            ASSERT_EQ(ship->designCount, 2);
            EXPECT_TRUE(ship->designTypes[0] == next->serial + 1 || ship->designTypes[1] == next->serial + 1);
            EXPECT_EQ(ship->designFreeSpace, free + old->Size() - next->Size());
        } else {
            ASSERT_EQ(ship->designCount, 1);
            EXPECT_EQ(ship->designTypes[0], keep->serial + 1);
            EXPECT_EQ(ship->designTypes[1], 0);
            EXPECT_EQ(ship->designFreeSpace, free + old->Size());
        }
        // Until the owner researches again nothing is looked at.
        EXPECT_EQ(StarshipUpdateDesignRecord(ship), 0);
    }
}

TEST_F(StarshipDesign, TravelEstimates) {
    Starship* const ship = Ship(2, 3, 0);
    ship->navigator->speed = 0;
    EXPECT_EQ(StarshipTravelTime(ship, 0), 0);
    EXPECT_EQ(StarshipTravelTime(ship, 5), 9999);
    ASSERT_GE(AddComponentByCode(ship->componentSet.get(), "RoDr", 0, 0, 0), 0);
    const int32_t distance = StarDistance(5, 0) * 16384;
    ASSERT_GT(distance, 0);
    EXPECT_EQ(StarshipTravelTime(ship, 5), distance / (20 * DriveThrustScale * 50));
    ship->navigator->speed = 7;
    EXPECT_EQ(StarshipTravelTime(ship, 5), distance / (7 * 50));
    ship->navigator->jumpState = 1;
    EXPECT_EQ(StarshipTravelTime(ship, 5), 0);
    ship->navigator->jumpState = 0;

    // From (0, 500) to (0, 900): the x coordinates match but the ship is not there.
    ship->navigator->speed = 10;
    ship->navigator->turnLimit = 15;
    Destination there;
    there.x = 0;
    there.y = 900;
    there.star = 0;
    EXPECT_EQ(EstimatePathCost(ship, there), 400 / 100 + 1 + 6);
    there.y = 500;
    EXPECT_EQ(EstimatePathCost(ship, there), 0);
    // Two drives weigh each leg (2 - 1) x 10 + 1.
    ASSERT_GE(AddComponentByCode(ship->componentSet.get(), "RoDr", 0, 0, 0), 0);
    ship->navigator->speed = 10;
    there.y = 900;
    EXPECT_EQ(EstimatePathCost(ship, there), 400 / 100 + 11 + 6);
}

}  // namespace
