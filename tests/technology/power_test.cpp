// A unit's energy: the per-tick hand-out in priority order, the recompute after a hit or a load,
// the priority operations that drain one class for another, the drive claim of a jump and the
// jump lock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "component_units.h"
#include "engine/app.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "technology/components/power.h"

namespace {

class Power : public testunits::UnitsTest {
protected:
    void TearDown() override {
        PowerRecomputeFlag = 0;
        UnitsTest::TearDown();
    }
    static std::vector<int8_t>& Users(SpaceObject* unit) {
        GetCategoryList(Set(unit), ListEnergyUsers);
        return Set(unit)->lists[ListEnergyUsers];
    }
};

TEST_F(Power, AnUpdateHandsTheGenerationOutInPriorityOrderAndStoresTheRest) {
    // Capacity 10, generation 1, stored 10: an empty drive takes all 11 and nothing is kept.
    testunits::Unit* const ship = MakeUnit();
    Add(ship, "FiGe");
    Component* const drive = Add(ship, "RoDr");
    ComponentSet* const set = Set(ship);
    set->energyStored = 10;
    UpdateComponents(set);
    EXPECT_EQ(drive->charge, 11);
    EXPECT_EQ(set->energyAvailable, 0);
    EXPECT_EQ(set->energyStored, 0);
    EXPECT_EQ(set->driveState, 1);
    EXPECT_EQ(ship->commander->energyCounters[0], 9);

    // Without an energy user the store is capped at the capacity.
    testunits::Unit* const idle = MakeUnit();
    Add(idle, "FiGe");
    Set(idle)->energyGeneration = 5;
    Set(idle)->energyStored = 10;
    UpdateComponents(Set(idle));
    EXPECT_EQ(Set(idle)->energyAvailable, 15);
    EXPECT_EQ(Set(idle)->energyStored, 10);

    // The priority list decides who draws first: the shield sorts first, then the player puts
    // the drive ahead of it.
    testunits::Unit* const both = MakeUnit();
    Add(both, "FiGe");
    Add(both, "LaSc");
    Add(both, "RoDr");
    Component* const shield = At(both, 0);
    Component* const rocket = At(both, 2);
    Set(both)->energyStored = 10;
    UpdateComponents(Set(both));
    EXPECT_EQ(shield->charge, 11);
    EXPECT_EQ(rocket->charge, 0);
    EXPECT_EQ(both->commander->energyCounters[0], 29 + 20);
    Users(both) = {2, 0};
    Set(both)->energyStored = 5;
    UpdateComponents(Set(both));
    EXPECT_EQ(rocket->charge, 6);
    EXPECT_EQ(shield->charge, 11);
    EXPECT_EQ(both->commander->energyCounters[0], 29 + 14);

    int32_t weapons = 0, drives = 0, shields = 0;
    Add(both, "ElCl");
    EnergyDemandByClass(Set(both), &weapons, &drives, &shields);
    EXPECT_EQ(weapons, 0);
    EXPECT_EQ(drives, 20);
    EXPECT_EQ(shields, 40 + 75);
}

TEST_F(Power, ARecomputeEmptiesEveryChargeOrOneAtRandom) {
    GameTime = 5000;
    const auto charged = [] {
        testunits::Unit* const ship = MakeUnit();
        Add(ship, "FiGe");
        Add(ship, "LaSc");
        Add(ship, "RoDr");
        At(ship, 0)->charge = 30;
        At(ship, 2)->charge = 15;
        At(ship, 2)->damage = 3999;  // a failure roll would be all but certain
        Set(ship)->energyStored = 7;
        Set(ship)->energyAvailable = 7;
        return ship;
    };
    testunits::Unit* const ship = charged();
    PowerRecomputeFlag = 1;
    const uint32_t seed = RandomSeed;
    RecomputePower(Set(ship), 0);
    EXPECT_EQ(PowerRecomputeFlag, 0u);
    EXPECT_EQ(At(ship, 0)->charge, 0);
    EXPECT_EQ(At(ship, 2)->charge, 0);
    EXPECT_EQ(At(ship, 0)->inactive, 1);
    EXPECT_EQ(Set(ship)->energyStored, 0);
    EXPECT_EQ(Set(ship)->energyAvailable, 0);
    // The damage was out of sight for the call: no failure roll, and it is back.
    EXPECT_EQ(RandomSeed, seed);
    EXPECT_EQ(At(ship, 2)->damage, 3999);
    EXPECT_EQ(At(ship, 2)->failed, 0);
    At(ship, 2)->damage = 0;
    UpdateComponents(Set(ship));
    EXPECT_EQ(At(ship, 0)->charge, 1);

    // A hit drains one of the two and the store; the other keeps its charge.
    testunits::Unit* const hit = charged();
    const uint32_t beforeHit = RandomSeed;
    RecomputePower(Set(hit), 1);
    EXPECT_NE(RandomSeed, beforeHit);
    EXPECT_EQ((At(hit, 0)->charge == 0) + (At(hit, 2)->charge == 0), 1);
    EXPECT_EQ(At(hit, 0)->charge + At(hit, 2)->charge, At(hit, 0)->charge ? 30 : 15);
    EXPECT_EQ(Set(hit)->energyStored, 0);
    EXPECT_EQ(Set(hit)->energyAvailable, 0);

    // A hit on a unit without energy users changes nothing and draws nothing.
    testunits::Unit* const bare = MakeUnit();
    Add(bare, "FiGe");
    Set(bare)->energyStored = 7;
    Set(bare)->energyAvailable = 8;
    const uint32_t before = RandomSeed;
    RecomputePower(Set(bare), 1);
    EXPECT_EQ(RandomSeed, before);
    EXPECT_EQ(Set(bare)->energyStored, 7);
    EXPECT_EQ(Set(bare)->energyAvailable, 8);
}

TEST_F(Power, AnInstallationAfterALoadWithTheFlagRecomputesAStarship) {
    for (const bool world : {false, true}) {
        testunits::Unit* const unit = MakeUnit(2, world);
        Add(unit, "LaSc");
        At(unit, 0)->charge = 30;
        Set(unit)->energyStored = 5;
        PowerRecomputeFlag = 1;
        Add(unit, "FiGe");
        EXPECT_EQ(At(unit, 0)->charge, world ? 30 : 0) << world;
        EXPECT_EQ(PowerRecomputeFlag, world ? 1u : 0u) << world;
    }
}

TEST_F(Power, PriorityOperationsDrainOneSideAndKeepTheOrder) {
    enum class Op { ShieldsBeforeDrives, DrivesFirst, ShieldsBeforeMissingDrives, Swap };
    struct Case {
        Op op;
        bool drive;  // a drive besides the two shields' first one
        int32_t available;
        int32_t first, second;  // charges after, in the order the components were added
        const char* what;
    };
    // Every component starts with 10 of charge.
    const Case cases[] = {
        {Op::ShieldsBeforeDrives, true, 0, 20, 0, "the drive is drained, the shield draws first"},
        {Op::DrivesFirst, true, 0, 0, 20, "the shield is drained, the drive draws first"},
        {Op::ShieldsBeforeMissingDrives, false, 5, 25, 0, "no drive: the last entry only"},
        {Op::ShieldsBeforeMissingDrives, false, 0, 10, 10, "no drive and no energy: nothing"},
        {Op::Swap, false, 0, 0, 20, "the first is drained, the second draws first"},
    };
    for (const Case& c : cases) {
        testunits::Unit* const ship = MakeUnit();
        Add(ship, "LaSc");
        Add(ship, c.drive ? "RoDr" : "LaSc");
        for (int32_t i = 0; i < 2; ++i) At(ship, i)->charge = 10;
        // The priority the player set: the later component first.
        Users(ship) = {1, 0};
        if (!c.drive) Users(ship) = {0, 1};
        const std::vector<int8_t> order = Users(ship);
        Set(ship)->energyAvailable = c.available;
        switch (c.op) {
            case Op::ShieldsBeforeDrives:
            case Op::ShieldsBeforeMissingDrives: ShieldsBeforeDrives(Set(ship)); break;
            case Op::DrivesFirst: DrivesFirst(Set(ship)); break;
            case Op::Swap: SwapEnergyPriority(Set(ship), 0, 1); break;
        }
        EXPECT_EQ(At(ship, 0)->charge, c.first) << c.what;
        EXPECT_EQ(At(ship, 1)->charge, c.second) << c.what;
        EXPECT_EQ(Users(ship), order) << c.what;
        EXPECT_EQ(Set(ship)->energyStored, 0) << c.what;
    }
}

TEST_F(Power, AJumpClaimsAFullDriveAndReleasesItByNumber) {
    testunits::Unit* const ship = MakeUnit();
    Add(ship, "RoDr");
    Add(ship, "RoDr");
    Add(ship, "JuDr");
    Navigator* const navigator = ship->navigator.get();
    for (int32_t i = 0; i < 3; ++i) At(ship, i)->link = -1;
    At(ship, 0)->charge = 10;
    At(ship, 1)->charge = 20;
    At(ship, 2)->charge = 200;  // a jump drive needs no claim
    int32_t charging = 7;
    navigator->cruiseDriveCount = 0;  // no ordinary drive counted: nothing to claim
    EXPECT_EQ(ClaimChargedDrive(Set(ship), -1, &charging), -1);
    EXPECT_EQ(charging, 0);

    navigator->cruiseDriveCount = 1;
    navigator->burnSequence = 7;
    EXPECT_EQ(ClaimChargedDrive(Set(ship), -1, &charging), 1);
    EXPECT_EQ(charging, 1);
    EXPECT_EQ(At(ship, 1)->link, 7);
    EXPECT_EQ(navigator->burnSequence, 8);
    EXPECT_EQ(ClaimChargedDrive(Set(ship), -1, &charging), -1);
    EXPECT_EQ(charging, 1);
    // A switched-off drive is not claimed even when full.
    At(ship, 0)->charge = 20;
    At(ship, 0)->inactive = 1;
    EXPECT_EQ(ClaimChargedDrive(Set(ship), -1, &charging), -1);

    EXPECT_EQ(ClaimChargedDrive(Set(ship), 7, &charging), 1);
    EXPECT_EQ(At(ship, 1)->link, -1);
    EXPECT_EQ(navigator->burnSequence, 9);
    EXPECT_EQ(At(ship, 2)->link, -1);
}

TEST_F(Power, TheJumpLockHoldsOnALiveGateOrWormholeOrWithTheFoldFlag) {
    struct Case {
        const char* beneath;  // none: nothing beneath
        int8_t beneathState;
        uint32_t unitFlags;
        int8_t unitState;
        uint8_t jumpLock;
    };
    const Case cases[] = {
        {"Gate", LifeNormal, 0, LifeNormal, 2}, {"Worm", LifeLimbo, 0, LifeNormal, 2},
        {"Gate", LifeHidden, 0, LifeNormal, 0}, {"Ship", LifeNormal, 0, LifeNormal, 0},
        {nullptr, 0, 0x400, LifeNormal, 2},     {"Gate", LifeNormal, 0, LifeDisrupted, 0},
    };
    for (const Case& c : cases) {
        testgalaxy::TestUnit beneath('g', 0, 0, 1000, 1000, c.beneath ? c.beneath : "");
        beneath.lifeState = c.beneathState;
        testunits::Unit* const ship = MakeUnit();
        Add(ship, "FiGe");
        ship->objectBeneath = c.beneath ? &beneath : nullptr;
        ship->unitFlags = c.unitFlags;
        ship->lifeState = c.unitState;
        for (int32_t tick = 0; tick < 2; ++tick) {
            UpdateComponents(Set(ship));
            EXPECT_EQ(Set(ship)->jumpLock, c.jumpLock) << (c.beneath ? c.beneath : "flag") << " " << int(c.unitState);
        }
        ship->objectBeneath = nullptr;
    }
}

TEST_F(Power, OnlyASingleDriveWithTheFoldFlagCanMove) {
    const std::vector<std::vector<const char*>> fits = {{"FoDr"}, {"RoDr"}, {"RoDr", "FoDr"}};
    for (const auto& fit : fits) {
        testunits::Unit* const ship = MakeUnit();
        for (const char* code : fit) Add(ship, code);
        EXPECT_EQ(CanMove(Set(ship)), fit.size() == 1 && std::strcmp(fit[0], "FoDr") == 0 ? 1 : 0) << fit.size();
    }
}

}  // namespace
