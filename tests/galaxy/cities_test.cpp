// Cities: names, info lines, and what a hit on one does to its world.
#include <gtest/gtest.h>

#include "../support/players_fixture.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "galaxy/cities.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t FullDamage = 0x4000;

class Cities : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
    }
    void TearDown() override {
        ReleaseAttacks();
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    World* Make(int32_t people, const char* planet = "Terra") {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = 3;
        record->planetType = 1;
        record->x = record->y = 1000;
        SetPlanetRecordName(record, planet);
        return Keep(WorldInit(2, 0, record->index, people, 0));
    }
    static City* CityOf(World* w, int32_t i) { return PtrListGetPtr<City>(&w->cities, i); }
    // Only city `keep` stays in play.
    static void LeaveOneCity(World* w, int32_t keep) {
        for (int32_t i = 0; i < PtrListCount(&w->cities); ++i)
            if (i != keep) CityOf(w, i)->lifeState = LifeHidden;
    }
    // A landed hit on the city; returns the people the world lost.
    static int32_t Hit(City* city, int32_t damage, uint32_t flags) {
        const int32_t before = city->world->PopulationCount();
        AttackEvent* const attack = NewAttackEvent(nullptr, city, 0, 0, 0, nullptr);
        SetHitResult(&attack->hit, 0, damage, HitLanded, flags);
        city->OnAttacked(attack);
        city->ClearAttacker(attack);
        ReleaseAttackEvent(attack);
        return before - city->world->PopulationCount();
    }
    int32_t next_ = 0;
};

TEST_F(Cities, NamedAfterTheirPlanetAndTellTheirLevel) {
    World* const w = Make(40);
    EXPECT_STREQ(CityOf(w, 2)->GetName(), "Terra City Gamma");
    EXPECT_STREQ(CityOf(Make(40, "Abcdefghijklmno"), 3)->GetName(), "Abcdefghijklmno City Delta");
    ASSERT_EQ(CityOf(w, 0)->GetInfoText(), 2);
    EXPECT_STREQ(InfoTextLines[0], "Frontier City");
    EXPECT_STREQ(InfoTextLines[1], "Population: 10");
    w->cityLevel = 3;
    CityOf(w, 0)->GetInfoText();
    EXPECT_STREQ(InfoTextLines[0], "Starlight City");
}

// A world without components and one city: all the damage left after halving and protection
// falls on the people.
TEST_F(Cities, HalvingAndProtectionNeverZeroANonzeroHit) {
    struct Case {
        int32_t level, damage;
        uint32_t flags;
        int32_t killed;
    } const cases[] = {
        {0, 10, 0, 5}, {3, 10, 0, 1}, {0, 10, FullDamage, 10}, {2, 10, FullDamage, 6}, {3, 1, 0, 1}, {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        World* const w = Make(100);
        LeaveOneCity(w, 0);
        w->cityLevel = static_cast<uint16_t>(c.level);
        CityOf(w, 0)->people = 100;
        EXPECT_EQ(Hit(CityOf(w, 0), c.damage, c.flags), c.killed) << c.level << " " << c.damage;
    }
}

TEST_F(Cities, ComponentsTakeHalfWithOneActiveCityAQuarterWithFour) {
    for (const int32_t active : {1, 4}) {
        World* const w = Make(160);
        // Enough hit points that an eighth still holds the whole share.
        while (RemainingHitPoints(w->componentSet.get(), 0) < 80 &&
               AddComponentByCode(w->componentSet.get(), "FiGe", 0, 0, 0) >= 0) {}
        ASSERT_GE(RemainingHitPoints(w->componentSet.get(), 0), 80);
        if (active == 1) {
            LeaveOneCity(w, 0);
            CityOf(w, 0)->people = 160;
        }
        const int32_t hitPoints = RemainingHitPoints(w->componentSet.get(), 0);
        const int32_t killed = Hit(CityOf(w, 0), 40, FullDamage);
        EXPECT_EQ(hitPoints - RemainingHitPoints(w->componentSet.get(), 0), active == 1 ? 20 : 10) << active;
        EXPECT_EQ(killed, active == 1 ? 20 : 30) << active;
    }
}

TEST_F(Cities, HeavyLossesAskTheGovernorToEvacuate) {
    World* const w = Make(40);
    ASSERT_TRUE(w->commander);
    LeaveOneCity(w, 0);
    CityOf(w, 0)->people = 40;
    Hit(CityOf(w, 0), 15, FullDamage);
    EXPECT_FALSE(w->commander->requestMask & 0x400);
    Hit(CityOf(w, 0), 1, FullDamage);
    EXPECT_EQ(w->PopulationCount(), 24);
    EXPECT_TRUE(w->commander->requestMask & 0x400);
}

TEST_F(Cities, AnEmptiedCityLeavesWithItsShieldsWhenTheAttackEnds) {
    World* const w = Make(40);
    for (int32_t i = 0; i < 3; ++i) ASSERT_GE(AddComponentByCode(w->componentSet.get(), "LaSc", 0, 0, 0), 0);
    ASSERT_EQ(w->componentSet->shieldsPerSide[2], 1);
    City* const gamma = CityOf(w, 2);
    Hit(gamma, 200, FullDamage | HitPassesShields);
    EXPECT_EQ(gamma->people, 0);
    EXPECT_EQ(gamma->lifeState, LifeRemoved);
    EXPECT_EQ(w->componentSet->shieldsPerSide[2], 0);
    EXPECT_EQ(w->componentSet->shieldsPerSide[0], 1);
    EXPECT_EQ(w->componentSet->shieldsPerSide[1], 1);
    EXPECT_EQ(CityOf(w, 1)->lifeState, LifeNormal);
}

TEST_F(Cities, ComponentDamageIsCappedByRemainingHitPoints) {
    World* const w = Make(40);
    EXPECT_EQ(WorldDamageComponents(w, 7, 0), 7);
    EXPECT_EQ(w->lifeState, LifeHidden);

    World* const held = Make(40);
    const int32_t index = AddComponentByCode(held->componentSet.get(), "FiGe", 0, 0, 0);
    Component* const c = GetComponent(held->componentSet.get(), index);
    const int32_t unit = ComponentType(*c)->DamageUnit();
    c->damage = ComponentType(*c)->Durability() - 16 * unit;
    // Four active cities: an eighth of the 16 points left.
    EXPECT_EQ(WorldDamageComponents(held, 100, 0), 98);
    EXPECT_EQ(c->damage, ComponentType(*c)->Durability() - 14 * unit);
    // Exact: the component goes, and with it the world's last one.
    EXPECT_EQ(WorldDamageComponents(held, 100, 1), 86);
    EXPECT_EQ(held->componentSet->installed, 0);
    EXPECT_EQ(held->lifeState, LifeHidden);
}

}  // namespace
