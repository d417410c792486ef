// The weapon types of the catalogue and the direct-fire kinds: ratings, damage rolls, names,
// damage to a weapon, magazines, and shots staged through the real attack stepping on units that
// fire their mounted weapon through its type.
#include "combat/weapon_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../technology/technology_fixture.h"
#include "combat/attack_lists.h"
#include "combat/weapon_type.h"
#include "combat/weapon_type_display.h"
#include "combat_fixture.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/fighter.h"
#include "galaxy/personnel.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "weapon_fixture.h"

namespace {

using combattest::CombatUnit;
using weapontest::Gunship;
using weapontest::Mounted;
using weapontest::Weapon;

// Checks the numbers of the weapon catalogue and how direct-fire shots run. Tests on WeaponTypes
// need just the catalogue and question the type objects, with a bare Component where charge or
// damage matters. Tests on Mounted put weapons on ships, since magazines, side counts and shots
// depend on a component set, its owner and the attack list. Random rolls are swept over fixed
// seeds, so the bounds checked are the same on each run.
class WeaponTypes : public technologytest::BuiltCatalogue {};

TEST_F(WeaponTypes, TheDirectFireKindsRateThemselvesFromTheirSlots) {
    const struct {
        const char* code;
        int32_t rating;
    } rows[] = {{"LaBe", 211}, {"PlBo", 192}, {"RaWa", 119}, {"LiBe", 105}};
    for (const auto& row : rows) {
        ASSERT_NE(Weapon(row.code), nullptr) << row.code;
        EXPECT_EQ(Weapon(row.code)->rating, row.rating) << row.code;
    }
}

TEST_F(WeaponTypes, MaximaAndRollsOfEachFamily) {
    const struct {
        const char* code;
        int32_t maximum, lowest;
    } rows[] = {
        {"LaBe", 20, 16},  // the charge, less 0..spread on a full charge
        {"PlBo", 28, 24},  // the damage field
        {"RaWa", 6, 6},   {"NuRa", 8, 6}, {"MaCa", 60, 50}, {"M+Ca", 66, 55}, {"DfGu", 2, 2},
    };
    for (const auto& row : rows) {
        const WeaponType* const w = Weapon(row.code);
        // A second argument of 1 asks for the maximum instead of a roll, and a null component
        // counts as fully charged.
        EXPECT_EQ(w->RollDamage(nullptr, 1), row.maximum) << row.code;
        int32_t low = 1000, high = 0;
        // Both ends of the range must turn up exactly, so the sweep has to be long enough: M+Ca
        // alone spans 55 to 66, and too few seeds could miss an end.
        for (uint32_t seed = 0; seed < 300; ++seed) {
            SetRandomSeed(seed);
            const int32_t roll = w->RollDamage(nullptr, 0);
            low = std::min(low, roll);
            high = std::max(high, roll);
        }
        EXPECT_EQ(low, row.lowest) << row.code;
        EXPECT_EQ(high, row.maximum) << row.code;
    }
}

TEST_F(WeaponTypes, ABeamOnAPartialChargeDoesThatChargeLessAtMostOne) {
    const WeaponType* const beam = Weapon("LaBe");
    Component half;
    half.charge = 10;
    Component spark;
    spark.charge = 1;
    bool sawNine = false, sawTen = false;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SetRandomSeed(seed);
        const int32_t roll = beam->RollDamage(&half, 0);
        // The loss shrinks with the charge: up to 4 on a full 20, at most 1 on this 10.
        ASSERT_TRUE(roll == 9 || roll == 10) << roll;
        sawNine |= roll == 9;
        sawTen |= roll == 10;
        // A charge of 1 has nothing to lose to the spread, so the roll never drops to 0.
        ASSERT_EQ(beam->RollDamage(&spark, 0), 1);
    }
    EXPECT_TRUE(sawNine && sawTen);
    EXPECT_EQ(beam->RollDamage(&half, 1), 10);
}

TEST_F(WeaponTypes, SidedNamesAndTheDefensiveGunsThatHaveNone) {
    for (const char* code : {"DfGu", "DfFi"})
        for (int32_t side : {0, 1, 2, 4})
            EXPECT_STREQ(Weapon(code)->Name(side), Weapon(code)->Name(-1)) << code << side;
    const WeaponType* const shotgun = Weapon("PrSg");
    EXPECT_STREQ(shotgun->Name(0), "Fwd Proton Shotgun");
    EXPECT_STREQ(shotgun->Name(1), "Aft Proton Shotgun");
    EXPECT_STREQ(shotgun->Name(3), "Proton Shotgun");
    EXPECT_STREQ(Weapon("+eBo")->Name(1), "Aft Adv Hellfire Bolt");
    EXPECT_STREQ(Weapon("ReWa")->Name(0), "Repulsor Wave");
    EXPECT_STREQ(SidedWeaponName(0, "Laser Beam"), "Fwd Laser Beam");
    EXPECT_STREQ(SidedWeaponName(2, "Laser Beam"), "Laser Beam");
    EXPECT_STREQ(SidedWeaponName(-1, "Laser Beam"), "Laser Beam");
}

TEST_F(WeaponTypes, OveruseAndHitsOnAWeapon) {
    const WeaponType* const beam = Weapon("LaBe");
    ASSERT_EQ(beam->DamageUnit(), 400);
    int32_t failed = 0;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        SetRandomSeed(seed);
        // Fresh for each seed, because damage adds up on a component and the check below expects
        // exactly one overuse.
        Component c;
        // A hit count of -1 stands for overuse: it costs two damage units, 2 * 400 = 800, and may
        // also make the weapon fail.
        ASSERT_EQ(beam->AbsorbDamage(c, -1), 0);
        ASSERT_EQ(c.damage, 800);
        failed += c.failed;
    }
    // The bounds lie 40 either side of 400 failures in 500, so about four overuses in five must
    // fail.
    EXPECT_GT(failed, 360);
    EXPECT_LT(failed, 440);
    Component worn;
    worn.damage = 3800;
    // From 3800 there is room for 200, less than one unit of 400, so the first hit fills the
    // weapon to 4000 and the other two are returned unabsorbed.
    EXPECT_EQ(beam->AbsorbDamage(worn, 3), 2);
    EXPECT_EQ(worn.damage, 4000);
}

TEST_F(Mounted, MagazinesDoubleWithTheAbilityExceptForWeaponsOfNoSize) {
    Gunship* const ship = Ship(2, 0, 0);
    for (const char* code : {"KiBe", "NuFi", "LaBe"}) Arm(ship, code);
    Component* const killer = Find(ship, "KiBe");
    Component* const bay = Find(ship, "NuFi");
    Component* const beam = Find(ship, "LaBe");
    ASSERT_TRUE(killer && bay && beam);
    EXPECT_EQ(GetAmmoCapacity(*bay), 10);
    const int32_t ability = FindSpecialAbility("#dmw");
    ASSERT_GE(ability, 0);
    UnitAddSpecialAbility(ship, ability);
    // Of the three just the bay doubles, from 10 to 20; KiBe stays at 1 and LaBe, without a
    // magazine, at 0.
    EXPECT_EQ(GetAmmoCapacity(*killer), 1);
    EXPECT_EQ(GetAmmoCapacity(*bay), 20);
    EXPECT_EQ(GetAmmoCapacity(*beam), 0);
    // A bay shows its fighter's crew, none while the fighter is aboard.
    EXPECT_STREQ(Weapon("NuFi")->StatusText(*bay), "0");
}

TEST_F(Mounted, InstallingCountsSidesAndTheUpdateSumsRanges) {
    Gunship* const ship = Ship(2, 0, 0);
    ComponentSet* const set = ship->componentSet.get();
    const WeaponType* const laser = Weapon("LaBe");
    Component loose;
    // This component points at the set without being mounted in it, so the install and remove
    // hooks can be called alone.
    loose.set = set;
    loose.mountSide = 3;
    laser->OnInstall(loose);
    EXPECT_EQ(loose.mountSide, 0);
    EXPECT_EQ(set->weaponsPerSide[0], 1);
    EXPECT_EQ(loose.inactive, 1);  // no charge yet
    laser->OnRemove(loose);
    // The second removal must not take the side's count below zero.
    laser->OnRemove(loose);
    EXPECT_EQ(set->weaponsPerSide[0], 0);
    // Mounting and removing through the set counts once each way.
    Arm(ship, "PlBo");
    Arm(ship, "DpBo");
    // Kept as a number for the removal at the end of the test.
    const int32_t boltIndex = Find(ship, "PlBo")->index;
    EXPECT_EQ(set->weaponsPerSide[0], 2);
    // Start values for a running minimum and maximum, which each weapon's Update lowers or raises.
    set->shortestMidRange = 9999;
    set->longestRange = 0;
    for (int32_t i = 0; i < 2; ++i) {
        Component* const c = GetComponent(set, i);
        ComponentWeaponType(*c)->Update(*c, 0);
    }
    EXPECT_EQ(set->shortestMidRange, 0);
    EXPECT_EQ(set->longestRange, 65);
    RemoveComponent(set, boltIndex, 0);
    EXPECT_EQ(set->weaponsPerSide[0], 1);
}

TEST_F(Mounted, AShotLandsAtItsImpactStepAndSpendsTheCharge) {
    Gunship* const shooter = Ship(1, 100, 100, true);
    Gunship* const target = Ship(2, 150, 100, true);
    Component* const laser = Arm(shooter, "LaBe");
    ASSERT_TRUE(Open(laser, target));
    EXPECT_FALSE(shooter->landedInFire);
    // The charge is spent on firing, while the damage waits for the impact step.
    EXPECT_EQ(laser->charge, 0);
    EXPECT_TRUE(target->taken.empty());
    // The limit of 30 steps makes an attack that never ends fail the checks below instead of
    // hanging the test.
    for (int32_t i = 0; i < 30 && GetAttackCount() > 0; ++i) StepBattle(nullptr);
    ASSERT_EQ(target->taken.size(), 1u);
    // 16 is the lowest roll of a fully charged LaBe, and Arm's hit chance of 100 leaves no miss to
    // allow for.
    EXPECT_GE(Taken(target), 16);
    EXPECT_EQ(GetAttackCount(), 0);
}

TEST_F(Mounted, ConversionBeamsKeepSomeChargeOnAHit) {
    Gunship* const shooter = Ship(2, 100, 100);
    Gunship* const target = Ship(3, 150, 100);
    Arm(shooter, "CoBe");
    Arm(shooter, "LaBe");
    Component* const conversion = Find(shooter, "CoBe");
    Component* const laser = Find(shooter, "LaBe");
    EXPECT_FALSE(Open(conversion, target));  // unwatched: resolved at once
    EXPECT_FALSE(Open(laser, target));
    ASSERT_EQ(target->taken.size(), 2u);
    // Integer division makes this 43 / 10 = 4, while the laser fired beside it ends empty.
    EXPECT_EQ(conversion->charge, (40 + 3) / 10);
    EXPECT_EQ(laser->charge, 0);
}

TEST_F(Mounted, ARepulsorWaveThrowsOnlyOnAHitAtANormalTarget) {
    Gunship* const shooter = Ship(2, 100, 100);
    Gunship* const target = Ship(3, 150, 100);
    // The throw is written to the target's navigator, so the target needs one here.
    target->navigator = std::make_unique<Navigator>(target);
    Component* const wave = Arm(shooter, "ReWa");
    // Built by hand and given straight to EndShot, so that each hit result can be set without
    // stepping a battle.
    AttackEvent attack;
    attack.attacker = shooter;
    attack.target = target;
    SetHitResult(&attack.hit, 0, 0, HitMissed, Weapon("ReWa")->Flags());
    Weapon("ReWa")->EndShot(*wave, &attack);
    EXPECT_EQ(target->lifeState, LifeNormal);
    SetHitResult(&attack.hit, 0, 24, HitLanded, Weapon("ReWa")->Flags());
    // A landed hit on a target already disrupted must leave its speed at 0; the same hit throws it
    // once its state is normal again.
    target->lifeState = LifeDisrupted;
    Weapon("ReWa")->EndShot(*wave, &attack);
    EXPECT_EQ(target->navigator->knockBackSpeed, 0);
    target->lifeState = LifeNormal;
    Weapon("ReWa")->EndShot(*wave, &attack);
    EXPECT_EQ(target->lifeState, LifeDisrupted);
    EXPECT_EQ(target->navigator->knockBackSpeed, 30);
    EXPECT_GT(CosDeg(target->navigator->driftDirection), 0);  // away from the shooter
    // A radiation wave has no throw.
    target->lifeState = LifeNormal;
    target->navigator->knockBackSpeed = 0;
    SetHitResult(&attack.hit, 0, 6, HitLanded, Weapon("RaWa")->Flags());
    attack.hit.flags = Weapon("RaWa")->Flags();
    // Mounting this weapon may move the first one in the array, so the wave pointer is not used
    // from here on.
    Weapon("RaWa")->EndShot(*Arm(shooter, "RaWa"), &attack);
    EXPECT_EQ(target->lifeState, LifeNormal);
}

TEST_F(WeaponTypes, FighterBaysTakeTheirChargeAndRangeFromTheirSteps) {
    const struct {
        const char* code;
        int32_t charge, range;
    } rows[] = {{"NuFi", 40, 60}, {"N+Fi", 60, 62}, {"S+Fi", 180, 74}};
    for (const auto& row : rows) {
        const WeaponType* const bay = Weapon(row.code);
        ASSERT_NE(bay, nullptr) << row.code;
        EXPECT_EQ(bay->ChargeNeeded(), row.charge) << row.code;
        // In these rows the range is 56 plus a tenth of the charge: 40 gives 60, 60 gives 62 and
        // 180 gives 74.
        EXPECT_EQ(bay->MaxRange(), row.range) << row.code;
        EXPECT_STREQ(bay->ClassName(), "Fighter");
        EXPECT_EQ(bay->IsRepairable(), 0);
        // Zero even when the maximum is asked for: the bay itself deals no damage.
        EXPECT_EQ(bay->RollDamage(nullptr, 1), 0);
    }
    EXPECT_STREQ(Weapon("S+Fi")->Name(0), "Adv Singularity Fighters");
}

TEST_F(Mounted, ABayAbsorbsEveryHitShowsItsFightersCrewAndNeverOpensFire) {
    Gunship* const ship = Ship(2, 0, 0);
    Gunship* const enemy = Ship(3, 30, 0);
    Arm(ship, "NuFi");
    Component* const bay = Find(ship, "NuFi");
    ASSERT_NE(bay, nullptr);
    const WeaponType* const type = Weapon("NuFi");
    for (const int32_t hits : {1, 50, 100000}) {
        // Nothing is returned and nothing is added to the damage, however large the count, unlike
        // a beam, which fills up and returns the rest.
        EXPECT_EQ(type->AbsorbDamage(*bay, hits), 0) << hits;
        EXPECT_EQ(bay->damage, 0) << hits;
    }
    EXPECT_FALSE(type->OpenFire(*bay, enemy));
    // The empty attack list shows that the bay refused to fire, since false alone could also mean
    // a shot resolved at once.
    EXPECT_EQ(GetAttackCount(), 0);
    EXPECT_EQ(type->LoadFighterCrew(*bay, ship, 10, 1), 0);
    // Aboard: "0"; out, the fighter's crew.
    EXPECT_STREQ(type->StatusText(*bay), "0");
    Fighter out;
    out.crew.capacity = 10;
    // The last argument is the head count, which the status text then shows.
    PersonnelAdd(&out.crew, 3, 4);
    bay->fighter = &out;
    EXPECT_STREQ(type->StatusText(*bay), "4");
    // The fighter is a local of this test while the bay stays on the ship until teardown, so the
    // pointer must not outlive it.
    bay->fighter = nullptr;
}

}  // namespace
