// The component families on units of a small galaxy: generators, computers, sensors, stealth,
// cloaks, drives, shields and armor, with the set's update and the checks of a loaded set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/headless.h"
#include "../support/players_fixture.h"
#include "../support/test_canvas.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "screens/view_settings.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/component_checks.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "technology/weapon_set.h"

namespace {

// A ship of the test galaxy, or a world (celestial, not a vessel, no navigator).
class FamilyUnit : public testgalaxy::TestUnit {
public:
    // The kind flags are assigned here so that they agree with the two overrides below; both sides
    // derive from the same world argument, so code that reads the flags and code that asks the
    // virtual methods get one answer.
    FamilyUnit(int8_t owner, int32_t star, bool world)
        : TestUnit(world ? 'w' : 's', owner, star, 1000, 1000, world ? "World" : "Ship"), world_(world) {
        kindFlags = world ? KindWorld : KindStarship;
    }
    int32_t IsCelestialBody() const override { return world_ ? 1 : 0; }
    int32_t IsVessel() const override { return world_ ? 0 : 1; }

private:
    bool world_;
};

class ComponentFamilies : public testplayers::Civilizations {
protected:
    // The galaxy is built on top of the civilizations, so the base runs first here and last in
    // TearDown. The date starts at a fixed 10 because the stranded test counts on from it to force
    // a fresh answer.
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(16);
        CurrentDate.currentDate = 10;
    }
    void TearDown() override {
        testgalaxy::Teardown();
        Civilizations::TearDown();
    }
    // Builds a unit with an empty component set and enters it into its star system. The set gets
    // the unit pointer because installing a component also changes the owner's bits, flags,
    // navigator and commander, so both of those must exist before the first Add. A world keeps a
    // null navigator. The tests never delete the returned unit themselves.
    static FamilyUnit* MakeUnit(int8_t owner = 2, bool world = false, int32_t star = 0) {
        auto* const unit = new FamilyUnit(owner, star, world);
        if (!world) unit->navigator = std::make_unique<Navigator>();
        unit->commander = std::make_unique<Commander>();
        ComponentSetInit(unit->componentSet.get(), 12, unit);
        StarSystemAddObject(GetStarSystem(star), unit);
        return unit;
    }
    static ComponentSet* Set(SpaceObject* unit) { return unit->componentSet.get(); }
    // Installs through the same call for each family, so side effects on the set and its owner
    // happen exactly as on a normal install. The expectation names the code that failed but does
    // not stop the test. The result points into the set: a later install may put its component in
    // front of this one, after which the pointer can show another component and has to be looked
    // up again with Find.
    static Component* Add(SpaceObject* unit, const char* code) {
        const int32_t index = AddComponentByCode(Set(unit), code, 0, 0, 0);
        EXPECT_NE(index, NoComponent) << code;
        return GetComponent(Set(unit), index);
    }
    static const TechnologyItem& Type(const Component* c) { return *ComponentType(*c); }
    static int32_t IndexOf(const Component* c) { return c->index; }
};

// Returns the first component of the type, looking through the installed slots before the extras,
// or null when the set has none. The code must name a known type, since its serial is read without
// a check. The spoil functions below use the result directly, so they may only ask for codes that
// their build step installs.
Component* Find(ComponentSet& set, const char* code) {
    const TechnologyItem* const type = FindTechnologyItem(code);
    for (int32_t i = 0; i < set.installed; ++i)
        if (set.components[static_cast<size_t>(i)].typeIndex == type->serial) return &set.components[size_t(i)];
    for (auto& extra : set.extras)
        if (extra->typeIndex == type->serial) return extra.get();
    return nullptr;
}

// Makes a landed hit with the given damage and flag bits. AbsorbShot wants the whole event while
// OnAttack takes just its hit part, so one helper serves both the real shot and the preview.
AttackEvent Hit(int32_t damage, uint32_t flags, SpaceObject* target = nullptr) {
    AttackEvent attack;
    SetHitResult(&attack.hit, 0, damage, HitLanded, flags);
    attack.target = target;
    return attack;
}

// Generators, computers, sensors and stealth.

TEST_F(ComponentFamilies, AGeneratorFeedsThePoolWhileInstalledAndActive) {
    FamilyUnit* const ship = MakeUnit();
    ComponentSet* const set = Set(ship);
    Component* const generator = Add(ship, "FiGe");
    // This generator type adds 10 to the capacity and 1 to the generation. What is available
    // counts the stored energy plus the current generation, hence the + 1 below.
    EXPECT_EQ(set->energyCapacity, 10);
    EXPECT_EQ(set->energyGeneration, 1);
    EXPECT_EQ(set->energyAvailable, set->energyStored + 1);
    EXPECT_EQ(set->generators, 1);

    // A failure switches it off for this update; the next update brings it back.
    generator->failed = 1;
    // Updates this one component directly, so its own reaction to the failure can be seen before
    // the update of the whole set switches it on again.
    Type(generator).Update(*generator, 0);
    EXPECT_EQ(set->energyGeneration, 0);
    EXPECT_EQ(generator->inactive, 1);
    UpdateComponents(set);
    EXPECT_EQ(set->energyGeneration, 1);
    EXPECT_EQ(set->energyStored, 1);

    // A second generator switched off and removed does not take its output away twice.
    Component* const second = Add(ship, "FiGe");
    EXPECT_EQ(set->energyGeneration, 2);
    // Switching off already takes the second generator's 1 out of the total, 2 down to 1. Removal
    // must then leave the generation alone and only lower the count of generators; subtracting
    // again would give 0.
    Type(second).SetInactive(*second, 1);
    EXPECT_EQ(set->energyGeneration, 1);
    RemoveComponent(set, IndexOf(second), 0);
    EXPECT_EQ(set->energyGeneration, 1);
    EXPECT_EQ(set->generators, 1);

    // A stored amount within the capacity of 10 shows that removing the last generator empties the
    // pool as well. Without that the set would keep 7 stored against a capacity of 0, which is the
    // kind of set the load check refuses.
    set->energyStored = 7;
    RemoveComponent(set, 0, 0);
    EXPECT_EQ(set->energyCapacity, 0);
    EXPECT_EQ(set->energyGeneration, 0);
    EXPECT_EQ(set->energyStored, 0);
    EXPECT_EQ(set->energyAvailable, 0);
    EXPECT_EQ(set->generators, 0);
}

TEST_F(ComponentFamilies, SensorAndStealthBitsFollowTheActiveComponents) {
    FamilyUnit* const ship = MakeUnit();
    Component* const first = Add(ship, "EnIn");
    Add(ship, "EnIn");
    // The bit is shared while the values add up: both components set bit 1, and 2 + 2 gives 4.
    // Switching one off therefore leaves a value of 2 but clears the bit for both, until the
    // update builds it again from those still active.
    EXPECT_EQ(ship->sensorBits, 1);
    EXPECT_EQ(Set(ship)->sensorValue, 4);
    EXPECT_EQ(Set(ship)->rangeBonus, 4);
    // Switched off between updates: the shared bit goes at once, and is back after the update.
    Type(first).SetInactive(*first, 1);
    EXPECT_EQ(ship->sensorBits, 0);
    EXPECT_EQ(Set(ship)->sensorValue, 2);
    first->failed = 1;  // the failure of the last update only
    UpdateComponents(Set(ship));
    EXPECT_EQ(ship->sensorBits, 1);
    EXPECT_EQ(Set(ship)->sensorValue, 4);

    Add(ship, "RaSt");
    EXPECT_EQ(ship->stealthBits, 2);
    // The update rebuilds the bits, so the stealth bit has to come out of it the same as it went
    // in on install.
    UpdateComponents(Set(ship));
    EXPECT_EQ(ship->stealthBits, 2);

    FamilyUnit* const world = MakeUnit(2, true);
    // On a world this stealth component is installed switched off, and the update must not switch
    // it on. No stealth bit may reach the owner at either point.
    Component* const stealth = Add(world, "InSt");
    EXPECT_EQ(stealth->inactive, 1);
    UpdateComponents(Set(world));
    EXPECT_EQ(world->stealthBits, 0);
    EXPECT_EQ(stealth->inactive, 1);
}

TEST_F(ComponentFamilies, ComputersAddTheirValuesAndThePlayersOwnRevealStars) {
    SetComputerSkill(2);
    UnrevealedStarCount = GetStarCount();
    // A computer owned by player 2 must leave the stars unrevealed. Star 0 is skipped since the
    // units themselves stand there.
    FamilyUnit* const rival = MakeUnit(2);
    Add(rival, "OpCo");
    for (int32_t s = 1; s < 16; ++s) EXPECT_FALSE(GetStarSystem(s)->revealed) << s;

    // Two parsecs a point of sensor value.
    const auto inSight = [](int32_t sensorValue) {
        const int32_t range = 2 * sensorValue * (ComputerSkillTier(0) == 0 ? 2 : 1);
        int32_t revealed = 0;
        for (int32_t s = 1; s < 16; ++s) {
            EXPECT_EQ(GetStarSystem(s)->revealed != 0, StarDistance(0, s) <= range) << s;
            revealed += GetStarSystem(s)->revealed;
        }
        return revealed;
    };
    FamilyUnit* const ship = MakeUnit(1);
    Add(ship, "ElCo");
    const int32_t first = Set(ship)->sensorValue;
    const int32_t seen = inSight(first);
    // Some stars must be seen and some not. Otherwise the range would not be tested at all, and
    // the second computer would have nothing left to add.
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 15);
    // Hides the stars again and restores the counter that goes with them, so the next count comes
    // from the second computer alone.
    for (int32_t s = 0; s < 16; ++s) GetStarSystem(s)->revealed = 0;
    UnrevealedStarCount = GetStarCount();
    Add(ship, "OpCo");
    // The 6 is the sum of both computers. The sight check after it uses that sum, which shows that
    // installing one computer reveals by the total of the set and not by its own share.
    EXPECT_EQ(Set(ship)->sensorValue, 6);
    EXPECT_EQ(Set(ship)->rangeBonus, 6);
    EXPECT_EQ(Set(ship)->computers, 2);
    EXPECT_GT(inSight(6), seen);
}

TEST_F(ComponentFamilies, ComponentDamageIsCappedByTheDurability) {
    FamilyUnit* const ship = MakeUnit();
    Component* const computer = Add(ship, "ElCo");
    computer->damage = 3500;
    // AbsorbDamage returns the points it could not take. With 3500 of 4000 used up, the last 500
    // swallow two of the three points and one comes back; the damage stops at 4000 and does not
    // run past it.
    EXPECT_EQ(Type(computer).AbsorbDamage(*computer, 3), 1);
    EXPECT_EQ(computer->damage, 4000);
    Component* const drive = Add(ship, "RoDr");
    EXPECT_EQ(Type(drive).AbsorbDamage(*drive, 1), 0);
    EXPECT_EQ(drive->damage, 200);
    // The fold drive hands the whole point back and its own damage stays at 0, so it lets
    // component damage go by.
    Component* const fold = Add(ship, "FoDr");
    EXPECT_EQ(Type(fold).AbsorbDamage(*fold, 1), 1);
    EXPECT_EQ(fold->damage, 0);
}

// Drives.

TEST_F(ComponentFamilies, DrivesChargeFromThePoolAndReportChargingOrReady) {
    // Each kind of drive reports in its own field, the rocket in driveState and the jump drive in
    // jumpLock, while the other field stays 0. In both, 1 means charging and 2 means ready. The
    // rocket needs 20 units and the jump drive 200, so the rows with 5 and 50 stop at charging.
    struct Case {
        const char* code;
        int32_t available;
        int32_t charge;
        uint8_t driveState, jumpLock;
    };
    const Case cases[] = {
        {"RoDr", 5, 5, 1, 0},
        {"RoDr", 20, 20, 2, 0},
        {"JuDr", 50, 50, 0, 1},
        {"JuDr", 200, 200, 0, 2},
    };
    for (const Case& c : cases) {
        FamilyUnit* const ship = MakeUnit();
        Component* const drive = Add(ship, c.code);
        // Set after the install and without a generator on board, so the update has exactly this
        // amount to hand out. In each row the drive takes all of it, and the pool must end at 0.
        Set(ship)->energyAvailable = c.available;
        UpdateComponents(Set(ship));
        EXPECT_EQ(drive->charge, c.charge) << c.code << " " << c.available;
        EXPECT_EQ(Set(ship)->driveState, c.driveState) << c.code << " " << c.available;
        EXPECT_EQ(Set(ship)->jumpLock, c.jumpLock) << c.code << " " << c.available;
        EXPECT_EQ(Set(ship)->energyAvailable, c.available - c.charge);
    }
}

TEST_F(ComponentFamilies, DrivesGiveTheNavigatorItsSpeedAndCounts) {
    FamilyUnit* const ship = MakeUnit();
    Navigator* const navigator = ship->navigator.get();
    Add(ship, "RoDr");
    Add(ship, "ElDr");
    Component* const rocket = Find(*Set(ship), "RoDr");  // the Electromagnetic Drive went in front
    // The rocket gives 20 of the 60 and the other drive 40, as the 40 left after switching the
    // rocket off shows.
    EXPECT_EQ(navigator->speed, 60 * DriveThrustScale);
    EXPECT_EQ(navigator->manoeuvreSpeed, 28);
    EXPECT_EQ(navigator->cruiseDriveCount, 2);
    EXPECT_EQ(ship->commander->driveCharge, 60);
    // Goes through the type's method because that also takes the drive's share out of the
    // navigator. Writing the inactive field alone would leave the speed at 60.
    Type(rocket).SetInactive(*rocket, 1);
    EXPECT_EQ(navigator->speed, 40 * DriveThrustScale);

    Component* const fold = Add(ship, "FoDr");
    EXPECT_EQ(navigator->jumpDriveCount, 1);
    EXPECT_TRUE(HasUnitFlags(ship, 0x400));
    // The fold drive is ready as soon as it is installed, with no update or charge in between. Its
    // status text shows 2, and the load check further down refuses a use count of 3.
    EXPECT_EQ(Set(ship)->jumpLock, 2);
    EXPECT_STREQ(Type(fold).StatusText(*fold), "2");
    // Only the field is written here, so the text goes blank while the navigator's count and the
    // unit flag stay. The removal below must still clear both of them.
    fold->inactive = 1;
    EXPECT_STREQ(Type(fold).StatusText(*fold), "");
    RemoveComponent(Set(ship), IndexOf(fold), 0);
    EXPECT_FALSE(HasUnitFlags(ship, 0x400));
    EXPECT_EQ(navigator->jumpDriveCount, 0);

    // Under way, losing a normal drive throws the ship off course.
    EXPECT_TRUE(IsStateNormal(ship));
    navigator->cruiseStage = 2;
    // Slot 0 is removed twice because the list closes up: once the front drive is gone, the rocket
    // stands in its place. The rocket is already switched off, so its share must not be taken from
    // the speed a second time; a double subtraction would not end at 0.
    RemoveComponent(Set(ship), 0, 0);
    RemoveComponent(Set(ship), 0, 0);
    EXPECT_TRUE(IsDisrupted(ship));
    EXPECT_EQ(navigator->cruiseDriveCount, 0);
    EXPECT_EQ(navigator->speed, 0);
    EXPECT_EQ(ship->commander->driveCharge, 0);
}

TEST_F(ComponentFamilies, ADriveOnAWorldStaysOff) {
    FamilyUnit* const world = MakeUnit(2, true);
    Component* const drive = Add(world, "RoDr");
    EXPECT_EQ(drive->inactive, 1);
    // Switched on by hand, so that the update has something to correct. Without this line the last
    // check would only repeat the one after the install.
    drive->inactive = 0;
    UpdateComponents(Set(world));
    EXPECT_EQ(drive->inactive, 1);
}

TEST_F(ComponentFamilies, AShipWithoutGeneratorIsStrandedWhenItCannotFillADrive) {
    FamilyUnit* const ship = MakeUnit();
    Add(ship, "RoDr");
    // The rocket needs 20 and no generator will add the missing 5, so the ship cannot go anywhere.
    Set(ship)->energyAvailable = 15;
    EXPECT_EQ(IsOwnerStranded(ship), 1);
    // The answer is kept for the date.
    Set(ship)->energyAvailable = 20;
    EXPECT_EQ(IsOwnerStranded(ship), 1);
    // Dropping the kept answer makes the next call look at the 20 units now in the pool, which are
    // enough. Afterwards the answer 0 is the one kept for date 10.
    ResetStrandedCache(ship);
    EXPECT_EQ(IsOwnerStranded(ship), 0);
    Set(ship)->energyAvailable = 15;
    // A new date also makes the kept answer stale, without a reset: the 0 from date 10 must turn
    // into 1, as the pool is back at 15.
    CurrentDate.currentDate = 11;
    EXPECT_EQ(IsOwnerStranded(ship), 1);
    // A generator means it will fill in time.
    Add(ship, "FiGe");
    Set(ship)->energyAvailable = 0;
    CurrentDate.currentDate = 12;
    EXPECT_EQ(IsOwnerStranded(ship), 0);
    // No drive at all: stranded.
    FamilyUnit* const hulk = MakeUnit();
    // Asked on date 12, for which the first ship has just kept a 0. The 1 here shows that the
    // answer is kept for each unit and not for the whole game.
    EXPECT_EQ(IsOwnerStranded(hulk), 1);
}

// The queued and shown news lines.
int32_t NewsCount() {
    // The queue is a ring whose head stands one slot before the first waiting line, so tail = head
    // + 1 means empty. With head 3 and tail 6 there are 2 lines waiting. The mask keeps the result
    // right after the tail has wrapped round to a lower slot than the head. The tests compare two
    // counts and do not rely on the absolute number.
    const auto queued = static_cast<int32_t>((MessageLog.queueTail - MessageLog.queueHead - 1) & MessageSlotMask);
    return (EventLine.text ? 1 : 0) + queued + MessageLogCount();
}

TEST_F(ComponentFamilies, TheWormholeTapRevealsWormholesOfKnownSystems) {
    // One end lies in a system that both players come to know, star 1, and the other in star 9,
    // which neither discovers. The second end is the control: a tap must leave it unknown. The
    // list holds the pointers as plain integers, hence the cast.
    for (const int32_t star : {1, 9}) {
        auto* const end = new Wormhole(star);
        PtrListAppend(&WormholeList, reinterpret_cast<uintptr_t>(end));
    }
    StarSystemDiscover(GetStarSystem(1), 1);
    StarSystemDiscover(GetStarSystem(1), 2);
    // A computer player learns silently.
    const int32_t before = NewsCount();
    FamilyUnit* const rival = MakeUnit(2);
    Add(rival, "WoTa");
    EXPECT_TRUE(HasUnitFlags(rival, 0x800));
    EXPECT_EQ(WormholeKnownTo(GetWormholeEnd(0), 2), 1);
    EXPECT_EQ(WormholeKnownTo(GetWormholeEnd(1), 2), 0);
    EXPECT_EQ(NewsCount(), before);
    // The human hears of it, once.
    FamilyUnit* const ship = MakeUnit(1);
    Component* const tap = Add(ship, "WoTa");
    EXPECT_EQ(WormholeKnownTo(GetWormholeEnd(0), 1), 1);
    EXPECT_EQ(WormholeKnownTo(GetWormholeEnd(1), 1), 0);
    EXPECT_EQ(NewsCount(), before + 1);
    // All three points come back: the tap takes no component damage.
    EXPECT_EQ(Type(tap).AbsorbDamage(*tap, 3), 3);
    RemoveComponent(Set(ship), IndexOf(tap), 0);
    EXPECT_FALSE(HasUnitFlags(ship, 0x800));
    // The player already knows this end, so a second tap finds nothing new and adds no line. The
    // total stays one above the start even though the first tap has been removed.
    FamilyUnit* const second = MakeUnit(1);
    Add(second, "WoTa");
    EXPECT_EQ(NewsCount(), before + 1);
}

// Shields.

TEST_F(ComponentFamilies, ShieldsTakeHitsOutOfTheirCharge) {
    // One shot at one shield: passed is the damage left in the hit afterwards, chargeAfter what
    // the shield still holds.
    struct Case {
        const char* code;
        int32_t charge;
        int32_t damage;
        uint32_t flags;
        int32_t passed;
        int32_t chargeAfter;
    };
    // A class the shield is weak to costs twice its damage, and what goes beyond the charge is
    // halved back. For the Laser Screen at 30, a hit of 20 counts as 40; the 10 left over pass as
    // 5. A resisted hit costs its plain damage and its rest passes whole, 30 against 10 leaving
    // 20. The absorbing shield regains a tenth of what it took, rounded: 100 - 40 + 4 = 64. With a
    // charge of 10 it takes only 10 of the 40 and regains 1.
    const Case cases[] = {
        {"PaSc", 40, 20, 16, 0, 20},       // class 16 is one it resists
        {"LaSc", 40, 20, 16, 0, 0},        // counted double
        {"PaSc", 40, 20, 0, 0, 20},        // no class bits: 16
        {"LaSc", 40, 20, 0, 0, 0},         // no class bits: 16
        {"LaSc", 30, 20, 16, 5, 0},        // 40 against 30, 10 left halved
        {"LaSc", 30, 20, 8, 0, 10},        // resisted
        {"PlSc", 10, 30, 64, 20, 0},       // resisted, not halved
        {"MpDe", 10, 30, 16, 20, 0},       // never weak
        {"AbSh", 100, 40, 16, 0, 64},      // recovers (40 + 3) / 10
        {"AbSh", 10, 40, 16, 30, 1},       // recovers (10 + 3) / 10
        {"LaSc", 40, 20, 16 | 4, 20, 40},  // passes shields
        {"LaSc", 40, 0, 16, 0, 40},        // no damage
    };
    for (const Case& c : cases) {
        // A new ship for each row, because the hit marks checked at the end stay on the unit and
        // its commander and would carry over.
        FamilyUnit* const ship = MakeUnit();
        Component* const shield = Add(ship, c.code);
        shield->charge = c.charge;
        shield->inactive = 0;
        AttackEvent preview = Hit(c.damage, c.flags);
        // The preview lowers the damage in the hit but must not touch the charge. It is checked
        // against the same expected value as the real shot, so the two calculations cannot drift
        // apart unnoticed.
        Type(shield).OnAttack(*shield, preview.hit);
        EXPECT_EQ(shield->charge, c.charge) << c.code;
        AttackEvent attack = Hit(c.damage, c.flags);
        Type(shield).AbsorbShot(*shield, &attack);
        EXPECT_EQ(HitResultDamage(&attack.hit, -1), c.passed) << c.code << " " << c.charge << " " << c.flags;
        EXPECT_EQ(shield->charge, c.chargeAfter) << c.code << " " << c.charge << " " << c.flags;
        EXPECT_EQ(HitResultDamage(&preview.hit, -1), c.passed) << c.code;
        // The mark depends on the shot having damage and not passing shields, and not on how much
        // was stopped. A hit that partly breaks through still marks the ship.
        EXPECT_EQ((ship->hitEffects & 2) != 0, c.damage > 0 && !(c.flags & 4)) << c.code;
        EXPECT_EQ(ship->commander->shieldHitMark, c.damage > 0 && !(c.flags & 4) ? 1 : 0) << c.code;
    }
    // Switched off, a shield takes nothing; without an attack there is nothing to take.
    FamilyUnit* const ship = MakeUnit();
    Component* const screen = Add(ship, "LaSc");
    screen->charge = 40;
    screen->inactive = 1;
    AttackEvent attack = Hit(20, 16);
    Type(screen).AbsorbShot(*screen, &attack);
    EXPECT_EQ(HitResultDamage(&attack.hit, -1), 20);
    screen->inactive = 0;
    Type(screen).AbsorbShot(*screen, nullptr);
    EXPECT_EQ(screen->charge, 40);
}

TEST_F(ComponentFamilies, ASinglePhaseDeflectorAdaptsToTheFirstClassOfEachUpdate) {
    FamilyUnit* const ship = MakeUnit();
    Component* const deflector = Add(ship, "SpDe");
    deflector->charge = 80;
    deflector->inactive = 0;
    // Before its first hit every class counts double in the preview.
    AttackEvent preview = Hit(50, 8);
    Type(deflector).OnAttack(*deflector, preview.hit);
    // 50 counts as 100 against a charge of 80, and the 20 left over are halved to 10. The preview
    // must not fix the class, or the first real shot below would already find the deflector
    // adapted.
    EXPECT_EQ(HitResultDamage(&preview.hit, -1), 10);
    const auto take = [&](uint32_t cls) {
        AttackEvent attack = Hit(10, cls);
        Type(deflector).AbsorbShot(*deflector, &attack);
    };
    // The first real hit fixes class 8 and costs its plain 10, from 80 to 70. Class 32 then costs
    // double, down to 50, and class 8 again only 10, down to 40. The update forgets the class, so
    // the next class 32 hit is a first one and costs 10.
    take(8);
    EXPECT_EQ(deflector->charge, 70);
    take(32);
    EXPECT_EQ(deflector->charge, 50);
    take(8);
    EXPECT_EQ(deflector->charge, 40);
    UpdateComponents(Set(ship));
    take(32);
    EXPECT_EQ(deflector->charge, 30);
}

TEST_F(ComponentFamilies, RamAndInvincibleShieldsCountTheirCharges) {
    FamilyUnit* const ship = MakeUnit();
    // An owner able to build armor asks for protection once the ship has none.
    SetItemStateOf(GetPlayer(2)->research.get(), "CeAr", ItemKnown);
    Component* const ram = Add(ship, "RaSh");
    EXPECT_TRUE(HasUnitFlags(ship, 0x100));
    EXPECT_STREQ(Type(ram).StatusText(*ram), "2");
    AttackEvent shot = Hit(30, 16);
    // An ordinary shot goes through whole and uses up none of the two charges, otherwise the ram
    // below would already destroy the shield.
    Type(ram).AbsorbShot(*ram, &shot);
    EXPECT_EQ(HitResultDamage(&shot.hit, -1), 30);
    // Flag 0x100 marks the hit as a ramming. It is stopped completely, whatever its damage, at the
    // price of one charge.
    AttackEvent rammed = Hit(30, 0x100);
    Type(ram).AbsorbShot(*ram, &rammed);
    EXPECT_EQ(HitResultDamage(&rammed.hit, -1), 0);
    EXPECT_EQ(ram->destroyed, 0);
    // A null attack counts as a ramming here and spends the last charge, unlike for the charged
    // shields and for armor, where it changes nothing.
    Type(ram).AbsorbShot(*ram, nullptr);  // a ram without an attack record
    EXPECT_EQ(ram->destroyed, 1);
    EXPECT_EQ(ram->inactive, 1);

    Component* const invincible = Add(ship, "InSh");
    // One on each side, although the Ram Shield is still installed: that one is not counted for
    // any side, while the Invincible Shield is counted for both.
    EXPECT_EQ(Set(ship)->shieldsPerSide[0], 1);
    EXPECT_EQ(Set(ship)->shieldsPerSide[1], 1);
    AttackEvent passing = Hit(30, 16 | 4);
    Type(invincible).AbsorbShot(*invincible, &passing);
    EXPECT_EQ(HitResultDamage(&passing.hit, -1), 30);
    for (int32_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(invincible->destroyed, 0) << n;
        // With 0x2000 set, the shield stops even a hit that carries the flag for passing shields;
        // without it, the same hit went through above. Each stopped hit costs one of five charges,
        // so the shield must still stand before the fifth and be gone after it.
        AttackEvent hit = Hit(30, 16 | 4 | 0x2000);
        Type(invincible).AbsorbShot(*invincible, &hit);
        EXPECT_EQ(HitResultDamage(&hit.hit, -1), 0) << n;
    }
    EXPECT_EQ(invincible->destroyed, 1);
    // The ship lost its last shield: the commander asks for protection.
    EXPECT_EQ(ship->commander->requestMask & 2, 2u);
    // A destroyed shield keeps its place in the side counts until it is removed. The load check
    // counts the same way, so lowering the count on destruction would make a saved set fail.
    EXPECT_EQ(Set(ship)->shieldsPerSide[0], 1);
    RemoveComponent(Set(ship), IndexOf(invincible), 0);
    EXPECT_EQ(Set(ship)->shieldsPerSide[0], 0);
    EXPECT_FALSE(HasUnitFlags(ship, 0x200));
}

TEST_F(ComponentFamilies, ShieldsNameTheirSideAndSpreadOverTheSides) {
    const TechnologyItem* const screen = FindTechnologyItem("LaSc");
    const TechnologyItem* const ram = FindTechnologyItem("RaSh");
    // The mode chooses between two sets of side names, and a side without a name in that set gives
    // the bare item name. The Ram Shield stays bare even for side 0, since it belongs to no side.
    ShieldSidesMode = 0;
    EXPECT_STREQ(screen->Name(0), "Fwd Laser Screen");
    EXPECT_STREQ(screen->Name(1), "Aft Laser Screen");
    EXPECT_STREQ(screen->Name(2), "Laser Screen");
    EXPECT_STREQ(screen->Name(-1), "Laser Screen");
    ShieldSidesMode = 1;
    EXPECT_STREQ(screen->Name(0), "Alpha Laser Screen");
    EXPECT_STREQ(screen->Name(3), "Delta Laser Screen");
    EXPECT_STREQ(screen->Name(4), "Laser Screen");
    EXPECT_STREQ(ram->Name(0), "Ram Shield");
    // The mode is a global, so it goes back to 0 before the rest of the test and for the tests
    // that run later.
    ShieldSidesMode = 0;
    EXPECT_EQ(MountSideAngle(0), 0);
    EXPECT_EQ(MountSideAngle(1), 180);
    EXPECT_EQ(MountSideAngle(2), -90);
    EXPECT_EQ(MountSideAngle(3), 90);

    FamilyUnit* const ship = MakeUnit();
    Component* const fwd = Add(ship, "LaSc");
    // New shields are spread over the sides in turn: the first goes to side 0 and the next to side
    // 1, whatever their types. The commander's shieldCharge sums up both, 40 + 40, and loses 40
    // when one of them is removed.
    EXPECT_EQ(fwd->mountSide, 0);
    EXPECT_EQ(Add(ship, "PaSc")->mountSide, 1);
    EXPECT_EQ(Set(ship)->shieldsPerSide[0], 1);
    EXPECT_EQ(Set(ship)->shieldsPerSide[1], 1);
    EXPECT_EQ(ship->commander->shieldCharge, 80);
    RemoveComponent(Set(ship), IndexOf(fwd), 0);
    EXPECT_EQ(Set(ship)->shieldsPerSide[0], 0);
    EXPECT_EQ(ship->commander->shieldCharge, 40);

    // A world's shields cover its four sides; the Invincible Shield covers all of them.
    FamilyUnit* const world = MakeUnit(2, true);
    for (int32_t side = 0; side < 4; ++side) EXPECT_EQ(Add(world, "PlSc")->mountSide, side);
    Component* const invincible = Add(world, "InSh");
    // Each side has its own shield plus the Invincible Shield, which makes 2. Taking that one off
    // must lower all four counts, not just the one of its mount side.
    for (int32_t side = 0; side < 4; ++side) EXPECT_EQ(Set(world)->shieldsPerSide[side], 2) << side;
    RemoveComponent(Set(world), IndexOf(invincible), 0);
    for (int32_t side = 0; side < 4; ++side) EXPECT_EQ(Set(world)->shieldsPerSide[side], 1) << side;
    EXPECT_TRUE(ComponentSetValuesHold(*Set(world)));
}

// Armor.

TEST_F(ComponentFamilies, ArmorConvertsHitsIntoPointsAndPassesTheRest) {
    struct Case {
        const char* code;
        int32_t damageBefore;
        int32_t hits;
        uint32_t flags;
        int32_t damageAfter;
        int32_t passed;
        bool marked;
    };
    // Each type turns a hit into a fixed number of damage points up to 8000. "CeAr" takes 160 a
    // hit, so 10 hits make 1600, and of 60 hits 50 fill it and 10 pass. "PoAr" takes 53. Any room
    // left is enough for one whole hit: from 7980 or 7990 the damage stops at 8000 and nothing
    // passes. Flag 2 goes past armor and leaves no mark, and neither does a hit on armor that is
    // already full.
    const Case cases[] = {
        {"CeAr", 0, 10, 0, 1600, 0, true},    {"CeAr", 0, 60, 0, 8000, 10, true}, {"B+Ar", 7980, 1, 0, 8000, 0, true},
        {"B+Ar", 8000, 1, 0, 8000, 1, false}, {"CeAr", 0, 10, 2, 0, 10, false},   {"PoAr", 0, 10, 0, 530, 0, true},
        {"P+Ar", 7990, 1, 0, 8000, 0, true},
    };
    for (const Case& c : cases) {
        FamilyUnit* const ship = MakeUnit();
        Component* const armor = Add(ship, c.code);
        armor->damage = c.damageBefore;
        AttackEvent preview = Hit(c.hits, c.flags);
        // As with the shields, the preview changes the hit and leaves the armor's damage as it
        // was.
        Type(armor).OnAttack(*armor, preview.hit);
        EXPECT_EQ(HitResultDamage(&preview.hit, -1), c.passed) << c.code << " " << c.hits;
        EXPECT_EQ(armor->damage, c.damageBefore);
        AttackEvent attack = Hit(c.hits, c.flags);
        Type(armor).AbsorbShot(*armor, &attack);
        EXPECT_EQ(armor->damage, c.damageAfter) << c.code << " " << c.hits;
        EXPECT_EQ(HitResultDamage(&attack.hit, -1), c.passed) << c.code << " " << c.hits;
        EXPECT_EQ((ship->hitEffects & 1) != 0, c.marked) << c.code << " " << c.hits;
    }
    // "B+Ar" stops 229 one-hit shots; the 230th passes.
    FamilyUnit* const ship = MakeUnit();
    Component* const armor = Add(ship, "B+Ar");
    // At 35 points a hit, 228 shots make 7980. The 229th needs 35 but finds 20 and is still
    // stopped, so the first to pass is number 230. The assertion ends the loop at the first wrong
    // shot, since later ones would only repeat the error.
    for (int32_t n = 1; n <= 230; ++n) {
        AttackEvent attack = Hit(1, 16);
        Type(armor).AbsorbShot(*armor, &attack);
        ASSERT_EQ(HitResultDamage(&attack.hit, -1), n == 230 ? 1 : 0) << n;
    }
    EXPECT_EQ(armor->damage, 8000);
    EXPECT_EQ(Type(armor).IsRepairable(), 0);
    // Used-up armor still counts as installed; the count follows installing and removing, not the
    // damage.
    EXPECT_EQ(Set(ship)->armor, 1);
    // Without an attack there is no hit to read.
    armor->damage = 0;
    Type(armor).AbsorbShot(*armor, nullptr);
    EXPECT_EQ(armor->damage, 0);
}

// A loaded set is refused when a value the families read is out of range or a counter differs
// from a recount.

TEST_F(ComponentFamilies, ALoadedSetMustMatchItsComponents) {
    // Each row damages exactly one value of an otherwise valid set. The functions capture nothing,
    // which lets them be held as plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(ComponentSet&);
    };
    // The range rows go just past a limit: 4001 of 4000 durability, 21 of the rocket's 20 charge,
    // 3 of 2 uses, 6 of 5 charges, 11 stored in a capacity of 10. The counter rows differ from
    // what a recount gives: side 0 really has 2 shields, the Laser Screen and the Invincible
    // Shield, so 1 is wrong. In the last row the counters are untouched, but the generator is now
    // off while its output is still in the total.
    const Case cases[] = {
        {"damage above durability", [](ComponentSet& s) { Find(s, "ElCo")->damage = 4001; }},
        {"negative damage", [](ComponentSet& s) { Find(s, "CeAr")->damage = -1; }},
        {"charge above need", [](ComponentSet& s) { Find(s, "RoDr")->charge = 21; }},
        {"negative charge", [](ComponentSet& s) { Find(s, "LaSc")->charge = -1; }},
        {"fold drive uses", [](ComponentSet& s) { Find(s, "FoDr")->geometry[1] = 3; }},
        {"ram charges", [](ComponentSet& s) { Find(s, "RaSh")->geometry[0] = 3; }},
        {"invincible charges", [](ComponentSet& s) { Find(s, "InSh")->geometry[0] = 6; }},
        {"stored above capacity", [](ComponentSet& s) { s.energyStored = 11; }},
        {"negative stored", [](ComponentSet& s) { s.energyStored = -1; }},
        {"capacity", [](ComponentSet& s) { s.energyCapacity = 20; }},
        {"generation", [](ComponentSet& s) { s.energyGeneration = 2; }},
        {"generators", [](ComponentSet& s) { s.generators = 2; }},
        {"computers", [](ComponentSet& s) { s.computers = 0; }},
        {"armor", [](ComponentSet& s) { s.armor = 2; }},
        {"cloaks", [](ComponentSet& s) { s.cloaks = 0; }},
        {"shields on a side", [](ComponentSet& s) { s.shieldsPerSide[0] = 1; }},
        {"inactive generator still counted", [](ComponentSet& s) { Find(s, "FiGe")->inactive = 1; }},
    };
    // Installs one component for each value the rows spoil, on a new ship every time, so that no
    // row sees the damage done by an earlier one.
    const auto build = [&]() {
        FamilyUnit* const ship = MakeUnit();
        for (const char* code : {"FiGe", "ElCo", "RoDr", "FoDr", "LaSc", "CeAr", "ElCl", "RaSh", "InSh"})
            Add(ship, code);
        Find(*Set(ship), "CeAr")->destroyed = 1;  // destroyed ones still count
        return ship;
    };
    // The unspoilt set has to pass first. If it did not, every row below would be refused for the
    // wrong reason and still look right.
    EXPECT_TRUE(ComponentSetValuesHold(*Set(build())));
    for (const Case& c : cases) {
        FamilyUnit* const ship = build();
        c.spoil(*Set(ship));
        EXPECT_FALSE(ComponentSetValuesHold(*Set(ship))) << c.what;
    }
    // The set's loader refuses a file whose counters are off.
    FamilyUnit* const ship = build();
    std::vector<uint8_t> bytes, spoilt;
    FieldWriter writer(&bytes);
    ComponentSetSave(writer, *Set(ship));
    FieldReader good(bytes.data(), bytes.size());
    EXPECT_TRUE(ComponentSetLoad(good, *Set(ship)));
    // The wrong counter is only in the saved bytes: it is put back to 1 before the load, so the
    // refusal can come from nothing but the file. The good load above shows that the same set is
    // accepted when its counters are right.
    Set(ship)->armor = 0;
    FieldWriter spoiler(&spoilt);
    ComponentSetSave(spoiler, *Set(ship));
    Set(ship)->armor = 1;
    FieldReader bad(spoilt.data(), spoilt.size());
    EXPECT_FALSE(ComponentSetLoad(bad, *Set(ship)));
}

// The rings of the focus unit: a ship's two shields (Fwd, Aft) and a world's four, with the armor
// ring inside, at full, half and no charge.
class ComponentRings : public ComponentFamilies {};

TEST_F(ComponentRings, ShieldAndArmorRingsShowCharge) {
    testcanvas::Canvas canvas(800, 600);
    canvas.Fill(0);
    BuildUiColours();
    ClipView view;
    ClipViewInit(&view, 0, 0, 799, 599, canvas.Buffer());
    // SetCircleAspect overwrites this global table, so a copy is kept and written back at the end.
    std::vector<int32_t> aspect(std::begin(CircleYTable), std::end(CircleYTable));
    SetCircleAspect(1, 1);
    GetStarSystem(0)->orientation = 1;
    // With clutter off, a ring is drawn only for a unit in focus or hooked, which the checks at
    // the end of the loop depend on.
    ClutterShown = 0;
    const int32_t percents[] = {100, 50, 0};
    for (int32_t row = 0; row < 2; ++row) {
        const bool world = row == 1;
        for (int32_t col = 0; col < 3; ++col) {
            FamilyUnit* const unit = MakeUnit(1, world);
            if (unit->navigator) unit->navigator->heading = 0;
            human->focusUnit = unit;
            Component* const armor = Add(unit, "CeAr");
            // Armor shows what is left, so its damage is the opposite of the percentage: 50
            // percent gives 8000 - 4000 = 4000. Shields hold their charge directly, 40 * 50 / 100
            // = 20, and are switched off at 0.
            armor->damage = 8000 - 8000 * percents[col] / 100;
            const int32_t shields = world ? 4 : 2;
            for (int32_t s = 0; s < shields; ++s) {
                Component* const shield = Add(unit, "LaSc");
                EXPECT_EQ(shield->mountSide, s);
                shield->charge = 40 * percents[col] / 100;
                shield->inactive = shield->charge == 0;
            }
            const int32_t cx = 130 + col * 270, cy = 150 + row * 300;
            // The drawing reads its ring index from this global and not from an argument, so it
            // must be set before each call.
            ItemContextArg = 0;
            EXPECT_EQ(Type(armor).DrawStatus(canvas.Buffer(), cx, cy, 0, *armor), 1);
            int32_t ring = 1;
            for (int32_t i = 0; i < Set(unit)->installed; ++i) {
                Component& c = Set(unit)->components[static_cast<size_t>(i)];
                if (std::strcmp(Type(&c).CategoryName(), "Shield") != 0) continue;
                // A ship's two shields share one ring at index 2, each drawing its own side. A
                // world's four get a ring each, at 2, 4, 6 and 8.
                ItemContextArg = world ? ring++ * 2 : 2;
                EXPECT_EQ(Type(&c).DrawStatus(canvas.Buffer(), cx, cy, 0, c), 1);
            }
            // An empty shield has a fixed colour of its own and not the percentage colour for 0,
            // so the scan has to look for that one.
            const uint16_t shieldColour = percents[col] ? PercentColour(percents[col]) : UiColours[15];
            // The Fwd ring (heading 0) lies right of the centre, the Aft ring left of it.
            int32_t right = 0, left = 0;
            // Looks at a band 20 to 40 pixels to either side of the centre. Each comparison adds 0
            // or 1, and a single matching pixel on a side is enough, so the check does not depend
            // on the exact shape of the arcs.
            for (int32_t dy = -40; dy <= 40; ++dy)
                for (int32_t dx = 20; dx <= 40; ++dx) {
                    right += canvas.At(cx + dx, cy + dy) == shieldColour;
                    left += canvas.At(cx - dx, cy + dy) == shieldColour;
                }
            EXPECT_GT(right, 0) << row << col;
            EXPECT_GT(left, 0) << row << col;
            // Focus, hook and clutter are tried one at a time, each put back before the next, so
            // that a drawn ring can only be due to the one being tested.
            human->focusUnit = nullptr;
            // Out of focus nothing is drawn, unless the unit is hooked or clutter is shown.
            EXPECT_EQ(Type(armor).DrawStatus(canvas.Buffer(), cx, cy, 0, *armor), 0);
            human->hook.object = unit;
            EXPECT_EQ(Type(armor).DrawStatus(canvas.Buffer(), cx, cy, 0, *armor), 1) << "hooked";
            human->hook.object = nullptr;
            ClutterShown = 1;
            EXPECT_EQ(Type(armor).DrawStatus(canvas.Buffer(), cx, cy, 0, *armor), 1) << "clutter shown";
            ClutterShown = 0;
        }
    }
    const std::string png = ::testing::TempDir() + "component_rings.png";
    // The picture is written for looking at by eye; the checks above do not use it.
    ASSERT_TRUE(headless::WritePng565(png, canvas.Buffer(), 800, 600, 800));
    std::printf("picture: %s\n", png.c_str());
    ClutterShown = 1;
    std::copy(aspect.begin(), aspect.end(), CircleYTable);
    ClipViewRelease(&view);
}

// The rings follow one another out from the ship whatever the build list left in the context
// argument: armor outside its shields.
TEST_F(ComponentRings, TheIndicatorsDrawEachRingAtItsOwnIndex) {
    testcanvas::Canvas canvas(800, 600);
    canvas.Fill(0);
    BuildUiColours();
    ClipView view;
    ClipViewInit(&view, 0, 0, 799, 599, canvas.Buffer());
    std::vector<int32_t> aspect(std::begin(CircleYTable), std::end(CircleYTable));
    SetCircleAspect(1, 1);
    GetStarSystem(0)->orientation = 1;
    FamilyUnit* const ship = MakeUnit(1);
    ship->navigator->heading = 0;
    // The indicators take their centre from the unit's screen position, and the scan below is laid
    // around the same point, 400, 300.
    ship->screenX = 400;
    ship->screenY = 300;
    human->focusUnit = ship;
    Add(ship, "CeAr");
    // Full shields and undamaged armor all have the colour for 100 percent, so one colour finds
    // every ring in the scan.
    for (int32_t s = 0; s < 2; ++s) Add(ship, "LaSc")->charge = 40;
    // A leftover index far out from the ship. The indicators must set their own for each ring;
    // using this one would put pixels outside the radius checked below.
    ItemContextArg = 14;
    DrawArmorShieldIndicators(Set(ship), canvas.Buffer(), 0);
    const uint16_t full = PercentColour(100);
    int32_t inside = 0, outside = 0;
    for (int32_t dy = -100; dy <= 100; ++dy)
        for (int32_t dx = -100; dx <= 100; ++dx) {
            if (canvas.At(400 + dx, 300 + dy) != full) continue;
            // Compares squared distances, which needs no root: 20 across and 16 down gives 656,
            // inside 26 * 26 = 676, while 24 and 12 gives 720 and counts as outside.
            const int32_t r2 = dx * dx + dy * dy;
            (r2 <= 26 * 26 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "a ring drawn at the build list's index";
    human->focusUnit = nullptr;
    std::copy(aspect.begin(), aspect.end(), CircleYTable);
    ClipViewRelease(&view);
}

}  // namespace
