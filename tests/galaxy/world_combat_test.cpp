// A world under fire: what a hit on the world itself does to its components and people, the
// governor's requests, the dead planet a planet killer leaves, and where the world aims from.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/players_fixture.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "engine/app.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/technology_item.h"

namespace {

class WorldCombat : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
    }
    void TearDown() override {
        ClearPromptState();
        ReleaseAttacks();
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    World* Make(int32_t people, int8_t owner = 2, int16_t type = 1) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = 3;
        record->planetType = type;
        record->x = record->y = 1000;
        SetPlanetRecordName(record, "Terra");
        return Keep(WorldInit(owner, 0, record->index, people, 0));
    }
    static City* CityOf(World* w, int32_t i) { return PtrListGetPtr<City>(&w->cities, i); }
    static int32_t Install(World* w, const char* code) { return AddComponentByCode(w->componentSet.get(), code, 0, 0, 0); }
    static Component* At(World* w, int32_t i) { return GetComponent(w->componentSet.get(), i); }
    static int32_t Durability(World* w, int32_t i) { return ComponentType(*At(w, i))->Durability(); }
    // A landed hit on the world from the attacker; the attack ends unless kept.
    static void Hit(World* w, int32_t damage, SpaceObject* attacker = nullptr, uint32_t flags = 0) {
        AttackEvent* const attack = NewAttackEvent(attacker, w, 0, 0, 0, nullptr);
        SetHitResult(&attack->hit, 0, damage, HitLanded, flags);
        w->OnAttacked(attack);
        w->ClearAttacker(attack);
        ReleaseAttackEvent(attack);
    }
    int32_t next_ = 0;
};

// Even with people left, a world without components is out of play at its first hit.
TEST_F(WorldCombat, AWorldWithoutComponentsLeavesPlayAtItsFirstHit) {
    World* const w = Make(100);
    ASSERT_EQ(w->componentSet->installed, 0);
    AttackEvent* const attack = NewAttackEvent(nullptr, w, 0, 0, 0, nullptr);
    SetHitResult(&attack->hit, 0, 3, HitLanded, 0);
    w->OnAttacked(attack);
    EXPECT_EQ(w->lifeState, LifeHidden);
    EXPECT_EQ(w->PopulationCount(), 100);
    ReleaseAttackEvent(attack);
}

TEST_F(WorldCombat, AHitAboveTheRemainingHitPointsIsCutAndTheExcessReturned) {
    World* const w = Make(40);
    ASSERT_GE(Install(w, "FiGe"), 0);
    const int32_t rest = RemainingHitPoints(w->componentSet.get(), 0);
    struct Case {
        int32_t damage, excess, left;
    } const cases[] = {{rest + 250, 250, rest}, {rest, 0, rest}, {rest - 1, 0, rest - 1}};
    for (const Case& c : cases) {
        HitResult hit{};
        SetHitResult(&hit, 0, c.damage, HitLanded, 0);
        EXPECT_EQ(w->AbsorbWithShields(&hit), c.excess) << c.damage;
        EXPECT_EQ(HitResultDamage(&hit, -1), c.left);
        EXPECT_EQ(hit.initialDamage, c.excess ? rest : c.damage);
    }
}

// With nobody left on the world every bite falls on its one generator: worn below 30% it asks
// for repairs, worn out it is removed and a new one is asked for.
TEST_F(WorldCombat, AWornComponentAsksForRepairAndALostOneForAReplacement) {
    World* const w = Make(0);
    ASSERT_EQ(Install(w, "FiGe"), 0);
    Commander* const governor = w->commander.get();
    const TechnologyItem* const type = ComponentType(*At(w, 0));
    const int32_t durability = type->Durability(), unit = std::max(type->DamageUnit(), 1);
    // The fewest hits left at which the generator is still at 30%.
    int32_t hits = 1;
    while (hits * unit * 100 / durability < 30) ++hits;
    ASSERT_GT(hits, 1);
    At(w, 0)->damage = durability - hits * unit;
    Hit(w, 1);
    EXPECT_EQ(w->componentSet->installed, 1);
    EXPECT_TRUE(governor->requestMask & RequestGenerators);
    At(w, 0)->damage = durability - unit;
    Hit(w, 1);
    EXPECT_EQ(w->componentSet->installed, 0);
    EXPECT_TRUE(governor->requestMask & (RequestGenerators * 2));
}

// Bites on the people: the governor is asked to evacuate once fewer than a quarter of the
// planet's size value are left (180 for a large world: 45 is a quarter, 44 below).
TEST_F(WorldCombat, LossesBelowAQuarterAskForEvacuation) {
    World* const w = Make(60);
    ASSERT_GE(Install(w, "FiGe"), 0);
    Commander* const governor = w->commander.get();
    SetRandomSeed(7);
    // The generator is mended after each hit, so the bites go on reaching the people.
    const auto hitUntil = [&](int32_t people) {
        for (int32_t i = 0; i < 2000 && w->PopulationCount() >= people && w->lifeState == LifeNormal; ++i) {
            Hit(w, 1);
            At(w, 0)->damage = 0;
        }
    };
    hitUntil(46);
    ASSERT_EQ(w->PopulationCount(), 45);
    EXPECT_FALSE(governor->requestMask & 0x400);
    hitUntil(45);
    ASSERT_EQ(w->PopulationCount(), 44);
    EXPECT_TRUE(governor->requestMask & 0x400);
}

// A world whose cities are all gone has nowhere to shelter its people: a bite on them takes
// them all.
TEST_F(WorldCombat, AWorldWithoutCitiesLosesAllItsPeopleToABiteOnThem) {
    World* const w = Make(60);
    ASSERT_GE(Install(w, "FiGe"), 0);
    while (PtrListCount(&w->cities) > 0) {
        City* const city = CityOf(w, 0);
        city->lifeState = LifeBeingDestroyed;
        AddToDeleteList(city);
        DeletePendingObjects(1);
    }
    SetRandomSeed(1);
    for (int32_t i = 0; i < 50 && w->PopulationCount() > 0; ++i) Hit(w, 1);
    EXPECT_EQ(w->PopulationCount(), 0);
}

// The prompt's unit of another civilization is the attacker: a component's loss is booked twice
// over, a person's three times.
TEST_F(WorldCombat, LossesAreBookedAtTheirSeverity) {
    World* const w = Make(60);
    ASSERT_GE(Install(w, "FiGe"), 0);
    World* const shooter = Make(40, 1);
    PromptState.state = PromptBattles;
    PromptState.object = shooter;
    Relations* const taken = computer->relations.get();
    const int32_t takenBefore = IncreaseDamageTaken(taken, 1, 0);
    const int32_t dealtBefore = IncreaseDamageDealt(human->relations.get(), 2, 0);
    SetRandomSeed(3);
    // Hits of 2 until both the generator and the people took some; the generator is mended
    // after each.
    int32_t onComponent = 0;
    for (int32_t i = 0; i < 100 && (onComponent == 0 || w->PopulationCount() == 60); ++i) {
        const int32_t hitPoints = RemainingHitPoints(w->componentSet.get(), 0);
        Hit(w, 2, shooter);
        onComponent += hitPoints - RemainingHitPoints(w->componentSet.get(), 0);
        At(w, 0)->damage = 0;
    }
    const int32_t onPeople = 60 - w->PopulationCount();
    ASSERT_GT(onComponent, 0);
    ASSERT_GT(onPeople, 0);
    ASSERT_EQ((onComponent + onPeople) % 2, 0);
    const int32_t booked = IncreaseDamageTaken(taken, 1, 0) - takenBefore;
    EXPECT_EQ(booked, 2 * onComponent + 3 * onPeople);
    EXPECT_EQ(IncreaseDamageDealt(human->relations.get(), 2, 0) - dealtBefore, booked);
}

// The governor finishes a world without people when the attack ends; only another player's
// planet killer leaves a dead, irradiated planet behind.
TEST_F(WorldCombat, OnlyAPlanetKillersKillLeavesADeadPlanet) {
    struct Case {
        int8_t shooterOwner;
        uint32_t flags;
        int16_t type, hazard;
    } const cases[] = {{1, HitPlanetKiller, 0, 2}, {1, 0, 3, 1}, {2, HitPlanetKiller, 3, 1}};
    for (const Case& c : cases) {
        World* const w = Make(0, 2, 3);
        w->Record().hazard = 1;
        ASSERT_GE(Install(w, "FiGe"), 0);
        World* const shooter = Make(10, c.shooterOwner);
        Hit(w, 5, shooter, c.flags);
        EXPECT_EQ(w->lifeState, LifeBeingDestroyed);
        EXPECT_EQ(w->Record().planetType, c.type) << int(c.shooterOwner) << " " << c.flags;
        EXPECT_EQ(w->Record().hazard, c.hazard);
    }
}

// Aim: from the live city nearest the target, the first of equal ones; a dead city never. None
// within the bound, the first live city (a square past 32 bits is no near one).
TEST_F(WorldCombat, AWorldAimsFromItsNearestLiveCity) {
    World* const w = Make(100);
    ASSERT_EQ(PtrListCount(&w->cities), 4);
    ASSERT_GE(Install(w, "FiGe"), 0);
    World* const enemy = Make(40, 1);
    City* const target = CityOf(enemy, 0);
    // War, so the world may attack.
    SetRelation(computer->relations.get(), 1, RelationAtWar);
    SetRelation(human->relations.get(), 2, RelationAtWar);
    const int32_t xs[4] = {0, 500, 500, 900};
    for (int32_t i = 0; i < 4; ++i) {
        CityOf(w, i)->x = xs[i];
        CityOf(w, i)->y = 0;
    }
    struct Case {
        int32_t tx, dead, firing;
    } const cases[] = {{480, -1, 1}, {500, -1, 1}, {500, 1, 2}, {-100, -1, 0}, {1000, -1, 3}, {60000, -1, 0}, {66436, 0, 1}};
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 4; ++i) CityOf(w, i)->lifeState = i == c.dead ? LifeHidden : LifeNormal;
        target->x = c.tx;
        target->y = 0;
        w->SetCombatTarget(target);
        ASSERT_EQ(w->componentSet->target, target);
        EXPECT_EQ(w->firingCity, c.firing) << c.tx << " " << c.dead;
        EXPECT_EQ(w->componentSet->x, xs[c.firing]);
    }
}

// Without a target the turret sweeps 2 x the speed step from the first city in normal play; with
// none in play the firing city stays.
TEST_F(WorldCombat, WithoutATargetTheFirstLiveCitySweeps) {
    World* const w = Make(100);
    ASSERT_GE(Install(w, "FiGe"), 0);
    CityOf(w, 0)->lifeState = LifeHidden;
    w->firingCity = 3;
    w->componentSet->bearing = 359;
    const int32_t before = w->componentSet->bearing;
    GameTicks = 1;
    w->SetCombatTarget(nullptr);
    EXPECT_EQ(w->componentSet->target, nullptr);
    EXPECT_EQ(w->firingCity, 1);
    EXPECT_EQ(w->componentSet->x, CityOf(w, 1)->x);
    EXPECT_EQ(w->componentSet->bearing, (before + 2 * static_cast<int32_t>(SpeedStep)) % 360);
    for (int32_t i = 0; i < 4; ++i) CityOf(w, i)->lifeState = LifeHidden;
    w->SetCombatTarget(nullptr);
    EXPECT_EQ(w->firingCity, 1);
}

}  // namespace
