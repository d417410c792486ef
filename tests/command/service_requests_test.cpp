// Service requests on real component sets: thresholds of the replacement test, the play style's
// repair limit, the replacement of a lost category and its clearing by an installation, the
// commander's wish to go for service, and the wait for fighters.
#include <gtest/gtest.h>

#include "../technology/component_units.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/service_requests.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// The tests build ships with MakeUnit, fit them with Add, and then call the request functions
// directly and read the commander's requestMask. Drives and weapons each hold a pair of bits in
// that mask: the lower asks for repair, the one above it, written as the constant times 2, for
// replacement. Wear sets up the damage these decisions depend on, and TearDown undoes the one
// setting a test changes outside its units.
class ServiceRequests : public testunits::UnitsTest {
protected:
    void TearDown() override {
        ReplaceItemThreshold(0);
        UnitsTest::TearDown();
    }
    // Condition is the percentage left, so durability 200 at condition 41 gives 200 * 59 / 100 =
    // 118 damage. The division truncates, so small wear on a low durability can come to no damage.
    // The value replaces earlier damage instead of adding to it, which lets a loop reuse one
    // component.
    static void Wear(Component* c, int32_t condition) {
        c->damage = ComponentType(*c)->Durability() * (100 - condition) / 100;
    }
};

TEST_F(ServiceRequests, ReplacementThresholdsFollowTheOwnerAndTheContact) {
    testunits::Unit* const mine = MakeUnit(1);
    testunits::Unit* const theirs = MakeUnit(2);
    Component* const myDrive = Add(mine, "RoDr");
    Component* const theirDrive = Add(theirs, "RoDr");
    Commander* const me = mine->commander.get();
    Commander* const them = theirs->commander.get();
    // The human's "Replace item" at 100 %: any wear counts once the drive bit is set.
    ReplaceItemThreshold(3);
    Wear(myDrive, 99);
    // The same one percent of wear is tested twice; only the request bit set in between changes
    // the answer.
    EXPECT_EQ(NeedsReplacing(me, mine, myDrive, 0, 0), 0);
    me->requestMask = RequestDrives;
    EXPECT_EQ(NeedsReplacing(me, mine, myDrive, 0, 0), 1);
    Wear(myDrive, 100);
    // The drive bit is still set here, so it is the missing wear alone that gives 0.
    EXPECT_EQ(NeedsReplacing(me, mine, myDrive, 0, 1), 0);
    // A computer's threshold: 60 % wear out of contact, 80 % in contact.
    const struct {
        // Each pair straddles its limit: 41 and 39 are 59 % and 61 % wear, 21 and 19 are 79 % and
        // 81 %.
        int32_t condition, inContact, expected;
    } Cases[] = {{41, 0, 0}, {39, 0, 1}, {21, 1, 0}, {19, 1, 1}};
    for (const auto& k : Cases) {
        Wear(theirDrive, k.condition);
        EXPECT_EQ(NeedsReplacing(them, theirs, theirDrive, k.inContact, 1), k.expected) << k.condition;
    }
}

TEST_F(ServiceRequests, ShotsThresholdIsNinetyOnTheAttackingMissions) {
    testunits::Unit* const ship = MakeUnit(2);
    Component* const rockets = Add(ship, "PaRo");
    // The fifth taken below is an integer division, so a capacity under 5 would leave the magazine
    // full.
    const int32_t capacity = GetAmmoCapacity(*rockets);
    ASSERT_GT(capacity, 0);
    // A fifth of the magazine spent: 80 % left.
    rockets->roundsUsed = static_cast<int8_t>(capacity / 5);
    Commander* const c = ship->commander.get();
    const struct {
        int16_t mission;
        int32_t expected;
    } Cases[] = {{MissionExplore, 0}, {MissionPatrol, 0}, {MissionRaid, 1}, {MissionAttack, 1}, {MissionCapture, 1}};
    for (const auto& k : Cases) {
        c->mission = k.mission;
        EXPECT_EQ(NeedsReplacing(c, ship, rockets, 0, 1), k.expected) << k.mission;
        // Restocking waits for the end of the contact.
        EXPECT_EQ(NeedsReplacing(c, ship, rockets, 1, 1), 0) << k.mission;
    }
    c->mission = MissionNone;
}

TEST_F(ServiceRequests, RepairLimitFallsWithThePlayStyle) {
    // Weapons at 20 %: asked under limits of 30 and 25, not at 20 (Aggressive) or 15 (Berserk).
    for (int8_t style = 0; style < 4; ++style) {
        // A new ship for each style, because a request bit raised under one style would still be
        // set for the next.
        testunits::Unit* const ship = MakeUnit(2);
        Component* const gun = Add(ship, "DlBe");
        Commander* const c = ship->commander.get();
        c->playStyle = style;
        Wear(gun, 20);
        RaiseRepairRequest(c, ship, gun->typeIndex);
        // The limit is exclusive: 20 is below 30 and 25, but not below 20, so style 2 stays
        // silent.
        EXPECT_EQ((c->requestMask & RequestWeapons) != 0, style < 2) << int(style);
    }
}

TEST_F(ServiceRequests, TheLastDriveLostHoldsTheDrivePairUntilADriveIsInstalled) {
    testunits::Unit* const ship = MakeUnit(2);
    Component* const drive = Add(ship, "RoDr");
    Commander* const c = ship->commander.get();
    // The type is kept because the drive is removed before the later calls need it.
    const int32_t serial = drive->typeIndex;
    Wear(drive, 20);
    RaiseRepairRequest(c, ship, serial);
    EXPECT_EQ(c->requestMask & 0x30, 0x10u);
    RemoveComponent(Set(ship), drive->index, 0);
    RaiseServiceRequests(c, ship, serial);
    EXPECT_EQ(c->requestMask & 0x30, 0x20u) << "replacement set, repair cleared";
    RaiseRepairRequest(c, ship, serial);
    EXPECT_EQ(c->requestMask & 0x30, 0x20u) << "no repair request while the pair is held";
    Add(ship, "RoDr");
    EXPECT_EQ(c->requestMask & 0x30, 0u) << "the installed drive clears the pair";
}

TEST_F(ServiceRequests, FighterBaysAloneAskForWeapons) {
    testunits::Unit* const ship = MakeUnit(2);
    Component* const gun = Add(ship, "DlBe");
    Add(ship, "NuFi");
    Commander* const c = ship->commander.get();
    const int32_t serial = gun->typeIndex;
    // The fighter bay stays aboard, yet losing the gun still raises the weapons replacement bit,
    // 0x08.
    RemoveComponent(Set(ship), gun->index, 0);
    RaiseServiceRequests(c, ship, serial);
    EXPECT_EQ(c->requestMask & 0x0C, 0x08u);
}

TEST_F(ServiceRequests, ABerserkCaptainAsksOnlyForReplacementsAndCrew) {
    testunits::Unit* const ship = MakeUnit(2);
    Commander* const c = ship->commander.get();
    c->playStyle = 3;
    const struct {
        uint32_t mask;
        int32_t captain, player;
    } Cases[] = {{RequestDrives, 0, 0}, {RequestProtection | RequestWeapons, 0, 0}, {RequestDrives * 2, 1, 0},
                 {RequestWeapons * 2, 1, 0}, {RequestCrew, 1, 0}};
    for (const auto& k : Cases) {
        // The mask is assigned whole, so no case inherits bits from the one before.
        c->requestMask = k.mask;
        c->combatSettings = 1;
        EXPECT_EQ(NeedsService(ship, 1), k.captain) << k.mask;
        c->combatSettings = 0;
        EXPECT_EQ(NeedsService(ship, 1), k.player) << k.mask;
    }
    // A Balanced captain also goes for worn protection, drives and generators.
    c->playStyle = 1;
    // The loop's last pass left this at 0, under which every case above expects no service.
    c->combatSettings = 1;
    c->requestMask = RequestProtection;
    EXPECT_EQ(NeedsService(ship, 1), 1);
    c->requestMask = RequestWeapons;
    EXPECT_EQ(NeedsService(ship, 1), 0);
}

TEST_F(ServiceRequests, ACarrierWhoseFightersAreBackIsNoLongerHeld) {
    testunits::Unit* const ship = MakeUnit(2);
    Add(ship, "NuFi");
    Commander* const c = ship->commander.get();
    // The state is set by hand, with mask and bays both 1; the check must clear the commander's
    // flag and the set's mask together.
    c->fightersOut = 1;
    Set(ship)->fighterMask = 1;
    Set(ship)->fighterBays = 1;
    CheckFightersOut(c, ship);
    EXPECT_EQ(c->fightersOut, 0);
    EXPECT_EQ(Set(ship)->fighterMask, 0);
}

}  // namespace
