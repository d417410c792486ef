// A commander's energy tactics and damage control on units of the game's own component types: how
// often the energy users are re-sorted, what the order puts last, the player's own order kept, the
// priority switch before the drives, the shield turned to the enemy, the recharge artifact, and
// the order repairs follow by play style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../technology/component_units.h"
#include "command/energy_tactics.h"
#include "combat/attacks.h"
#include "players/player_artifacts.h"
#include "technology/artifacts.h"

namespace {

class EnergyTactics : public testunits::UnitsTest {
protected:
    static std::vector<int8_t>& Users(SpaceObject* unit) {
        GetCategoryList(Set(unit), ListEnergyUsers);
        return Set(unit)->lists[ListEnergyUsers];
    }
    static const char* CategoryAt(SpaceObject* unit, int32_t list, size_t position) {
        return ComponentType(*GetComponent(Set(unit), GetCategoryList(Set(unit), list)[position]))->CategoryName();
    }
    // An enemy ship of the other civilization in the unit's contacts, at that offset.
    static testunits::Unit* Enemy(SpaceObject* unit, int32_t dx, int32_t dy) {
        testunits::Unit* const enemy = MakeUnit(unit->owner == 1 ? 2 : 1);
        int32_t x = 0, y = 0;
        unit->GetPosition(&x, &y);
        enemy->SetPosition(x + dx, y + dy);
        PtrListAppendPtr(&unit->contacts, enemy);
        return enemy;
    }
    // The order the energy users get when re-sorted now.
    static std::vector<int8_t> SortedUsers(SpaceObject* unit) {
        Commander& c = *unit->commander;
        const int16_t countdown = c.tacticsCountdown;
        c.tacticsCountdown = 2;
        c.resortEnergy = 1;
        CommanderTactics(unit);
        c.tacticsCountdown = countdown;
        return Users(unit);
    }
};

// Without contacts the energy users are re-sorted on every fifth call; with contacts the tactics
// run at every call and re-sort on every second one.
TEST_F(EnergyTactics, ReSortsEveryFifthCallAloneAndEverySecondEvaluationInContact) {
    testunits::Unit* const ship = MakeUnit();
    for (const char* code : {"FiGe", "LaSc", "RoDr", "LaBe"}) Add(ship, code);
    std::vector<int8_t> scrambled = SortedUsers(ship);
    std::reverse(scrambled.begin(), scrambled.end());
    ASSERT_NE(scrambled, SortedUsers(ship));
    const auto resortedCalls = [&](int32_t calls) {
        std::vector<int32_t> resorted;
        for (int32_t call = 1; call <= calls; ++call) {
            Users(ship) = scrambled;
            CommanderTactics(ship);
            if (Users(ship) != scrambled) resorted.push_back(call);
        }
        return resorted;
    };
    EXPECT_EQ(resortedCalls(10), (std::vector<int32_t>{5, 10}));
    EXPECT_EQ(ship->commander->tacticsCountdown, 5);

    Enemy(ship, 50, 0);
    ship->commander->tacticsCountdown = 0;
    EXPECT_EQ(resortedCalls(6), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(ship->commander->tacticsCountdown, 1);
}

// A world's cloak always goes to the end of the order; a ship's is scored by what it lacks.
TEST_F(EnergyTactics, AWorldsCloakIsChargedLast) {
    for (const bool world : {true, false}) {
        testunits::Unit* const unit = MakeUnit(2, world);
        for (const char* code : {"FiGe", "RoDr", "LaSc", "ElCl"}) Add(unit, code);
        std::vector<int8_t>& users = Users(unit);
        for (const int8_t entry : users) {
            Component* const c = GetComponent(Set(unit), entry);
            if (std::strcmp(ComponentType(*c)->CategoryName(), "Cloak") == 0) c->charge = ComponentType(*c)->ChargeNeeded();
        }
        // The cloak first, the rest after it.
        std::stable_partition(users.begin(), users.end(), [&](int8_t e) {
            return std::strcmp(ComponentType(*GetComponent(Set(unit), e))->CategoryName(), "Cloak") == 0;
        });
        const std::vector<int8_t> sorted = SortedUsers(unit);
        EXPECT_EQ(std::strcmp(CategoryAt(unit, ListEnergyUsers, sorted.size() - 1), "Cloak") == 0, world)
            << (world ? "world" : "ship");
    }
}

TEST_F(EnergyTactics, AUserKeptOrderChangesNeitherPrioritiesNorOrder) {
    testunits::Unit* const ship = MakeUnit();
    for (const char* code : {"FiGe", "LaSc", "LaSc", "RoDr", "LaBe"}) Add(ship, code);
    testunits::Unit* const enemy = Enemy(ship, 50, 0);
    ship->navigator->target = enemy;
    Commander& c = *ship->commander;
    c.userEnergyOrder = 1;
    c.tacticsCountdown = 0;
    c.weaponPriority = 3;
    c.weaponUnmet = c.weaponCharge;
    c.shieldUnmet = c.shieldCharge;
    for (const int8_t entry : Users(ship)) GetComponent(Set(ship), entry)->charge = 3;
    std::vector<int8_t> order = Users(ship);
    std::reverse(order.begin(), order.end());
    Users(ship) = order;
    for (int32_t call = 0; call < 12; ++call) CommanderTactics(ship);
    EXPECT_EQ(Users(ship), order);
    for (const int8_t entry : order) EXPECT_EQ(GetComponent(Set(ship), entry)->charge, 3);
    EXPECT_EQ(c.tacticsCountdown, 0);
    EXPECT_EQ(c.energyCycle, 0);
}

// In contact, with the drives ready to give way, the weapons short of charge draw before the
// drives only while the captain rates them above the drives.
TEST_F(EnergyTactics, WeaponsShortOfChargeDrawBeforeTheDrivesWhenRatedAbove) {
    for (const int8_t weaponPriority : {2, 0}) {
        testunits::Unit* const ship = MakeUnit();
        for (const char* code : {"FiGe", "RoDr", "LaBe"}) Add(ship, code);
        Enemy(ship, 50, 0);
        Commander& c = *ship->commander;
        c.tacticsCountdown = 0;
        c.weaponPriority = weaponPriority;
        c.weaponUnmet = c.weaponCharge;
        Component* drive = nullptr;
        Component* weapon = nullptr;
        for (const int8_t entry : Users(ship)) {
            Component* const u = GetComponent(Set(ship), entry);
            const TechnologyItem* const type = ComponentType(*u);
            (std::strcmp(type->CategoryName(), "Drive") == 0 ? drive : weapon) = u;
            u->charge = std::strcmp(type->CategoryName(), "Drive") == 0 ? type->ChargeNeeded() : 0;
        }
        ASSERT_TRUE(drive && weapon);
        CommanderTactics(ship);
        EXPECT_EQ(weapon->charge > 0, weaponPriority > 0) << int32_t{weaponPriority};
        EXPECT_EQ(drive->charge < ComponentType(*drive)->ChargeNeeded(), weaponPriority > 0) << int32_t{weaponPriority};
    }
}

// A weak shield facing the combat target takes the charge of a strong shield of another side,
// but not while an active facing shield holds 51 % or more.
TEST_F(EnergyTactics, AWeakFacingShieldIsSwappedOnlyWhenNoActiveFacingShieldHoldsHalf) {
    struct Shield {
        int32_t charge;  // of 40
        uint8_t inactive;
    };
    struct Case {
        const char* what;
        Shield facing[2];
        Shield other[2];
        bool swapped;
    };
    const Case cases[] = {
        {"a strong shield behind", {{8, 0}, {20, 0}}, {{32, 0}, {0, 0}}, true},
        {"a facing shield at 52%", {{8, 0}, {21, 0}}, {{32, 0}, {0, 0}}, false},
        {"an inactive facing shield at 60%", {{8, 0}, {24, 1}}, {{32, 0}, {0, 0}}, true},
        {"the other side at 40%", {{8, 0}, {20, 0}}, {{16, 0}, {0, 0}}, false},
        {"an inactive 30% counting double", {{8, 0}, {20, 0}}, {{12, 1}, {0, 0}}, true},
    };
    for (const Case& k : cases) {
        testunits::Unit* const ship = MakeUnit(1);
        for (int32_t i = 0; i < 4; ++i) Add(ship, "LaSc");
        testunits::Unit* const enemy = Enemy(ship, 200, 0);
        ship->navigator->target = enemy;
        const int32_t facing = GetAttackSide(enemy, ship);
        ASSERT_LT(facing, 2);
        Commander& c = *ship->commander;
        c.tacticsCountdown = 0;
        c.shieldUnmet = 40;
        Component* weak = nullptr;
        int32_t f = 0, o = 0;
        for (const int8_t entry : Users(ship)) {
            Component* const s = GetComponent(Set(ship), entry);
            const Shield& want = s->mountSide == facing ? k.facing[f++] : k.other[o++];
            if (!weak && s->mountSide == facing) weak = s;
            s->charge = want.charge;
            s->inactive = want.inactive;
        }
        ASSERT_EQ(f, 2);
        CommanderTactics(ship);
        EXPECT_EQ(weak->charge > 8, k.swapped) << k.what;
    }
}

// Travelling with the drives and weapons short of charge, in contact, the owner spends a
// recharge artifact: every energy user is full and the tactics step ends there.
TEST_F(EnergyTactics, ATravellingShipShortOfChargeUsesARechargeArtifact) {
    testunits::Unit* const ship = MakeUnit(2);
    for (const char* code : {"FiGe", "RoDr", "LaBe", "LaSc"}) Add(ship, code);
    Enemy(ship, 50, 0);
    Commander& c = *ship->commander;
    c.tacticsCountdown = 0;
    c.drivePriority = 2;
    c.driveUnmet = 5;
    c.weaponUnmet = c.weaponCharge;
    ship->navigator->cruiseStage = CruiseStageUnderWay;
    const Artifact* const recharge = FindArtifactByName("Rech");
    ASSERT_NE(recharge, nullptr);
    AddUnitArtifact(computer, recharge->serial);
    CommanderTactics(ship);
    EXPECT_EQ(UnitFindArtifact(computer, "Rech"), 0);
    for (const int8_t entry : Users(ship)) {
        const Component* const u = GetComponent(Set(ship), entry);
        EXPECT_EQ(u->charge, ComponentType(*u)->ChargeNeeded()) << ComponentType(*u)->CategoryName();
    }
    // Nothing left to spend: the next evaluation goes on to the energy priority.
    EXPECT_EQ(c.resortEnergy, 1);
}

// Repairs go first to what the play style values: a Berserk captain gives shields and cloaks
// nothing beyond their age and a wreck's bonus, so a slightly worn computer goes first.
TEST_F(EnergyTactics, TheRepairOrderFollowsThePlayStyle) {
    struct Case {
        int8_t style;
        int32_t shieldDamage;
        size_t computerAt;
    };
    for (const Case k : {Case{0, 50, 2}, Case{3, 50, 0}, Case{3, 80, 1}}) {
        testunits::Unit* const ship = MakeUnit();
        ship->commander->playStyle = k.style;
        for (const char* code : {"CeAr", "LaSc", "ElCl", "ElCo"}) Add(ship, code);
        const auto wear = [&](const char* category, int32_t percent) {
            for (int32_t i = 0; i < Set(ship)->installed; ++i) {
                Component* const c = At(ship, i);
                if (std::strcmp(ComponentType(*c)->CategoryName(), category) == 0)
                    c->damage = ComponentType(*c)->Durability() * percent / 100;
            }
        };
        wear("Shield", k.shieldDamage);
        wear("Cloak", 50);
        wear("Computer", 10);
        DamageControlOrder(ship);
        EXPECT_EQ(ship->commander->repairCountdown, 60);
        EXPECT_STREQ(CategoryAt(ship, ListArray, k.computerAt), "Computer")
            << int32_t{k.style} << " " << k.shieldDamage;
        // Rebuilt only every 60th call.
        std::vector<int8_t> order = GetCategoryList(Set(ship), ListArray);
        std::reverse(order.begin(), order.end());
        Set(ship)->lists[ListArray] = order;
        for (int32_t call = 1; call < 60; ++call) DamageControlOrder(ship);
        EXPECT_EQ(Set(ship)->lists[ListArray], order);
        DamageControlOrder(ship);
        EXPECT_STREQ(CategoryAt(ship, ListArray, k.computerAt), "Computer");
    }
}

// Every commander's combat step of a started game ends with the tactics and the repair order.
TEST(EnergyTacticsGame, EveryCommandersCombatStepRunsTheTacticsAndTheRepairOrder) {
    ASSERT_TRUE(testgame::BootTwoCivilizationGame(91));
    std::vector<SpaceObject*> units = {PlayerStarshipAt(GetPlayer(1), 0), PlayerWorldAt(GetPlayer(2), 0)};
    if (SpaceObject* const pirate = PlayerStarshipAt(GetPlayer(0), 0)) units.push_back(pirate);
    for (SpaceObject* const unit : units) {
        ASSERT_TRUE(unit && unit->commander);
        Commander& c = *unit->commander;
        c.tacticsCountdown = 3;
        c.repairCountdown = 1;
        c.CombatThink(unit);
        EXPECT_EQ(c.tacticsCountdown, 2) << unit->GetName();
        EXPECT_EQ(c.repairCountdown, 60) << unit->GetName();
    }
    testgame::EndStartedGame();
}

}  // namespace
