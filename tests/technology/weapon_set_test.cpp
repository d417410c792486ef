// The weapons of a unit's set together: which of them try to stop an incoming shot, what a stopped
// shot leaves, fighter bays without fighters dropped at retargeting, and the checks a loaded set's
// weapon state must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "component_units.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/fighter.h"
#include "technology/artifacts.h"
#include "technology/components/component_checks.h"
#include "technology/weapon_set.h"

namespace {

// Gives each test a defender with two weapons and a shooter aiming at it. Attack events are held
// outside the fixture, so they are released before and after each test to keep one test's shots
// out of the next.
class WeaponSet : public testunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        ReleaseAttacks();
    }
    void TearDown() override {
        // Events refer to their shooter and target, so they are released before the base class
        // tears down its units.
        ReleaseAttacks();
        UnitsTest::TearDown();
    }
    // Adds a weapon that is ready to fire: charged to exactly what its type needs and not
    // inactive. Tests that want a partly charged weapon lower the charge afterwards.
    static Component* Armed(SpaceObject* unit, const char* code) {
        Component* const c = Add(unit, code);
        c->charge = ComponentType(*c)->ChargeNeeded();
        c->inactive = 0;
        return c;
    }
    // A stationary defender holding a full beam ahead of a point-defence minigun.
    void Defender() {
        defender = MakeUnit(2);
        defender->stationary = 1;
        Armed(defender, "LaBe");
        Armed(defender, "DfGu");
        // Looked up after both weapons are aboard, so the stored indices match the finished set.
        beam = IndexOf(defender, "LaBe");
        minigun = IndexOf(defender, "DfGu");
        shooter = MakeUnit(3);
        shooter->SetPosition(1100, 1000);
        Set(shooter)->target = defender;
    }
    // Undoes what an interception attempt may have spent, so that each seed starts from the same
    // state and only the random draw differs.
    void Recharge() {
        for (const int32_t i : {beam, minigun}) {
            Component* const c = GetComponent(Set(defender), i);
            // A test may have removed one of the two weapons, leaving its stored index with
            // nothing usable behind it.
            if (!c || !c->inUse) continue;
            c->charge = ComponentType(*c)->ChargeNeeded();
            c->inactive = 0;
            c->shotsThisFiring = 0;
            c->roundsUsed = 0;
        }
    }
    static int32_t IndexOf(SpaceObject* unit, const char* code) {
        for (int32_t i = 0; i < GetComponentCount(Set(unit)); ++i)
            if (HasCode(ComponentType(*At(unit, i)), code)) return i;
        return NoComponent;
    }
    // InterceptSet holds the indices of the weapons that tried. The search answers 0 for absent,
    // so weapon index 0 can still be told apart from a miss.
    static bool Tried(int32_t index) { return ByteArrayIndexOf(&InterceptSet, index) != 0; }

    testunits::Unit* defender = nullptr;
    testunits::Unit* shooter = nullptr;
    int32_t beam = 0, minigun = 0;
};

// While the minigun is there to intercept, the fully charged beam holds its fire against an
// ordinary ship's shot, but still tries against a boarding hit or a shot from a bomb.
TEST_F(WeaponSet, WithAnInterceptorAtHandFullWeaponsTryOnlyPodsAndBombs) {
    Defender();
    struct Case {
        const char* shooterKind;
        uint32_t flags;
        bool beamTries;
    };
    for (const Case& k : {Case{"Ship", 0, false}, Case{"Ship", HitBoarding, true}, Case{"Bomb", 0, true}}) {
        // The minigun may stop the shot before the beam's turn: over a few draws the beam gets one.
        bool tried = false;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SetRandomSeed(seed);
            Recharge();
            shooter->kindName = k.shooterKind;
            AttackEvent* const incoming = NewAttackEvent(shooter, defender, 7, 0, 0, nullptr);
            incoming->hit.flags = k.flags;
            InterceptIncomingShot(Set(defender), incoming);
            // One attempt in 20 draws is enough for a true case, while a false case needs the beam
            // to stay out of all 20.
            tried = tried || Tried(beam);
            ReleaseAttackEvent(incoming);
        }
        EXPECT_EQ(tried, k.beamTries) << k.shooterKind << " " << k.flags;
    }
    // Without the minigun every weapon that can reach the shot tries it.
    RemoveComponent(Set(defender), minigun, 0);
    // Removing a component can move the ones behind it, so the beam is looked up again. Pointing
    // minigun at the same weapon keeps Recharge off a stale index.
    beam = IndexOf(defender, "LaBe");
    minigun = beam;
    Recharge();
    shooter->kindName = "Ship";
    AttackEvent* const incoming = NewAttackEvent(shooter, defender, 7, 0, 0, nullptr);
    InterceptIncomingShot(Set(defender), incoming);
    EXPECT_TRUE(Tried(beam));
}

// The beam needs 20 to be full. At 4 it may intercept and at 5 it may not, so the pairs pin the
// limit from both sides, with the full charge as the usual case.
TEST_F(WeaponSet, AChargeWeaponInterceptsOnlyWhileNearlyEmpty) {
    Defender();
    Component* const c = GetComponent(Set(defender), beam);
    ASSERT_EQ(ComponentType(*c)->ChargeNeeded(), 20);
    for (const auto& [charge, may] : {std::pair{4, 1}, std::pair{5, 0}, std::pair{20, 0}}) {
        c->charge = charge;
        EXPECT_EQ(WeaponMayIntercept(Set(defender), beam), may) << charge;
    }
    // A weapon that hits regardless of distance always may.
    GetComponent(Set(defender), minigun)->charge = 0;
    EXPECT_EQ(WeaponMayIntercept(Set(defender), minigun), 1);
    EXPECT_EQ(PointDefenseWeaponPresent(Set(defender)), 1);
}

// With the beam gone, only the minigun can affect the result. Each shot must end in one of two
// ways: blocked with damage 0, or landed with its 30 untouched.
TEST_F(WeaponSet, AStoppedShotIsBlockedWithNoDamageLeft) {
    Defender();
    RemoveComponent(Set(defender), beam, 0);
    minigun = IndexOf(defender, "DfGu");
    int32_t stopped = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SetRandomSeed(seed);
        Recharge();
        AttackEvent* const incoming = NewAttackEvent(shooter, defender, 7, 0, 0, nullptr);
        // Gives the event a landed hit of 30 first, so a block has something to take away.
        SetAttackHitResult(incoming, 0, 30, HitLanded, 0);
        InterceptIncomingShot(Set(defender), incoming);
        EXPECT_TRUE(Tried(minigun));
        if (incoming->hit.result == HitBlocked) {
            ++stopped;
            EXPECT_EQ(incoming->hit.damage, 0u);
        } else {
            EXPECT_EQ(incoming->hit.result, HitLanded);
            EXPECT_EQ(incoming->hit.damage, 30u);
        }
        // The attempt spent a round either way.
        EXPECT_EQ(GetComponent(Set(defender), minigun)->roundsUsed, 1);
        ReleaseAttackEvent(incoming);
    }
    EXPECT_GT(stopped, 0);
    // Seeds 1 to 39 make 39 shots. Some must be stopped and some must get through, which shows
    // that the outcome is a matter of chance.
    EXPECT_LT(stopped, 39);
}

TEST_F(WeaponSet, RetargetingDropsEveryBayWhoseFighterWasLost) {
    testunits::Unit* const carrier = MakeUnit(2, false, 16);
    // Two fighter bays are mixed with two other weapons, so removing the bays also tests that the
    // weapons between and after them survive.
    for (const char* code : {"NuFi", "LaBe", "FuFi", "PaGu"}) Armed(carrier, code);
    ASSERT_EQ(GetComponentCount(Set(carrier)), 4);
    // Fighters aboard (none out): the bays stay through every retarget.
    RetargetWeapons(Set(carrier));
    RetargetWeapons(Set(carrier));
    ASSERT_EQ(GetComponentCount(Set(carrier)), 4);
    // Both fighters out and destroyed.
    Fighter lost[2];
    size_t out = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (Component* const c = At(carrier, i); std::string(ComponentType(*c)->Code()).find("Fi") == 2) {
            lost[out].lifeState = LifeBeingDestroyed;
            c->fighter = &lost[out++];
        }
    ASSERT_EQ(out, 2u);
    RetargetWeapons(Set(carrier));
    ASSERT_EQ(GetComponentCount(Set(carrier)), 2);
    std::vector<std::string> kept;
    for (int32_t i = 0; i < 2; ++i) kept.push_back(ComponentType(*At(carrier, i))->Code());
    // Sorted because the test is about which weapons remain, not about their order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"LaBe", "PaGu"}));
    EXPECT_EQ(CountArmament(Set(carrier), 1), 2);
}

// Saves a ship with the given rounds and selection, loads the bytes into a second ship and expects
// success only if both values are acceptable there.
TEST_F(WeaponSet, ALoadRefusesRoundsBeyondTheMagazineAndAStraySelection) {
    struct Case {
        int32_t rounds;
        bool doubled;
        int32_t selected;
        bool loads;
    };
    for (const Case& k :
         {Case{50, false, 99, true}, Case{51, false, 99, false}, Case{51, true, 99, true}, Case{-1, false, 99, false},
          Case{0, false, 0, true}, Case{0, false, 1, false}, Case{0, false, -1, false}}) {
        testunits::Unit* const ship = MakeUnit();
        Component* const minigun = Armed(ship, "DfGu");
        // The cases are built around this capacity: 50 used rounds just fit and 51 are one too
        // many.
        ASSERT_EQ(GetAmmoCapacity(*minigun), 50);
        minigun->roundsUsed = static_cast<int8_t>(k.rounds);
        Set(ship)->selectedWeapon = k.selected;
        std::vector<uint8_t> bytes;
        FieldWriter writer(&bytes);
        ComponentSetSave(writer, *Set(ship));
        testunits::Unit* const copy = MakeUnit();
        // The ability goes on the loading ship and not on the saved one, because the magazine is
        // measured against the unit that receives the set. That is why 51 rounds pass there.
        if (k.doubled) UnitAddSpecialAbility(copy, FindSpecialAbility("#dmw"));
        FieldReader reader(bytes);
        // The magazine check runs only on a set that has loaded, and a refusal by either step
        // counts as a refusal.
        const bool loads = ComponentSetLoad(reader, *Set(copy)) && WeaponMagazinesHold(*Set(copy));
        EXPECT_EQ(loads, k.loads) << k.rounds << (k.doubled ? " doubled" : "") << " selected " << k.selected;
    }
}

}  // namespace
