// Mounted weapons on units of a small galaxy with the built type catalogue: reach and hit chance,
// the targets a weapon gathers, shots and their landing, point-defence damage, the bookkeeping of
// a shot, and attacks that outlive their weapon or their target.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "../technology/component_units.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/weapon_firing.h"
#include "combat/weapon_targeting.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "shell/game_options.h"
#include "technology/artifacts.h"
#include "technology/weapon_set.h"

namespace {

// A unit whose size class changes the range of weapons aimed at it.
class SizedUnit : public testunits::Unit {
public:
    // The modifier is a percentage applied to the attacker's range, so -5 shortens it by 5%.
    SizedUnit(int8_t owner, int32_t modifier) : Unit(owner, 0, false), modifier_(modifier) {}
    int32_t GetRangeModifier() const override { return modifier_; }

private:
    int32_t modifier_;
};

// Attacks point at units that the base fixture manages, so they are released after its setup and
// before its teardown.
class Weapons : public testunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        ReleaseAttacks();
    }
    void TearDown() override {
        ReleaseAttacks();
        UnitsTest::TearDown();
    }
    // A ship of owner 2 with one weapon of that code, charged full, facing the target's bearing.
    static Component* Armed(testunits::Unit* ship, const char* code) {
        // The pointer holds until the next component is installed on the same ship. Tests that arm
        // a ship twice ignore it and use Find afterwards.
        Component* const c = Add(ship, code);
        c->charge = ComponentType(*c)->ChargeNeeded();
        c->inactive = 0;
        return c;
    }
    static const WeaponType& TypeOf(const Component& c) { return *ComponentWeaponType(c); }
    // Installing moves components: look them up once all are in.
    static Component* Find(SpaceObject* unit, const char* code) {
        for (int32_t i = 0; i < GetComponentCount(Set(unit)); ++i)
            if (HasCode(ComponentType(*At(unit, i)), code)) return At(unit, i);
        return nullptr;
    }
    static testunits::Unit* Enemy(int32_t x, int32_t y) {
        testunits::Unit* const enemy = MakeUnit(3);
        enemy->SetPosition(x, y);
        return enemy;
    }
    // Aims the ship's set at the target and turns the ship to face it.
    static void Face(testunits::Unit* ship, SpaceObject* target) {
        AimSetAt(Set(ship), target);
        ship->navigator->heading = Set(ship)->bearing * 182;
    }
};

TEST_F(Weapons, HitChanceFallsWithDistanceAndTheEdgeOfRangeIsInReach) {
    testunits::Unit* const ship = MakeUnit();
    Component* const beam = Armed(ship, "LaBe");
    ASSERT_EQ(TypeOf(*beam).MaxRange(), 120);
    ASSERT_EQ(TypeOf(*beam).HitChance(), 0);
    struct Case {
        int32_t dx;
        bool crs;
        int32_t chance;
    };
    // The chance drops by 25 points over the full range: at 60 of 120 the loss is 12.5, cut to 12,
    // which leaves 88. #crs adds 10 but the result stops at 100. One step past the range, at 121,
    // the chance is 0.
    for (const Case& k : {Case{0, false, 100}, Case{60, false, 88}, Case{120, false, 75}, Case{121, false, 0},
                          Case{0, true, 100}, Case{60, true, 98}, Case{120, true, 85}}) {
        testunits::Unit* const target = Enemy(1000 + k.dx, 1000);
        if (k.crs) UnitAddSpecialAbility(ship, FindSpecialAbility("#crs"));
        Face(ship, target);
        ASSERT_EQ(Set(ship)->targetDistance, k.dx);
        // Works from the distance and bearing that Face has just stored in the set, so it has to
        // follow it.
        TypeOf(*beam).UpdateTargeting(*beam, 0, 0);
        EXPECT_EQ(beam->hitChance, k.chance) << "distance " << k.dx << (k.crs ? " with #crs" : "");
        EXPECT_EQ(TargetInReach(*beam, target), k.dx <= 120 ? 1 : 0);
        // The ship is shared by all the rows, so the ability is taken off again before the next
        // one. The list may be null when no ability was ever added.
        if (ship->abilities) ByteArrayClear(ship->abilities.get());
    }
}

TEST_F(Weapons, ArcsFollowHeadingAndMountSideAndWrapThroughNorth) {
    testunits::Unit* const ship = MakeUnit();
    Component* const beam = Armed(ship, "LaBe");
    ASSERT_EQ(TypeOf(*beam).FireArc(), 25);
    ship->navigator->heading = 350 * 182;
    // Half of the 25 degree arc is cut to 12. Side 0 starts at 350 - 12 = 338 and ends at 338 + 25
    // = 363, which wraps to 3. Side 1 is turned by 180 degrees to 170, giving 158 to 183.
    for (const auto& [side, start, end] : {std::tuple{0, 338, 3}, std::tuple{1, 158, 183}}) {
        beam->mountSide = static_cast<int16_t>(side);
        TypeOf(*beam).ComputeFiringParameters(*beam);
        EXPECT_EQ(beam->geometry[1], start) << "side " << side;
        EXPECT_EQ(beam->geometry[2], end) << "side " << side;
    }
    // A world's weapons turn to the target: the arc is centred on the bearing.
    testunits::Unit* const world = MakeUnit(2, true);
    Component* const gun = Armed(world, "LaBe");
    Set(world)->bearing = 200;
    TypeOf(*gun).ComputeFiringParameters(*gun);
    // geometry[0] is the centre of the arc, geometry[1] its start and geometry[2] its end. Here
    // the start is 200 - 12 = 188.
    EXPECT_EQ(gun->geometry[0], 200);
    EXPECT_EQ(gun->geometry[1], 188);
}

TEST_F(Weapons, RangeModifiersCombineAndARangeOfNothingStillFiresPointBlank) {
    testunits::Unit* const ship = MakeUnit();
    Component* const beam = Armed(ship, "LaBe");
    auto* const frigate = new SizedUnit(3, -5);
    frigate->SetPosition(1050, 1000);
    StarSystemAddObject(GetStarSystem(0), frigate);
    Set(ship)->rangeBonus = 10;
    Face(ship, frigate);
    TypeOf(*beam).UpdateTargeting(*beam, 0, 0);
    // After UpdateTargeting link holds the effective range. The bonus gives 132, and 5% of that is
    // 6.6, cut to 6, hence 126 and not 125.
    EXPECT_EQ(beam->link, 126);  // (120 + 12) less 5%
    // Modifiers can bring the range to 0; a target at the firing position is still hit.
    Set(ship)->rangeBonus = -100;
    frigate->SetPosition(1000, 1000);
    Face(ship, frigate);
    TypeOf(*beam).UpdateTargeting(*beam, 0, 0);
    EXPECT_EQ(beam->link, 0);
    EXPECT_EQ(beam->hitChance, 100);
}

TEST_F(Weapons, RestrictedPointDefenceGathersOnlyOrdnance) {
    testunits::Unit* const ship = MakeUnit(1);
    Armed(ship, "DfGu");
    Armed(ship, "LaBe");
    Component* const minigun = Find(ship, "DfGu");
    Component* const beam = Find(ship, "LaBe");
    // Set after both installs, since Armed charges the weapon fully.
    beam->charge = 2;  // low enough to count as an interceptor
    testunits::Unit* const raider = Enemy(1010, 1000);
    testunits::Unit* const standoff = Enemy(1000, 1010);
    standoff->kindName = "Standoff";
    for (SpaceObject* contact : {static_cast<SpaceObject*>(raider), static_cast<SpaceObject*>(standoff)})
        PtrListAppendPtr(&ship->contacts, contact);
    const int8_t level = ManualControlLevel;
    // This level is a global shared with other tests, so the old value is kept and put back at the
    // end.
    ManualControlLevel = 3;
    Set(ship)->flags = 1;
    ship->commander->combatSettings = 0;
    RetargetWeapons(Set(ship));
    // targetingWord counts the targets a weapon gathered. With flag 1 set the minigun takes the
    // standoff but not the raider, and the weakly charged beam takes neither.
    EXPECT_EQ(minigun->targetingWord, 1);
    EXPECT_EQ(beam->targetingWord, 0);
    ASSERT_EQ(PtrListCount(&Set(ship)->targets), 1);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&Set(ship)->targets, 0), standoff);
    // Lifted, the minigun reaches both.
    Set(ship)->flags = 0;
    RetargetWeapons(Set(ship));
    EXPECT_EQ(minigun->targetingWord, 2);
    ManualControlLevel = level;
    PtrListClear(&ship->contacts);
}

TEST_F(Weapons, AShotWhoseImpactStepIsItsDurationLandsAsItFires) {
    testunits::Unit* const ship = MakeUnit();
    Component* const minigun = Armed(ship, "DfGu");
    const WeaponType& type = TypeOf(*minigun);
    ASSERT_EQ(type.ImpactStep(), type.ShotDuration());
    testunits::Unit* const target = Enemy(1010, 1000);
    Face(ship, target);
    type.UpdateTargeting(*minigun, 0, 0);
    // A chance of 100 leaves nothing to luck, so the landing checked below is certain.
    ASSERT_EQ(minigun->hitChance, 100);
    AttackEvent* const attack = NewAttackEvent(ship, target, 7, 0, minigun->index, nullptr);
    // True means that the shot has already landed. The beam in the next test returns false because
    // its impact comes on a later step.
    EXPECT_TRUE(type.Fire(*minigun, attack));
    EXPECT_EQ(attack->hit.result, HitLanded);
    EXPECT_EQ(target->hitFlash, 8);  // the target took it
    EXPECT_EQ(minigun->roundsUsed, 1);
    const int16_t frame = attack->effectFrame;
    target->hitFlash = 0;
    // Puts the attack one step past its impact. The flash was cleared just before, so a second
    // landing would show up as a new one.
    attack->attackerTimer = static_cast<int16_t>(type.ImpactStep() - 1);
    type.ShotUpdate(*minigun, attack, 0);
    EXPECT_EQ(target->hitFlash, 0);  // only the frame moves on
    EXPECT_EQ(attack->effectFrame, frame + 1);
}

TEST_F(Weapons, AHitLandingAfterItsTargetLeftStrikesNobody) {
    testunits::Unit* const ship = MakeUnit();
    Component* const beam = Armed(ship, "LaBe");
    const WeaponType& type = TypeOf(*beam);
    ASSERT_NE(type.ImpactStep(), type.ShotDuration());
    testunits::Unit* const target = Enemy(1010, 1000);
    Face(ship, target);
    type.UpdateTargeting(*beam, 0, 0);
    AttackEvent* const attack = NewAttackEvent(ship, target, 7, 0, beam->index, nullptr);
    EXPECT_FALSE(type.Fire(*beam, attack));
    // The target leaves while the shot is under way. The timer is then set to the impact step, so
    // the update reaches the moment of landing with nobody to strike.
    attack->target = nullptr;
    attack->attackerTimer = static_cast<int16_t>(type.ImpactStep());
    ship->hitFlash = 0;
    type.ShotUpdate(*beam, attack, 1);
    // A null target must not be taken for the firing ship: it neither flashes nor records the
    // attack.
    EXPECT_EQ(ship->hitFlash, 0);
    EXPECT_EQ(ship->lastAttackId, 0u);
}

TEST_F(Weapons, PointDefenceDamageIsHeldSmall) {
    testunits::Unit* const ship = MakeUnit();
    Armed(ship, "PaGu");
    Armed(ship, "LaBe");
    Component* const gun = Find(ship, "PaGu");
    Component* const beam = Find(ship, "LaBe");
    testunits::Unit* const shooter = Enemy(1100, 1000);
    AttackEvent* const incoming = NewAttackEvent(shooter, ship, 7, 0, 0, nullptr);
    // Naming the incoming attack as the current one makes the shots below count as interceptions,
    // which hold the damage down. The amount is both returned and written to used.
    CurrentAttackId = GetAttackId(incoming);
    int32_t used = 0;
    EXPECT_EQ(ComputeShotDamage(*gun, incoming, &used), 2);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(ComputeShotDamage(*beam, incoming, &used), 1);
    // Against a boarding attack the same beam is allowed 10 instead of 1.
    incoming->hit.flags |= HitBoarding;
    EXPECT_EQ(ComputeShotDamage(*beam, incoming, &used), 10);
    EXPECT_EQ(used, 10);
    // Not intercepting, the gun rolls its whole damage.
    CurrentAttackId = 0;
    EXPECT_GT(ComputeShotDamage(*gun, incoming, &used), 2);
}

TEST_F(Weapons, OverusingAWeaponDamagesItUnlessTheUnitIsProtected) {
    for (const bool protectedUnit : {false, true}) {
        // A new ship each time, so neither the damage nor the ability carries over.
        testunits::Unit* const ship = MakeUnit();
        if (protectedUnit) UnitAddSpecialAbility(ship, FindSpecialAbility("#owd"));
        Component* const gun = Armed(ship, "PaGu");
        const int32_t s = GetShotsPerFiring(*gun);
        gun->weaponState[0] = static_cast<uint8_t>(s);  // the next shot is one too many
        ConsumeShot(*gun, 0, 0);
        EXPECT_EQ(gun->damage, protectedUnit ? 0 : 2 * TypeOf(*gun).DamageUnit()) << protectedUnit;
        // The extra shot starts a new firing, so the count restarts at 1 whether or not the unit
        // is protected.
        EXPECT_EQ(gun->weaponState[0], 1);
        EXPECT_EQ(gun->shotsThisFiring, 1);
    }
}

TEST_F(Weapons, RemovingAFiringWeaponEndsItsAttackAndMovesTheOthers) {
    testunits::Unit* const ship = MakeUnit();
    Armed(ship, "LaBe");
    Armed(ship, "PaGu");
    testunits::Unit* const target = Enemy(1010, 1000);
    // The fifth argument is the index of the firing weapon in the set: 0 for the beam, 1 for the
    // gun.
    AttackEvent* const first = NewAttackEvent(ship, target, 7, 0, 0, nullptr);
    AttackEvent* const second = NewAttackEvent(ship, target, 7, 0, 1, nullptr);
    first->attackerTimer = second->attackerTimer = 10;
    // Gives the first attack a hit with damage still to deal, so the checks below can tell that
    // removing the weapon cancelled it.
    first->hit.result = HitLanded;
    first->hit.initialDamage = 20;
    RemoveComponent(Set(ship), 0, 0);
    // The gun moves from index 1 to 0 and its attack must follow. The first attack also had index
    // 0, so it must be cut loose or it would go on with the gun.
    EXPECT_EQ(second->source, 0);
    EXPECT_EQ(AttackWeapon(Set(ship), first), nullptr);
    EXPECT_FALSE(ComponentFire(Set(ship), first));
    EXPECT_EQ(first->hit.initialDamage, 0);
    target->hitFlash = 0;
    // Twenty frames are enough for timers of 10 to run out, and the limit stops the loop if an
    // attack stays in the list.
    for (int32_t frame = 0; frame < 20 && GetAttackCount() > 0; ++frame) StepBattle(nullptr);
    EXPECT_EQ(GetAttackCount(), 0);
    EXPECT_EQ(target->hitFlash, 0);
}

}  // namespace
