// Blasts at an impact and zones of area weapons, with the game's own torpedo and the blasts they
// report resolved at once on unwatched units.
#include "combat/blast_damage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../technology/technology_fixture.h"
#include "combat/weapon_type.h"
#include "combat_fixture.h"
#include "players/relations.h"
#include "technology/components/component.h"

namespace {

using combattest::CombatUnit;

// Fixture around one catalogue weapon and one firing unit of player 2. The tests may overwrite the
// torpedo's targetRules, because SetUp keeps the old value and TearDown writes it back.
class Blasts : public combattest::Battle {
protected:
    void SetUp() override {
        technologytest::LoadBuiltTechs();
        BuildTypeCatalogue();
        Battle::SetUp();
        torpedo = dynamic_cast<WeaponType*>(FindTechnologyItem("F+To"));
        ASSERT_NE(torpedo, nullptr);
        rules = torpedo->targetRules;
        shooter = Unit(2, 0, 0);
        // The component borrows the set the shooter owns, and the set points back at the shooter,
        // so the component is usable only while that unit lives.
        component.set = shooter->componentSet.get();
        component.set->unit = shooter;
    }
    void TearDown() override {
        torpedo->targetRules = rules;
        Battle::TearDown();
    }
    // A hit of the shooter on the target, its flags as given.
    AttackEvent Hit(SpaceObject* target, uint32_t flags = 0) {
        // No damage is filled in, so the amounts the tests expect come from the weapon and not
        // from this hit.
        AttackEvent attack;
        attack.attacker = shooter;
        attack.target = target;
        attack.hit.flags = flags;
        attack.hit.result = HitLanded;
        return attack;
    }
    // Sums the initialDamage of each report the unit got, not the condition it lost. CombatUnit
    // leaves out attacks that name the unit itself as attacker, so a nonzero sum for the shooter
    // means the blast reached it under no such name.
    static int32_t Taken(const CombatUnit* unit) {
        int32_t total = 0;
        for (const int32_t d : unit->taken) total += d;
        return total;
    }

    WeaponType* torpedo = nullptr;
    uint32_t rules = 0;
    CombatUnit* shooter = nullptr;
    Component component;
};

// Distances count from the target at (60, 0): shooter 60, friendNear 79, enemyNear 40, all inside
// 80 and hurt for 25 / 2 = 12 whoever owns them. A unit at exactly 80 is already outside.
TEST_F(Blasts, ATorpedoBlastHalvesItsMaximumOnEveryShipInsideTheRadius) {
    ASSERT_EQ(torpedo->RollDamage(nullptr, 1), 25);
    ASSERT_EQ(torpedo->BlastRadius(), 80);
    CombatUnit* const target = Unit(3, 60, 0);
    CombatUnit* const friendNear = Unit(2, 60, 79);
    CombatUnit* const enemyNear = Unit(3, 100, 0);
    CombatUnit* const atTheEdge = Unit(3, 140, 0);
    // Stationary objects stand apart from a mobile target's blast.
    CombatUnit* const outpost = Unit(3, 70, 0, false, "Ship", 1);
    AttackEvent attack = Hit(target);
    ResolveBlastOf(*torpedo, component, &attack);
    EXPECT_EQ(Taken(shooter), 12);
    EXPECT_EQ(Taken(friendNear), 12);
    EXPECT_EQ(Taken(enemyNear), 12);
    EXPECT_EQ(Taken(atTheEdge), 0);
    EXPECT_EQ(Taken(outpost), 0);
    EXPECT_EQ(Taken(target), 0);  // the shot itself hurts the target
    EXPECT_EQ(GetAttackCount(), 0);
    // Without an attacker nothing happens.
    attack.attacker = nullptr;
    ResolveBlastOf(*torpedo, component, &attack);
    // Taken adds up, so a second blast would have made this 24.
    EXPECT_EQ(Taken(shooter), 12);
}

TEST_F(Blasts, OnlyATorpedoBlastCatchesFightersItsRulesExclude) {
    const WeaponType* other = nullptr;
    for (int32_t i = 0; i < GetTechnologyItemCount() && !other; ++i) {
        const auto* const w = dynamic_cast<const WeaponType*>(TechnologyItemByIndex(i));
        // The radius must exceed 10 because the fighter will stand 10 from the target; otherwise
        // distance alone would spare it and the test would prove nothing.
        if (w && w->BlastRadius() > 10 && std::strcmp(w->ClassName(), "Torp") != 0) other = w;
    }
    ASSERT_NE(other, nullptr);
    auto* const otherType = const_cast<WeaponType*>(other);
    const uint32_t otherRules = otherType->targetRules;
    // Both weapons get the same rules, so only their class can explain the different outcome.
    torpedo->targetRules = otherType->targetRules = 0x4;
    CombatUnit* const target = Unit(3, 500, 0);
    CombatUnit* const fighter = Unit(3, 510, 0, false, "Fighter");
    AttackEvent attack = Hit(target);
    ResolveBlastOf(*otherType, component, &attack);
    EXPECT_EQ(Taken(fighter), 0);
    ResolveBlastOf(*torpedo, component, &attack);
    EXPECT_EQ(Taken(fighter), 12);
    // TearDown restores the torpedo alone, so this weapon's rules are put back here. Only EXPECTs
    // stand in between, and those do not leave the test early.
    otherType->targetRules = otherRules;
}

TEST_F(Blasts, AZoneAboutThePlanetBeneathTheTargetSparesOwnAndAlliedShips) {
    red->relations->allyId = 3;
    CombatUnit* const planet = Unit(0, 2000, 0, false, "Planet", 1);
    planet->celestial = 1;
    CombatUnit* const target = Unit(1, 2050, 0);
    target->objectBeneath = planet;
    // At 319 from the planet this unit is hit, at 320 the next is not. From the target it is about
    // 323 away, so the zone is measured from the planet.
    CombatUnit* const human = Unit(1, 2000, 319);
    CombatUnit* const tooFar = Unit(1, 2000, 320);
    CombatUnit* const own = Unit(2, 2100, 0);
    CombatUnit* const allyShip = Unit(3, 2000, 100);
    // Stationary, unlike allyShip at the same distance: the alliance spares only the mobile unit.
    CombatUnit* const allyBase = Unit(3, 2000, -100, false, "Ship", 1);
    component.link = 10;  // the weapon's own range plays no part
    AttackEvent attack = Hit(target, 0x800);
    ResolveBlastOf(*torpedo, component, &attack);
    EXPECT_EQ(Taken(human), 25);
    EXPECT_EQ(Taken(tooFar), 0);
    EXPECT_EQ(Taken(target), 0);
    EXPECT_EQ(Taken(shooter), 0);
    EXPECT_EQ(Taken(own), 0);
    EXPECT_EQ(Taken(allyShip), 0);
    EXPECT_EQ(Taken(allyBase), 25);
    EXPECT_EQ(Taken(planet), 0);
    // Booked as kill zone damage, with the shooter as its cause.
    EXPECT_STREQ(CombatLogText(&CombatLog, 0, 0), "Kill zone");
}

// A unit out of reach yields -1, not 0. At exactly 80 the function still gives 12, although
// ResolveBlastOf leaves a unit there unhurt.
TEST_F(Blasts, BlastDamageFallsToHalfAtTheRadius) {
    CombatUnit* const centre = Unit(3, 0, 1000);
    struct Case {
        int32_t distance, damage;
    };
    for (const Case c : {Case{0, 25}, Case{40, 19}, Case{80, 12}, Case{160, -1}}) {
        CombatUnit* const b = Unit(3, c.distance, 1000);
        EXPECT_EQ(BlastDamageAtDistance(*torpedo, centre, b), c.damage) << c.distance;
    }
}

}  // namespace
