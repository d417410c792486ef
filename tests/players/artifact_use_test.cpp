// What artifacts check and do on real ships and worlds, who accepts a find, and the owner's
// automatic spending on a unit that asks for help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/player_artifacts.h"
#include "players/player_facts.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

class ArtifactUse : public testplayers::Civilizations {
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
        // The computer knows the first shield and armor.
        for (const char* code : {"LaSc", "CeAr"})
            computer->research->itemStates[static_cast<size_t>(FindTechnologyItem(code)->serial)] = ItemKnown;
    }
    void TearDown() override {
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    static int32_t Serial(const char* code) { return ArtifactSerial(FindArtifactByName(code)); }
    static void Hold(Player* p, std::initializer_list<const char*> codes) {
        while (UnitArtifactCount(p) > 0) RemoveUnitArtifact(p, 0);
        for (const char* code : codes) AddUnitArtifact(p, Serial(code));
    }
    Starship* Ship(int32_t hull = 0) {
        Starship* const ship = Keep(StarshipInit("Helper", 2, -1, 1000, 1000, hull, 0, 0));
        ship->lifeState = LifeNormal;
        return ship;
    }
    static int32_t Count(SpaceObject* unit, const char* code) {
        ComponentSet* const set = unit->componentSet.get();
        int32_t n = 0;
        for (int32_t i = 0; i < set->installed; ++i) {
            const Component* const c = GetComponent(set, i);
            if (c && c->inUse && std::string(ComponentType(*c)->Code()) == code) ++n;
        }
        return n;
    }
    World* world = nullptr;
};

// With five or more held, a kind held twice comes with odds 100 / 3; with fewer, never a second.
TEST_F(ArtifactUse, FindsAreAcceptedByWhatIsHeld) {
    const Artifact* const repairs = FindArtifactByName("Repa");
    Hold(computer, {"Repa", "Repa", "Rech", "PoTo", "Expe", "Upsz"});
    SetRandomSeed(4);
    int32_t yes = 0;
    for (int32_t i = 0; i < 3000; ++i) yes += WillUseArtifact(repairs, computer->id, 0);
    // RandomPercent is a byte modulo 100: values below 33 come 99 times in 256.
    EXPECT_NEAR(yes, 3000 * 99 / 256, 100);
    Hold(computer, {"Repa", "Rech", "PoTo"});
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(WillUseArtifact(repairs, computer->id, 0), 0);
    EXPECT_EQ(WillUseArtifact(FindArtifactByName("Expe"), computer->id, 0), 1);
    EXPECT_EQ(WillUseArtifact(repairs, 0, 1), 0);
    // A player ability it already has is refused even when forced.
    const Artifact* const ability = FindArtifactByName("#cos");
    EXPECT_EQ(WillUseArtifact(ability, computer->id, 1), 1);
    AddSpecialAbility(computer, FindSpecialAbility("#cos"));
    EXPECT_EQ(WillUseArtifact(ability, computer->id, 1), 0);
}

// Target checks by kind, on a ship and on a world.
TEST_F(ArtifactUse, KindsCheckTheirTarget) {
    Starship* const scout = Ship(0);
    Starship* const cruiser = Ship(5);
    world->lifeState = LifeNormal;
    struct Case {
        const char* code;
        SpaceObject* target;
        int32_t expected;
    };
    const Case cases[] = {
        {"Upgr", scout, 0},     {"Upgr", world, 0},   {"Upsz", cruiser, 0}, {"$500", world, 1},
        {"$500", scout, 0},     {"BeDr", world, 0},   {"KiPl", world, 0},   {"KiPl", scout, 1},
        {"Invi", world, 1},     {"RaIn", world, 0},   {"#sce", scout, 1},   {"Fold", world, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ArtifactCanUseOn(FindArtifactByName(k.code), k.target), k.expected) << k.code;
    // Installed, the kind's component sets its unit flag and the kind is of no further use.
    Hold(computer, {"Invi"});
    EXPECT_EQ(UseArtifactByCode(computer, scout, "Invi"), 1);
    EXPECT_TRUE(HasUnitFlags(scout, 0x200));
    EXPECT_EQ(ArtifactCanUseOn(FindArtifactByName("Invi"), scout), 0);
}

// Best shields go once per active city on a world; riches are paid on receipt and never held; a
// "!" kind that cannot be used is spent for nothing.
TEST_F(ArtifactUse, EffectsOnReceiptAndUse) {
    world->lifeState = LifeNormal;
    const int32_t cities = WorldActiveCityCount(world);
    ASSERT_GT(cities, 0);
    Hold(computer, {"BeSh"});
    EXPECT_EQ(UseArtifactByCode(computer, world, "BeSh"), 1);
    EXPECT_EQ(Count(world, "LaSc"), cities);
    EXPECT_EQ(UnitArtifactCount(computer), 0);

    const int32_t cash = computer->cash;
    ApplyUpgradeArtifact(computer, Serial("$500"));
    EXPECT_EQ(computer->cash, cash + 500);
    EXPECT_EQ(UnitArtifactCount(computer), 0);

    Starship* const ship = Ship(0);
    Hold(computer, {"!UpP", "!UpP"});
    EXPECT_EQ(UseArtifactByCode(computer, ship, "!UpP"), 0);
    EXPECT_EQ(UnitArtifactCount(computer), 1);

    // Research artifacts without a research state are only held.
    computer->research.reset();
    Hold(computer, {});
    ApplyUpgradeArtifact(computer, Serial("Upgr"));
    EXPECT_EQ(UnitArtifactCount(computer), 1);
}

// Repairs leave every part like new and fill an assault pod's troops with 10 Security; only a
// human owner hears of it.
TEST_F(ArtifactUse, RepairsRestorePartsAndRefillPodsWithNewsForTheHumanOnly) {
    for (Player* owner : {computer, human}) {
        Starship* const ship = Keep(StarshipInit("Mender", static_cast<int8_t>(owner->id), -1, 1000, 1000, 3, 0, 0));
        ship->lifeState = LifeNormal;
        ComponentSet* const set = ship->componentSet.get();
        const int32_t generator = AddComponentByCode(set, "FiGe", 0, 0, 0);
        const int32_t pod = AddComponentByCode(set, "AsPo", 0, 0, 0);
        ASSERT_NE(generator, NoComponent);
        ASSERT_NE(pod, NoComponent);
        Component* const worn = GetComponent(set, generator);
        worn->damage = 3;
        Component* const assault = GetComponent(set, pod);
        ASSERT_NE(assault->troops, nullptr);
        *assault->troops = Personnel{{0, 0, 0, 0, 0}, std::max(assault->troops->capacity, 10)};
        Hold(owner, {"Repa"});
        ClearEventLine();
        EXPECT_EQ(UseArtifactByCode(owner, ship, "Repa"), 1);
        EXPECT_EQ(worn->damage, 0);
        EXPECT_EQ(assault->troops->count[2], 10);
        const std::string line = EventLine.text ? EventLine.text : "";
        if (owner->human)
            EXPECT_EQ(line, std::string(CurrentDateText()) + ": Artifact repaired and topped up all components on " +
                                ship->GetName());
        else
            EXPECT_EQ(line, "") << "a computer's repairs are not news";
    }
    ClearEventLine();
}

// A unit under attack: a computer's shielded ship asking for armor tries its artifacts in the
// order of the rules; a human without artifact automation spends nothing.
TEST_F(ArtifactUse, HitUnitSpendsArtifactsByItsRequests) {
    Starship* const ship = Ship(0);
    ASSERT_NE(AddComponentByCode(ship->componentSet.get(), "LaSc", 0, 0, 0), NoComponent);
    ship->commander->requestMask = 1 | 2;
    // Only armor left to try: "Invi" would come first, then best shields (it has shields).
    Hold(computer, {"BeAr", "Repa"});
    ApplyUnitArtifacts(ship);
    EXPECT_EQ(UnitArtifactCount(computer), 1);
    EXPECT_EQ(std::string(UnitArtifactAt(computer, 0)->code), "Repa");
    EXPECT_EQ(ship->commander->requestMask & 3, 0u);
    ship->commander->requestMask = 1 | 2;
    Hold(computer, {"Repa", "Invi"});
    ApplyUnitArtifacts(ship);
    EXPECT_EQ(std::string(UnitArtifactAt(computer, 0)->code), "Repa");
    EXPECT_TRUE(HasUnitFlags(ship, 0x200));

    Starship* const own = Keep(StarshipInit("Mine", 1, -1, 1000, 1000, 0, 0, 0));
    own->lifeState = LifeNormal;
    own->commander = std::make_unique<Commander>();
    own->commander->requestMask = 1 | 2;
    Hold(human, {"Invi", "Repa"});
    human->automationBits &= ~1u;
    ApplyUnitArtifacts(own);
    EXPECT_EQ(UnitArtifactCount(human), 2);
    EXPECT_FALSE(HasUnitFlags(own, 0x200));
}

// A shielded computer ship asking for armour again and again: ram shields come along once, then
// invulnerability, best shields, best armor and repairs are spent in that order.
TEST_F(ArtifactUse, ArmourRequestsSpendTheKindsInTurn) {
    Starship* const ship = Keep(StarshipInit("Bulwark", 2, -1, 1000, 1000, 3, 0, 0));
    ship->lifeState = LifeNormal;
    ASSERT_NE(AddComponentByCode(ship->componentSet.get(), "LaSc", 0, 0, 0), NoComponent);
    Hold(computer, {"Repa", "BeAr", "BeSh", "Invi", "RaIn"});
    const std::vector<std::vector<std::string>> left = {
        {"Repa", "BeAr", "BeSh"}, {"Repa", "BeAr"}, {"Repa"}, {}};
    for (size_t call = 0; call < left.size(); ++call) {
        ship->commander->requestMask = RequestProtection | RequestProtection * 2;
        ApplyUnitArtifacts(ship);
        std::vector<std::string> held;
        for (int32_t i = 0; i < UnitArtifactCount(computer); ++i) held.push_back(UnitArtifactAt(computer, i)->code);
        EXPECT_EQ(held, left[call]) << "call " << call;
        EXPECT_EQ(ship->commander->requestMask & 3, 0u) << "call " << call;
    }
    EXPECT_TRUE(HasUnitFlags(ship, 0x100 | 0x200) == (0x100 | 0x200));
}

// Ability kinds go to a unit while it holds fewer than the limit.
TEST_F(ArtifactUse, AbilityArtifactsStopAtTheLimit) {
    Starship* const ship = Ship(0);
    Hold(computer, {"#sce", "#msc", "#rec", "#pod", "#afd", "Repa"});
    UseAbilityArtifactsOnUnit(computer, ship, 9, 4);
    EXPECT_EQ(UnitSpecialAbilityCount(ship), 4);
    EXPECT_EQ(UnitArtifactCount(computer), 2);
    UseAbilityArtifactsOnUnit(computer, ship, 9, 4);
    EXPECT_EQ(UnitArtifactCount(computer), 2);
}

}  // namespace
