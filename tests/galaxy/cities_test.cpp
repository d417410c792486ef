// Cities: names, info lines, and what a hit on one does to its world.
#include <gtest/gtest.h>

#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/technology_item.h"

namespace {

// Hits without this flag are halved before anything else: at city level 0, a hit of 10 takes 5
// people, and with the flag it takes 10.
constexpr uint32_t FullDamage = 0x4000;

// Each test gets fresh civilizations and planet records, makes worlds on those records through
// Make, and strikes single cities through Hit, which plays an attack from start to end.
class Cities : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
    }
    void TearDown() override {
        // Attacks go first, while the cities they were aimed at still exist; the planet records go
        // last, in the reverse order of SetUp.
        ReleaseAttacks();
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    // Every call uses up the next record, so one test can make at most 16 worlds. The record's
    // size and type are filled in before WorldInit gets its index. At size index 3 a world has
    // four cities, and the people are spread over them: 40 people make 10 per city.
    World* Make(int32_t people, const char* planet = "Terra", int8_t owner = 2) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = 3;
        record->planetType = 1;
        record->x = record->y = 1000;
        SetPlanetRecordName(record, planet);
        return Keep(WorldInit(owner, 0, record->index, people, 0));
    }
    static City* CityOf(World* w, int32_t i) { return PtrListGetPtr<City>(&w->cities, i); }
    // Only city `keep` stays in play.
    static void LeaveOneCity(World* w, int32_t keep) {
        // The other cities are hidden, not taken off the list, so list positions stay valid. Their
        // people are not moved, so a test that wants exact losses then puts the whole population
        // into the city it kept.
        for (int32_t i = 0; i < PtrListCount(&w->cities); ++i)
            if (i != keep) CityOf(w, i)->lifeState = LifeHidden;
    }
    // A landed hit on the city; returns the people the world lost.
    static int32_t Hit(City* city, int32_t damage, uint32_t flags) {
        const int32_t before = city->world->PopulationCount();
        AttackEvent* const attack = NewAttackEvent(nullptr, city, 0, 0, 0, nullptr);
        SetHitResult(&attack->hit, 0, damage, HitLanded, flags);
        // OnAttacked applies the result already stored in the event, so SetHitResult has to come
        // first. ClearAttacker ends the attack, which is when emptied cities and lost worlds drop
        // out, and it must run before the event is released.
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
    // The Greek letter follows the city's index, so 2 is Gamma and 3 is Delta. The 15-letter
    // planet name checks that a long name is not cut off.
    EXPECT_STREQ(CityOf(Make(40, "Abcdefghijklmno"), 3)->GetName(), "Abcdefghijklmno City Delta");
    ASSERT_EQ(CityOf(w, 0)->GetInfoText(), 2);
    EXPECT_STREQ(InfoTextLines[0], "Frontier City");
    EXPECT_STREQ(InfoTextLines[1], "Population: 10");
    w->cityLevel = 3;
    // InfoTextLines is shared by all callers, so the text has to be built again before the new
    // level shows.
    CityOf(w, 0)->GetInfoText();
    EXPECT_STREQ(InfoTextLines[0], "Starlight City");
}

TEST_F(Cities, ACityJoinsItsWorldOnceAndLeavesItWhenDeleted) {
    World* const w = Make(40);
    const int32_t n = PtrListCount(&w->cities);
    ASSERT_EQ(n, WorldCityCount(w->SizeIndex()));
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(CityOf(w, i)->index, i);
    City* const last = CityOf(w, n - 1);
    last->lifeState = LifeBeingDestroyed;
    AddToDeleteList(last);
    DeletePendingObjects(1);
    EXPECT_EQ(PtrListCount(&w->cities), n - 1);
    // The city is already deleted here, so its address serves only as a number to search for and
    // must not be dereferenced. 0 is the answer for a pointer the list does not hold.
    EXPECT_EQ(PtrListIndexOf(&w->cities, reinterpret_cast<uintptr_t>(last)), 0);
}

// A world without components and one city: all the damage left after halving and protection
// falls on the people.
TEST_F(Cities, HalvingAndProtectionNeverZeroANonzeroHit) {
    // At level 3 the 10 is first halved to 5, and protection leaves 1. At level 2 a full 10 leaves
    // 6. A hit of 1 would halve to 0 in whole numbers, yet still kills 1, while a hit of 0 stays
    // 0.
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
        // The loop above also stops when no further component can be added, so the total is
        // checked here. An eighth of 80 is 10, exactly the quarter of a hit of 40 that four cities
        // pass on.
        ASSERT_GE(RemainingHitPoints(w->componentSet.get(), 0), 80);
        if (active == 1) {
            LeaveOneCity(w, 0);
            CityOf(w, 0)->people = 160;
        }
        const int32_t hitPoints = RemainingHitPoints(w->componentSet.get(), 0);
        const int32_t killed = Hit(CityOf(w, 0), 40, FullDamage);
        EXPECT_EQ(hitPoints - RemainingHitPoints(w->componentSet.get(), 0), active == 1 ? 20 : 10) << active;
        // What the components do not absorb falls on the people: 40 - 20 = 20 with one city, 40 -
        // 10 = 30 with four. With 160 people each of the four cities holds 40, enough to lose 30.
        EXPECT_EQ(killed, active == 1 ? 20 : 30) << active;
    }
}

TEST_F(Cities, HeavyLossesAskTheGovernorToEvacuate) {
    World* const w = Make(40);
    ASSERT_TRUE(w->commander);
    LeaveOneCity(w, 0);
    CityOf(w, 0)->people = 40;
    Hit(CityOf(w, 0), 15, FullDamage);
    // Bit 0x400 of the request mask is the evacuation request. With 25 of 40 people left it stays
    // clear; one more death brings 24 and sets it.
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
    // Gamma holds 10 of the 40 people, so 200 empties it even after the components take their
    // share.
    Hit(gamma, 200, FullDamage | HitPassesShields);
    EXPECT_EQ(gamma->people, 0);
    EXPECT_EQ(gamma->lifeState, LifeRemoved);
    EXPECT_EQ(w->componentSet->shieldsPerSide[2], 0);
    EXPECT_EQ(w->componentSet->shieldsPerSide[0], 1);
    EXPECT_EQ(w->componentSet->shieldsPerSide[1], 1);
    EXPECT_EQ(CityOf(w, 1)->lifeState, LifeNormal);
    // A new shield passes over the emptied city's side, though it holds the fewest.
    const int32_t cities = PtrListCount(&w->cities);
    const int32_t at = AddComponentByCode(w->componentSet.get(), "LaSc", 0, 0, 0);
    ASSERT_GE(at, 0);
    // Sides 2 and 3 both hold no shield while 0 and 1 hold one each, so picking the emptiest side
    // alone could choose side 2. Side 3 wins because its city, found as side modulo city count, is
    // still in play.
    const int32_t side = GetComponent(w->componentSet.get(), at)->mountSide;
    EXPECT_EQ(w->componentSet->shieldsPerSide[2], 0);
    EXPECT_EQ(side, 3) << "side 3 stands for city " << 3 % cities;
    EXPECT_EQ(CityOf(w, side % cities)->lifeState, LifeNormal);
}

TEST_F(Cities, ComponentDamageIsCappedByRemainingHitPoints) {
    World* const w = Make(40);
    // The return value is the damage left over. With no components nothing is absorbed, so all 7
    // come back and the world is hidden.
    EXPECT_EQ(WorldDamageComponents(w, 7, 0), 7);
    EXPECT_EQ(w->lifeState, LifeHidden);

    World* const held = Make(40);
    auto* const governor = dynamic_cast<WorldGovernor*>(held->commander.get());
    ASSERT_TRUE(governor);
    // A value other than 0, so that the reset caused by the damage can be seen.
    governor->idleCounter = 9;
    const int32_t index = AddComponentByCode(held->componentSet.get(), "FiGe", 0, 0, 0);
    Component* const c = GetComponent(held->componentSet.get(), index);
    const int32_t unit = ComponentType(*c)->DamageUnit();
    // Leaves exactly 16 hit points, counted in the component's damage units. The first call may
    // take 16 / 8 = 2 and returns 98; the exact call takes the remaining 14 and returns 86.
    c->damage = ComponentType(*c)->Durability() - 16 * unit;
    // Four active cities: an eighth of the 16 points left.
    EXPECT_EQ(WorldDamageComponents(held, 100, 0), 98);
    EXPECT_EQ(c->damage, ComponentType(*c)->Durability() - 14 * unit);
    EXPECT_EQ(governor->idleCounter, 0);
    // Exact: the component goes, and with it the world's last one.
    EXPECT_EQ(WorldDamageComponents(held, 100, 1), 86);
    EXPECT_EQ(held->componentSet->installed, 0);
    EXPECT_EQ(held->lifeState, LifeHidden);
}

// The boarding itself moves no one yet, so the people it would take are taken by hand.
TEST_F(Cities, AnAssaultLeavingAQuarterOrLessOfThePlanetAsksToEvacuate) {
    const int32_t size = PlanetSizeValue(Make(10)->SizeIndex(), 1);
    // With a size of at least 40 a quarter is 10 or more, so the cases with 5 people lie below it.
    // There the loss decides: 5 to 4 asks to evacuate, 5 to 5 does not.
    ASSERT_GE(size, 40);
    struct Case {
        int32_t before, after;
        bool evacuate;
    } const cases[] = {
        {size, size / 4, true}, {size, size / 4 + 2, false}, {5, 4, true}, {5, 5, false}, {size, size, false},
    };
    for (const Case& c : cases) {
        World* const w = Make(c.before);
        ASSERT_EQ(w->PopulationCount(), c.before);
        PersonnelRemoveRoundRobin(&w->population, c.before - c.after);
        // The count before the assault is passed in, since the world itself only knows the people
        // it has now.
        CityAfterAssault(CityOf(w, 0), w->owner, 0, c.before);
        EXPECT_EQ((w->commander->requestMask & 0x400) != 0, c.evacuate) << c.before << " -> " << c.after;
    }
    // Through a real assault: nobody moves, which reads as 500% even for a handful of people.
    World* const few = Make(5);
    City* const city = CityOf(few, 0);
    const int16_t heat = city->heat;
    EXPECT_EQ(Hit(city, 7, HitBoarding), 0);
    // Boarding kills nobody but still heats the city: a hit of 7 adds 1 + 21 = 22.
    EXPECT_EQ(city->heat, heat + 1 + 3 * 7);
    EXPECT_FALSE(few->commander->requestMask & 0x400);
    EXPECT_EQ(few->lifeState, LifeNormal);
}

TEST_F(Cities, AWorldLeftWithoutPeopleOrComponentsIsLostWhenTheAttackEnds) {
    World* const home = Make(10, "Terra", 1);
    ASSERT_EQ(PlayerWorldCount(human), 1);
    LeaveOneCity(home, 0);
    CityOf(home, 0)->people = 10;
    // Drops earlier news, so the search below sees only what this hit caused.
    testnews::TakeQueuedTexts();
    Hit(CityOf(home, 0), 200, FullDamage);
    EXPECT_EQ(home->PopulationCount(), 0);
    EXPECT_EQ(home->lifeState, LifeBeingDestroyed);
    // The cities hidden by LeaveOneCity are removed too, not just the one that was hit.
    for (int32_t i = 0; i < PtrListCount(&home->cities); ++i) EXPECT_EQ(CityOf(home, i)->lifeState, LifeRemoved);
    EXPECT_NE(testnews::TakeQueuedTexts().find(": Terra was destroyed!"), std::string::npos);
    // This was the player's only world, so losing it also settles the player's fate.
    EXPECT_EQ(human->fate, 1);

    // A computer world keeping components and people stands; one without components falls
    // quietly, and its owner, holding another world, plays on.
    World* const armed = Make(40);
    World* const bare = Make(40);
    ASSERT_GE(AddComponentByCode(armed->componentSet.get(), "FiGe", 0, 0, 0), 0);
    Hit(CityOf(armed, 0), 4, FullDamage);
    // City 0 has 10 people, so 4 damage empties neither world. They differ only in the component,
    // and that alone decides which one stands.
    Hit(CityOf(bare, 0), 4, FullDamage);
    EXPECT_EQ(armed->lifeState, LifeNormal);
    EXPECT_EQ(bare->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(testnews::TakeQueuedTexts(), "");
    EXPECT_EQ(computer->fate, 0);
}

}  // namespace
