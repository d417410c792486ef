// Worlds in a small galaxy: the yearly income of their own and controlled systems, raids taking
// their share, giving systems up, discovery by other players and whom a world fires at.
#include <gtest/gtest.h>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/pirate_raids.h"
#include "players/relations.h"
#include "shell/calendar.h"

namespace {

// Four stars, planet record i in star i worth 5, 7, 3 and 4 a year; record 0 and 3 settled.
class WorldEconomy : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CurrentDate = CurrentDateRecord{};
        testgalaxy::BuildGalaxy(4);
        CreatePlanetRecords(4);
        const int16_t values[4] = {5, 7, 3, 4};
        for (int32_t i = 0; i < 4; ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            record->starIndex = i;
            const StarRecord* const star = GetStarRecord(i);
            record->x = star->x + 500;
            record->y = star->y;
            record->sizeIndex = 3;
            record->planetType = 1;
            record->yearlyValue = values[i];
            SetPlanetRecordName(record, "Terra");
            if (i == 1 || i == 2) new Planet(i, 'p', 1, 0, 0);
        }
    }
    void TearDown() override {
        Civilizations::TearDown();
        ClearPirateRaids();
        testgalaxy::Teardown();
        FreeStarSprites();  // the stars found no archive: the next galaxy loads its names again
        DestroyPlanetRecords();
        CurrentDate = CurrentDateRecord{};
    }
    World* Settle(int8_t owner, int32_t record) { return WorldInit(owner, 0, record, 100, 0); }
};

TEST_F(WorldEconomy, ControlledSystemsPayUnlessRaidedAndTheLossesAreCounted) {
    World* const w = Keep(Settle(1, 0));
    WorldAddStarSystem(w, 1, nullptr);
    WorldAddStarSystem(w, 2, nullptr);
    WorldAddStarSystem(w, 1, nullptr);   // already controlled
    WorldAddStarSystem(w, 99, nullptr);  // no such star
    ASSERT_EQ(WorldControlledSystemCount(w), 2);
    EXPECT_EQ(w->controlledValue, (5 + 7 + 3) * PlanetValueScale);
    EXPECT_EQ(WorldStarSystemStar(w, 1), GetStarObject(2));
    EXPECT_EQ(GetSystemWorld(GetStarSystem(1)), w);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(1)), 1);
    ASSERT_NE(GetPirateRaid(2), nullptr);
    EXPECT_EQ(GetPirateRaid(2)->homeFlag, 0);

    // Two years on; star 2 is fought over.
    CurrentDate.yearCount = 2;
    GetStarSystem(2)->attackerMask = 4;
    w->richesAccumulator = 24;
    human->cash = 100;
    WorldCollectIncome(w, 0);
    EXPECT_EQ(w->yearIncome, (2 * 5 + 2 * 7 + 3) * PlanetValueScale);
    EXPECT_EQ(human->cash, 100 + (2 * 5 + 2 * 7) * PlanetValueScale);
    EXPECT_EQ(human->raiderLosses, 3 * PlanetValueScale);
    EXPECT_EQ(GetPirateRaid(2)->collectionYear, 3u);
    EXPECT_EQ(w->lastYearRiches, 24);
    EXPECT_EQ(w->richesAccumulator, 0);

    // A year later a pirate without contacts sits on star 1: its money is lost and restarts;
    // star 2's three years arrive, and the home system adds a twelfth of last year's riches.
    CurrentDate.yearCount = 3;
    GetStarSystem(2)->attackerMask = 0;
    SpaceObject* const pirate = testgalaxy::AddUnit('s', 0, 1, 100, 100);
    GetPirateRaid(1)->pirate.Set(pirate);
    WorldCollectIncome(w, 0);
    EXPECT_EQ(human->pirateLosses, 7 * PlanetValueScale);
    EXPECT_EQ(human->cash, 100 + 24 * PlanetValueScale + (5 * PlanetValueScale + 24 / 12) + 3 * 3 * PlanetValueScale);
    EXPECT_EQ(w->yearIncome, (5 * PlanetValueScale + 2) + 7 * PlanetValueScale + 9 * PlanetValueScale);
    EXPECT_EQ(human->income, 27 * PlanetValueScale + 21 * PlanetValueScale + 2);
    EXPECT_EQ(GetPlanetRecord(1)->lastCollectYear, 3u);

    SpaceObject* returned = nullptr;
    WorldReleaseStarSystem(w, 1, &returned);
    EXPECT_EQ(returned, pirate);
    EXPECT_EQ(GetPirateRaid(1), nullptr);
    EXPECT_EQ(w->controlledValue, (5 + 3) * PlanetValueScale);
    EXPECT_EQ(GetSystemWorld(GetStarSystem(1)), nullptr);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(1)), 0);
    WorldReleaseStarSystem(w, 0, nullptr);  // a system with a world of its own stays
    WorldReleaseStarSystem(w, -1, nullptr);
    EXPECT_EQ(WorldControlledSystemCount(w), 1);
}

TEST_F(WorldEconomy, NoIncomeWithoutAnOwnerOrOutsideNormalState) {
    World* const w = Keep(Settle(1, 0));
    CurrentDate.yearCount = 1;
    human->cash = 0;
    w->lifeState = LifeDisrupted;
    WorldCollectIncome(w, 0);
    EXPECT_EQ(human->cash, 0);
    w->lifeState = LifeNormal;
    WorldCollectIncome(w, 0);
    EXPECT_EQ(human->cash, 5 * PlanetValueScale);
}

// A world killed in combat leaves its own and its controlled systems in their timed state; one
// given up does not.
TEST_F(WorldEconomy, ADyingWorldReleasesItsSystemsIntoTheirTimedState) {
    CurrentDate.currentDate = 1000;
    World* const kept = Keep(Settle(2, 3));
    WorldAddStarSystem(kept, 2, nullptr);
    World* const w = Settle(1, 0);
    WorldAddStarSystem(w, 1, nullptr);
    w->lifeState = LifeBeingDestroyed;
    AddToDeleteList(w);
    DeletePendingObjects(1);
    for (int32_t star : {0, 1}) {
        const uint32_t end = GetStarSystem(star)->timedStateEnd;
        EXPECT_GE(end, 1300u) << star;
        EXPECT_LE(end, 2200u) << star;
        EXPECT_EQ(GetPirateRaid(star), nullptr) << star;
        EXPECT_EQ(StarSystemOwner(GetStarSystem(star)), 0) << star;
    }
    EXPECT_EQ(GetStarSystem(2)->timedStateEnd, 0u);
    EXPECT_EQ(GetSystemWorld(GetStarSystem(2)), kept);
}

// A system that gains a world of its own is no longer anyone's route: when the world that had
// it dies, no other world takes it over, and the system keeps naming its own world.
TEST_F(WorldEconomy, ASystemWithItsOwnWorldIsNotPassedOnWhenItsOldControllerDies) {
    CurrentDate.currentDate = 1000;
    human->routeRange = 100;
    World* const other = Keep(Settle(1, 3));
    World* const w = Settle(1, 0);
    WorldAddStarSystem(w, 1, nullptr);
    World* const settled = Keep(Settle(2, 1));
    ASSERT_EQ(GetSystemWorld(GetStarSystem(1)), settled);
    WorldAddStarSystem(other, 1, nullptr);  // taken by its own world
    EXPECT_EQ(WorldControlledSystemCount(other), 0);

    w->lifeState = LifeBeingDestroyed;
    AddToDeleteList(w);
    DeletePendingObjects(1);
    EXPECT_EQ(WorldControlledSystemCount(other), 0);
    EXPECT_EQ(GetSystemWorld(GetStarSystem(1)), settled);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(1)), 2);
}

TEST_F(WorldEconomy, DiscoveryMakesTheRacesMeetOnceAndShowsTheSystemToAHuman) {
    World* const theirs = Keep(Settle(2, 3));
    EXPECT_TRUE(WorldSeenBy(theirs, 2));
    EXPECT_FALSE(theirs->IsVisibleTo(1));
    WorldDiscoveredBy(theirs, 1);
    EXPECT_TRUE(WorldSeenBy(theirs, 1));
    EXPECT_TRUE(theirs->IsVisibleTo(1));
    EXPECT_TRUE(PlanetKnownTo(GetPlanetRecord(3), 1, -99, 1));
    EXPECT_EQ(GetRelation(human->relations.get(), 2, 0), RelationRival);
    EXPECT_EQ(GetRelation(computer->relations.get(), 1, 0), RelationRival);
    EXPECT_EQ(GetRacesMet(human->relations.get()), 1);
    // Met already: a second world found changes nothing.
    SetRelation(human->relations.get(), 2, RelationNeutral);
    World* const second = Keep(Settle(2, 2));
    WorldDiscoveredBy(second, 1);
    EXPECT_EQ(GetRelation(human->relations.get(), 2, 0), RelationNeutral);
    EXPECT_EQ(GetRacesMet(human->relations.get()), 1);
    const uint16_t mask = second->discoveredMask;
    WorldDiscoveredBy(second, -1);
    EXPECT_EQ(second->discoveredMask, mask);
}

TEST_F(WorldEconomy, AWorldIsHostileToTheUnitsItsOwnerCountsAsEnemies) {
    World* const w = Keep(Settle(1, 0));
    SpaceObject* const rival = testgalaxy::AddUnit('s', 2, 0, 10, 10);
    SpaceObject* const own = testgalaxy::AddUnit('s', 1, 0, 20, 20);
    SpaceObject* const pirate = testgalaxy::AddUnit('s', 0, 0, 30, 30);
    SetRelation(human->relations.get(), 2, RelationRival);
    EXPECT_TRUE(w->IsHostileTo(rival));
    EXPECT_TRUE(w->IsHostileTo(pirate));
    EXPECT_FALSE(w->IsHostileTo(own));
    EXPECT_FALSE(w->IsHostileTo(nullptr));
    rival->lifeState = LifeLimbo;
    EXPECT_FALSE(w->IsHostileTo(rival));
    rival->lifeState = LifeNormal;
    w->lifeState = LifeDisrupted;
    EXPECT_TRUE(w->IsHostileTo(rival));
    w->lifeState = LifeNormal;
    SetRelation(human->relations.get(), 2, RelationNeutral);
    EXPECT_FALSE(w->IsHostileTo(rival));
    SetHostility(human->relations.get(), 2, 1);  // flagged: counts as war
    EXPECT_TRUE(w->IsHostileTo(rival));
}

}  // namespace
