// Which installed component a new one displaces, which one a world can spare for a ship, and the
// refit that stores, swaps or scraps the displaced one; on real ships and worlds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "command/commander.h"
#include "galaxy/cities.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

class DesignRating : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
        PlanetRecord* const record = GetPlanetRecord(0);
        record->sizeIndex = 3;
        record->planetType = 1;
        record->x = record->y = 1000;
        SetPlanetRecordName(record, "Terra");
        world = Keep(WorldInit(2, 0, record->index, 150, 0));
    }
    void TearDown() override {
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    Starship* Ship(const std::vector<const char*>& codes, int32_t hull = 0) {
        Starship* const ship = Keep(StarshipInit("Refit", 2, -1, 1000, 1000, hull, 0, 0));
        for (const char* code : codes) EXPECT_NE(AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0), NoComponent);
        return ship;
    }
    static std::string CodeAt(SpaceObject* unit, int32_t index) {
        const Component* const c = GetComponent(unit->componentSet.get(), index);
        return c && c->inUse ? ComponentType(*c)->Code() : "";
    }
    static int32_t Count(SpaceObject* unit, const char* code) {
        ComponentSet* const set = unit->componentSet.get();
        int32_t n = 0;
        for (int32_t i = 0; i < set->installed; ++i)
            if (CodeAt(unit, i) == code) ++n;
        return n;
    }
    static int32_t IndexOf(SpaceObject* unit, const char* code, int32_t nth = 0) {
        ComponentSet* const set = unit->componentSet.get();
        for (int32_t i = 0; i < set->installed; ++i)
            if (CodeAt(unit, i) == code && nth-- == 0) return i;
        return -1;
    }
    World* world = nullptr;
};

// A destroyed component goes first whatever its kind; without one the rating picks by kind.
TEST_F(DesignRating, DestroyedComponentIsDisplacedFirst) {
    Starship* const ship = Ship({"FiGe", "ElCo", "RoDr", "LaSc", "CeAr", "DlBe"});
    int32_t index = NoComponent, size = 0;
    const int32_t intact = RateComponentForDesign(ship->componentSet.get(), "LaSc", &index, &size, nullptr, 0, 0);
    ASSERT_NE(index, NoComponent);
    for (const char* code : {"FiGe", "ElCo", "LaSc", "CeAr"}) {
        GetComponent(ship->componentSet.get(), IndexOf(ship, code))->destroyed = 1;
        const int32_t score = RateComponentForDesign(ship->componentSet.get(), "LaSc", &index, &size, nullptr, 0, 0);
        EXPECT_EQ(CodeAt(ship, index), code);
        EXPECT_GT(score, intact) << code;
        EXPECT_GT(score, 10000) << code;
        EXPECT_EQ(size, 1);
        GetComponent(ship->componentSet.get(), IndexOf(ship, code))->destroyed = 0;
    }
    // Excluded components are never named; an unknown code rates 0 and names none.
    const int8_t all[] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(RateComponentForDesign(ship->componentSet.get(), "LaSc", &index, &size, all, 6, 0), -999999);
    EXPECT_EQ(index, NoComponent);
    EXPECT_EQ(RateComponentForDesign(ship->componentSet.get(), "Nope", &index, &size, nullptr, 0, 0), 0);
    EXPECT_EQ(index, NoComponent);
}

// The codes the served ship's refit still means to fit protect one component each.
TEST_F(DesignRating, PlannedCodesProtectOneComponentEach) {
    ComponentSet* const set = world->componentSet.get();
    for (const char* code : {"CeAr", "CeAr", "CeAr"}) ASSERT_NE(AddComponentByCode(set, code, 0, 0, 0), NoComponent);
    // Worn armor rates highest, the first of equals wins.
    for (int32_t nth = 0; nth < 3; ++nth) GetComponent(set, IndexOf(world, "CeAr", nth))->damage = 1000;
    Starship* const ship = Ship({"FiGe"});
    world->servedUnit = ship;
    int32_t index = NoComponent;
    struct Case {
        std::vector<const char*> plan;
        int32_t expectedNth;  // -1: none left
    };
    for (const Case& k : {Case{{}, 0}, Case{{"CeAr"}, 1}, Case{{"CeAr", "CeAr"}, 2}, Case{{"CeAr", "CeAr", "CeAr"}, -1}}) {
        PtrListClear(&ship->commander->targets[CommanderInstallCodes]);
        // A served ship other than the world plans at most 2 places: each armor takes 1.
        for (const char* code : k.plan) PtrListAppendPtr(&ship->commander->targets[CommanderInstallCodes], code);
        RateComponentForDesign(set, "LaSc", &index, nullptr, nullptr, 0, 0);
        if (k.plan.size() > 2) EXPECT_EQ(index, IndexOf(world, "CeAr", 2)) << "the third code does not fit";
        else if (k.expectedNth < 0) EXPECT_EQ(index, NoComponent);
        else EXPECT_EQ(index, IndexOf(world, "CeAr", k.expectedNth)) << k.plan.size();
    }
    world->servedUnit = nullptr;
}

// Two whole generators that easily cover what is left: a spare generator goes instead, freeing one
// place, when a weapon whose balance was tested would otherwise be named.
TEST_F(DesignRating, SpareGeneratorGivesWayForANewDrive) {
    Starship* const ship = Ship({"FiGe", "FiGe", "RoDr", "DlBe"});
    ComponentSet* const set = ship->componentSet.get();
    int32_t index = NoComponent, size = 0;
    EXPECT_EQ(RateComponentForDesign(set, "RoDr", &index, &size, nullptr, 0, 0), 5935 + 1000);
    EXPECT_EQ(CodeAt(ship, index), "FiGe");
    EXPECT_EQ(size, 1);
    // With one generator nothing is spare: the weapon is named.
    Starship* const lean = Ship({"FiGe", "RoDr", "DlBe"});
    RateComponentForDesign(lean->componentSet.get(), "RoDr", &index, &size, nullptr, 0, 0);
    EXPECT_EQ(CodeAt(lean, index), "DlBe");
    // A weapon that clearly outscores the spare generator is still named itself.
    Starship* const worn = Ship({"FiGe", "FiGe", "RoDr", "DlBe"});
    GetComponent(worn->componentSet.get(), IndexOf(worn, "DlBe"))->destroyed = 1;
    RateComponentForDesign(worn->componentSet.get(), "RoDr", &index, &size, nullptr, 0, 0);
    EXPECT_EQ(CodeAt(worn, index), "DlBe");
}

// What a world or ship can do without, by category.
TEST_F(DesignRating, SpareOnlyWhatIsNotTheLastOfItsKind) {
    Starship* const taker = Ship({});
    struct Case {
        std::vector<const char*> codes;
        const char* wanted;
        int32_t expected;
    };
    const Case cases[] = {
        {{"FiGe"}, "FiGe", 0},
        {{"FiGe", "FiGe"}, "FiGe", 1},
        {{"ElCo"}, "ElCo", 0},
        {{"ElCo", "ElCo"}, "ElCo", 1},
        {{"FiGe", "RoDr"}, "RoDr", 0},
        // A computer's ship keeps two weapons.
        {{"DlBe"}, "DlBe", 0},
        {{"DlBe", "DlBe"}, "DlBe", 1},
        {{"CeAr"}, "CeAr", 1},
        {{}, "CeAr", 0},
    };
    for (const Case& k : cases) {
        Starship* const giver = Ship(k.codes);
        EXPECT_EQ(CanSpareComponent(giver->componentSet.get(), taker, k.wanted), k.expected) << k.wanted;
        EXPECT_EQ(CanSpareComponent(giver->componentSet.get(), giver, k.wanted), 0);
    }
    EXPECT_EQ(CanSpareComponent(taker->componentSet.get(), nullptr, "Nope"), 0);
}

// Mode 2 only hands over the very type; other modes take the best of the category.
TEST_F(DesignRating, ChooseComponentToGiveByMode) {
    Starship* const giver = Ship({"FiGe", "FuGe"});
    Starship* const taker = Ship({});
    const int32_t fusion = IndexOf(giver, "FuGe");
    const int32_t fission = IndexOf(giver, "FiGe");
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), taker, "FiGe", 2), fission);
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), taker, "FuGe", 2), fusion);
    // The very type still earns its bonus in mode 0, unless it is worn below half.
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), taker, "FiGe", 0), fission);
    GetComponent(giver->componentSet.get(), fission)->damage = ComponentType(*GetComponent(giver->componentSet.get(), fission))->Durability() * 6 / 10;
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), taker, "FiGe", 0), fusion);
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), taker, "FiGe", 2), -1);
    EXPECT_STREQ(ComponentCodeToRefit(giver->componentSet.get(), taker, "FiGe", 0), "FuGe");
    EXPECT_EQ(ChooseComponentToGive(giver->componentSet.get(), giver, "FiGe", 0), 0);
}

// At a world, the displaced component goes into the world's stock when it has room, is swapped
// for a stocked one of the new code when sizes match and the class differs, else is scrapped.
TEST_F(DesignRating, RefitStoresSwapsOrScrapsByTheWorldsRoom) {
    struct Case {
        int32_t worldRoom;     // free places left on the world
        bool stockNew;         // the world holds one of the new code
        const char* expect;    // "stored", "swapped" or "scrapped"
        int32_t result;
    };
    const Case cases[] = {
        {3, false, "stored", 1},
        {0, false, "scrapped", 1},
        {0, true, "swapped", 0},
    };
    for (const Case& k : cases) {
        World* const w = Keep(WorldInit(2, 0, GetPlanetRecord(1 + static_cast<int32_t>(&k - cases))->index, 150, 0));
        ComponentSet* const stock = w->componentSet.get();
        if (k.stockNew) ASSERT_NE(AddComponentByCode(stock, "LaSc", 0, 0, 0), NoComponent);
        while (GetFreeSpace(stock) > k.worldRoom) ASSERT_NE(AddComponentByCode(stock, "ElCo", 0, 0, 0), NoComponent);
        Starship* const ship = Ship({"FiGe", "CeAr"});
        ComponentSet* const set = ship->componentSet.get();
        GetComponent(set, IndexOf(ship, "CeAr"))->destroyed = 1;
        const int32_t armorBefore = Count(w, "CeAr");
        EXPECT_EQ(RefitUnitComponent(set, "LaSc", w, 0, 0), k.result) << k.expect;
        EXPECT_EQ(Count(ship, "CeAr"), 0) << k.expect;
        const std::string outcome = Count(w, "CeAr") > armorBefore ? (Count(ship, "LaSc") ? "swapped" : "stored")
                                                                   : "scrapped";
        EXPECT_EQ(outcome, k.expect);
    }
    // With scrap set the place scraps it even with room; a world scraps its own.
    Starship* const ship = Ship({"FiGe", "CeAr"});
    GetComponent(ship->componentSet.get(), IndexOf(ship, "CeAr"))->destroyed = 1;
    EXPECT_EQ(RefitUnitComponent(ship->componentSet.get(), "LaSc", world, 0, 1), 1);
    EXPECT_EQ(Count(world, "CeAr"), 0);
    ASSERT_NE(AddComponentByCode(world->componentSet.get(), "CeAr", 0, 0, 0), NoComponent);
    const int32_t before = world->componentSet->installed;
    EXPECT_EQ(RefitUnitComponent(world->componentSet.get(), "LaSc", nullptr, 0, 0), 1);
    EXPECT_EQ(world->componentSet->installed, before - 1);
}

}  // namespace
