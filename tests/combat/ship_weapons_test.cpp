// The weapons that work through the ship itself, on real starships in the attack code: the ram's
// readiness, odds, blow and throw; assault pods boarding, their troops and their row; the
// doomsday weapons' reach and their spent shot.
#include <gtest/gtest.h>

#include <string>

#include "../combat/combat_fixture.h"
#include "../support/players_fixture.h"
#include "combat/assault_pods.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/boarding.h"
#include "command/commander.h"
#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_travel.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "shell/calendar.h"
#include "players/player_facts.h"
#include "technology/action_handlers.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

class ShipWeapons : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        BuildUiColours();
        testgalaxy::BuildGalaxy(2);
        HumanPlayerId = 1;
        CurrentStarSystem = -1;  // nobody watches: attacks are settled at once
        ReleaseAttacks();
        ClearPromptState();
    }
    void TearDown() override {
        ReleaseAttacks();
        ClearPromptState();
        Civilizations::TearDown();
        testgalaxy::Teardown();
    }
    // A Frigate (hull class 3) with the components and Unskilled crew given.
    Starship* Ship(int8_t owner, std::initializer_list<const char*> codes, int32_t crew = 20, int32_t x = 1000,
                   int32_t y = 1000) {
        Starship* const ship = Keep(StarshipInit("Ajax", owner, 0, x, y, 3, 0, 0));
        for (const char* code : codes)
            EXPECT_NE(AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0), NoComponent) << code;
        for (int32_t& n : ship->crew) n = 0;
        ship->crew[PersonnelUnskilled] = crew;
        ship->componentSet->x = x;
        ship->componentSet->y = y;
        return ship;
    }
    static Component* Find(Starship* ship, const char* code) {
        ComponentSet* const set = ship->componentSet.get();
        for (int32_t i = -static_cast<int32_t>(set->extras.size()); i < set->installed; ++i)
            if (Component* const c = GetComponent(set, i); c && c->inUse && HasCode(ComponentType(*c), code)) return c;
        return nullptr;
    }
    static const WeaponType& TypeOf(const Component* c) { return *ComponentWeaponType(*c); }
    static int32_t Crew(const Starship* ship) { return StarshipCrewTotal(ship); }
    // The pod of the ship, holding exactly the troops given (kind, count).
    static Component* Pod(Starship* ship, int32_t kind, int32_t n) {
        Component* const pod = Find(ship, "AsPo");
        PersonnelClear(pod->troops.get());
        PersonnelAdd(pod->troops.get(), kind, n);
        return pod;
    }
    // A landed boarding hit of the pod on the target, fought out at once.
    static void Board(Starship* attacker, Component* pod, SpaceObject* target) {
        AttackEvent* const attack = NewAttackEvent(attacker, target, 4, 0, pod->index, nullptr);
        SetAttackHitResult(attack, 0, AssaultTroopCount(*pod), HitLanded, HitBoarding);
        ResolveBoarding(*attack);
        ReleaseAttacks();
    }
};

// --- The ram ---

TEST_F(ShipWeapons, ARamWorksOnlyOnAMovingShipAndRestsAfterEachBlow) {
    Starship* const ship = Ship(2, {"FiGe", "Ram"});
    Starship* const target = Ship(1, {"FiGe"}, 20, 1010, 1000);
    Component* const ram = Find(ship, "Ram");
    ASSERT_TRUE(ram);
    EXPECT_EQ(ram->mountSide, 0);
    EXPECT_TRUE(ship->unitFlags & 0x2000000);
    ship->navigator->speed = 0;
    TypeOf(ram).Update(*ram, 0);
    EXPECT_EQ(ram->inactive, 1);
    ship->navigator->speed = 40;
    TypeOf(ram).Update(*ram, 0);
    EXPECT_EQ(ram->inactive, 0);
    ram->hitChance = 100;
    AttackEvent* const attack = NewAttackEvent(ship, target, 7, 25, ram->index, nullptr);
    TypeOf(ram).Fire(*ram, attack);
    EXPECT_EQ(ram->inactive, 1);
    EXPECT_EQ(attack->hit.result, HitLanded);
    EXPECT_EQ(attack->hit.flags & HitRam, HitRam);
    ReleaseAttacks();
    RemoveComponent(ship->componentSet.get(), ram->index, 0);
    EXPECT_FALSE(ship->unitFlags & 0x2000000);
}

// The odds fall from 70 dead ahead by a point a degree to 30, measured the short way round.
TEST_F(ShipWeapons, RamOddsFollowTheAngleOffTheHeading) {
    Starship* const ship = Ship(2, {"FiGe", "Ram"});
    // A target standing on the rammer is always in reach; its bearing is 0.
    Starship* const target = Ship(1, {"FiGe"});
    Component* const ram = Find(ship, "Ram");
    ship->componentSet->target = target;
    const struct {
        int32_t heading, chance;
    } cases[] = {{0, 70}, {15, 55}, {39, 31}, {40, 30}, {120, 30}, {350, 60}, {359, 69}};
    for (const auto& c : cases) {
        NavigatorHeading(ship->navigator.get(), c.heading);
        TypeOf(ram).UpdateTargeting(*ram, 0, 0);
        EXPECT_EQ(ram->hitChance, c.chance) << c.heading;
    }
    // Fighters, monsters, ordnance and celestial bodies are never rammed, nor a cloaked ship.
    target->stealthBits = 4;
    TypeOf(ram).UpdateTargeting(*ram, 0, 0);
    EXPECT_EQ(ram->hitChance, 0);
    target->stealthBits = 0;
    for (const char* kind : {"Fighter", "Sentry", "Mine", "Standoff"}) {
        auto* const other = Keep(new combattest::CombatUnit(1, 1000, 1000, kind));
        ship->componentSet->target = other;
        TypeOf(ram).UpdateTargeting(*ram, 0, 0);
        EXPECT_EQ(ram->hitChance, 0) << kind;
    }
}

// A Frigate's blow is 3 / 2 + 3 = 4: twice that head on, four times from behind, eight times
// against a target whose side cannot be told; the rammer hurts itself for 4.
TEST_F(ShipWeapons, TheRamsBlowDependsOnTheSideStruck) {
    const struct {
        const char* what;
        int32_t targetHeading;  // degrees; -1: a target without a navigator
        int32_t side, damage;
    } cases[] = {{"head on", 180, 0, 8}, {"from behind", 0, 1, 16}, {"side unknown", -1, 4, 32}};
    for (const auto& c : cases) {
        Starship* const ship = Ship(2, {"FiGe", "Ram"});
        Component* const ram = Find(ship, "Ram");
        SpaceObject* target = nullptr;
        if (c.targetHeading < 0) {
            target = Keep(new combattest::CombatUnit(1, 1010, 1000, "Ship"));
        } else {
            Starship* const t = Ship(1, {"FiGe"}, 20, 1010, 1000);
            NavigatorHeading(t->navigator.get(), c.targetHeading);
            target = t;
        }
        ram->hitChance = 100;
        AttackEvent* const attack = NewAttackEvent(ship, target, 7, 25, ram->index, nullptr);
        TypeOf(ram).Fire(*ram, attack);
        EXPECT_EQ(attack->hit.side, c.side) << c.what;
        EXPECT_EQ(static_cast<int32_t>(attack->hit.damage), c.damage) << c.what;
        // The lunge: a quarter of the way per step, toward the target.
        EXPECT_EQ(ship->navigator->lungeX, 2) << c.what;
        ReleaseAttacks();
    }
}

TEST_F(ShipWeapons, RamShieldsOrInvincibleShieldsKeepAShipFromBeingThrown) {
    const struct {
        uint32_t rammerFlags, targetFlags;
        bool rammerThrown, targetThrown;
    } cases[] = {{0, 0, true, true}, {0x100, 0, false, true}, {0, 0x200, true, false}, {0x200, 0x100, false, false}};
    for (const auto& c : cases) {
        Starship* const ship = Ship(2, {"FiGe", "Ram"});
        Starship* const target = Ship(1, {"FiGe"}, 20, 1010, 1000);
        ship->unitFlags |= c.rammerFlags;
        target->unitFlags |= c.targetFlags;
        Component* const ram = Find(ship, "Ram");
        ram->hitChance = 100;
        AttackEvent* const attack = NewAttackEvent(ship, target, 7, 25, ram->index, nullptr);
        TypeOf(ram).Fire(*ram, attack);
        TypeOf(ram).EndShot(*ram, attack);
        EXPECT_EQ(ship->lifeState == LifeDisrupted, c.rammerThrown) << c.rammerFlags;
        EXPECT_EQ(target->lifeState == LifeDisrupted, c.targetThrown) << c.targetFlags;
        ReleaseAttacks();
    }
}

// --- Assault pods ---

TEST_F(ShipWeapons, PodsBoardWhatIsUnprotectedInReach) {
    Starship* const ship = Ship(2, {"FiGe", "AsPo"});
    const struct {
        const char* what;
        std::initializer_list<const char*> defences;
        int32_t distance;
        int8_t life;
        bool sap;
        int32_t allowed;
    } cases[] = {
        {"bare ship in reach", {"FiGe"}, 59, LifeNormal, false, 1},
        {"out of reach", {"FiGe"}, 60, LifeNormal, false, 0},
        {"armour", {"CeAr", "FiGe"}, 30, LifeNormal, false, 0},
        {"armour, even with #sap", {"CeAr", "FiGe"}, 30, LifeNormal, true, 0},
        {"shield up ahead", {"LaSc", "FiGe"}, 30, LifeNormal, false, 0},
        {"shield up, #sap", {"LaSc", "FiGe"}, 30, LifeNormal, true, 1},
        {"derelict behind armour", {"CeAr", "FiGe"}, 30, LifeLimbo, false, 1},
    };
    const int32_t sap = FindSpecialAbility("#sap");
    ASSERT_GE(sap, 0);
    for (const auto& c : cases) {
        Starship* const target = Ship(1, c.defences, 10, 1000 + c.distance, 1000);
        // The target faces the pod's ship: a shield on its fore side is the one facing.
        NavigatorHeading(target->navigator.get(), 180);
        for (int32_t i = 0; i < target->componentSet->installed; ++i)
        {
            Component& part = target->componentSet->components[static_cast<size_t>(i)];
            part.charge = 1000;
            part.inactive = 0;
        }
        target->lifeState = c.life;
        if (c.sap) AddSpecialAbility(computer, sap);
        EXPECT_EQ(CanAssault(ship, target), c.allowed) << c.what;
        if (c.sap) computer->abilities.clear();
    }
    EXPECT_EQ(CanAssault(ship, ship), 0);
    EXPECT_EQ(CanAssault(ship, Keep(new combattest::CombatUnit(1, 1010, 1000, "Fighter"))), 0);
}

// One round a trooper against a defender: Navy troopers (4) against Security (8, not doubled)
// win a round when Random(4) > Random(8); Unskilled defenders fight with 2.
TEST_F(ShipWeapons, BoardingIsFoughtRoundByRoundAndAWinTakesTheShip) {
    const struct {
        const char* what;
        int32_t troopKind, troops, defenderKind, defenders, a, d;
    } cases[] = {
        {"Navy against Security", 3, 3, 2, 3, 4, 8},
        {"Security against Unskilled", 2, 2, PersonnelUnskilled, 4, 8, 2},
        {"nobody aboard", 3, 1, 2, 0, 4, 8},
    };
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Starship* const ship = Ship(2, {"FiGe", "AsPo"});
            Starship* const target = Ship(1, {"FiGe"}, 0, 1030, 1000);
            target->crew[c.defenderKind] = c.defenders;
            Component* const pod = Pod(ship, c.troopKind, c.troops);
            // The rounds as the rule has them.
            SetRandomSeed(seed);
            int32_t t = c.troops, d = c.defenders;
            while (t > 0 && d > 0) (Random(c.a) > Random(c.d) ? d : t) -= 1;
            SetRandomSeed(seed);
            Board(ship, pod, target);
            const std::string at = std::string(c.what) + ", seed " + std::to_string(seed);
            if (t == 0) {
                EXPECT_FALSE(Find(ship, "AsPo")) << at;
                EXPECT_EQ(target->owner, 1) << at;
                EXPECT_EQ(Crew(target), d) << at;
            } else {
                EXPECT_FALSE(Find(ship, "AsPo")) << at;  // used up by the capture
                EXPECT_EQ(target->owner, 2) << at;
                EXPECT_EQ(Crew(target), t) << at;  // the surviving troopers crew the prize
            }
        }
}

TEST_F(ShipWeapons, APodsTroopsTakeItsDamageAndARefillIsSecurity) {
    Starship* const ship = Ship(2, {"FiGe", "AsPo"});
    Component* const pod = Pod(ship, 3, 4);
    const WeaponType& type = TypeOf(pod);
    EXPECT_EQ(type.AbsorbDamage(*pod, 6), 2);
    EXPECT_EQ(AssaultTroopCount(*pod), 0);
    EXPECT_EQ(pod->damage, 10 * type.DamageUnit());
    Pod(ship, 3, 4);
    EXPECT_EQ(type.AbsorbDamage(*pod, 3), 0);
    EXPECT_EQ(AssaultTroopCount(*pod), 1);
    EXPECT_EQ(pod->damage, 9 * type.DamageUnit());
    // A full pod loaded again holds 10 Security, whatever it held.
    Pod(ship, 3, 6);
    PersonnelAdd(pod->troops.get(), 0, 4);
    EXPECT_EQ(LoadAssaultTroops(pod, nullptr, 10, 1), 10);
    EXPECT_EQ(pod->troops->count[2], 10);
    EXPECT_EQ(pod->damage, 0);
    EXPECT_STREQ(type.StatusText(*pod), "10");
}

TEST_F(ShipWeapons, ALonePodIsNeverActive) {
    Starship* const lone = Ship(2, {"AsPo"});
    Component* const pod = Find(lone, "AsPo");
    TypeOf(pod).Update(*pod, 2);
    EXPECT_EQ(pod->inactive, 1);
    Starship* const armed = Ship(2, {"FiGe", "AsPo"});
    Component* const other = Find(armed, "AsPo");
    TypeOf(other).Update(*other, 2);
    EXPECT_EQ(other->inactive, 0);
    EXPECT_EQ(other->mountSide, MountNoSide);
    // The teleporting pod takes one place and cannot be stopped.
    const auto* const tapo = AsWeaponType(FindTechnologyItem("TAPo"));
    EXPECT_EQ(tapo->Size(), 1);
    EXPECT_EQ(tapo->Interceptable(), 0);
    EXPECT_EQ(TypeOf(other).Interceptable(), 1);
}

// A drive jump leaves its gate byte set after the landing; the pods look for targets again as
// soon as the jump is over, not only after some later order clears the byte.
TEST_F(ShipWeapons, PodsFindTargetsAgainOnceAJumpHasLanded) {
    Starship* const ship = Ship(2, {"FiGe", "AsPo"});
    Starship* const target = Ship(1, {"FiGe"}, 10, 1030, 1000);
    PtrListAppendPtr(&ship->contacts, target);
    Component* const pod = Find(ship, "AsPo");
    TypeOf(pod).Update(*pod, 2);
    const auto gathered = [&] {
        TypeOf(pod).GatherTargets(*pod);
        return pod->targetingWord;
    };
    ASSERT_EQ(gathered(), 1);
    Navigator* const nav = ship->navigator.get();
    nav->destination.x = ship->x;
    nav->destination.y = ship->y;
    nav->destination.star = ship->GetStarIndex();
    nav->orderKind = nav->requestedKind = NavOrderJumpTo;
    nav->jumpState = 1;
    nav->gateJump = 0;
    nav->jumpDate = GetCurrentDate();
    ship->componentSet->jumpLock = 2;
    // The jump date, the landing, the date after: no boarding while under way.
    for (int32_t date = 0; date < 2; ++date) {
        JumpStep(nav);
        EXPECT_TRUE(IsUnitJumping(ship)) << date;
        EXPECT_EQ(gathered(), 0) << date;
        ++CurrentDate.currentDate;
    }
    JumpStep(nav);
    EXPECT_EQ(nav->jumpState, 0);
    EXPECT_EQ(nav->gateJump, 1);
    EXPECT_FALSE(IsUnitJumping(ship));
    EXPECT_EQ(gathered(), 1);
    PtrListClear(&ship->contacts);
}

// The "Ops" row tops the pod up from the crew but never takes the last of them.
TEST_F(ShipWeapons, AddCrewNeverTakesTheLastPerson) {
    const struct {
        int32_t crew, troopsAfter, crewAfter;
        bool grey;
    } cases[] = {{1, 0, 1, true}, {2, 1, 1, false}, {5, 4, 1, false}, {30, 10, 20, false}};
    for (const auto& c : cases) {
        Starship* const ship = Ship(2, {"FiGe", "AsPo"}, c.crew);
        Component* const pod = Pod(ship, 2, 0);
        PtrList rows{};
        TypeOf(pod).AddActionButton("Ops", &rows, *pod);
        ASSERT_EQ(PtrListCount(&rows), 1) << c.crew;
        ActionHandler* const row = ActionHandlerAt(&rows, 0);
        EXPECT_STREQ(row->texts[0], "Add crew to Assault Pod");
        EXPECT_EQ(row->colours[0] == UiColours[DarkGrey], c.grey) << c.crew;
        row->OnEvent(nullptr, 4);
        EXPECT_EQ(AssaultTroopCount(*pod), c.troopsAfter) << c.crew;
        EXPECT_EQ(Crew(ship), c.crewAfter) << c.crew;
        ActionHandlerListDestroy(&rows);
    }
}

// --- The doomsday weapons ---

TEST_F(ShipWeapons, TheKillerBeamAimsOnlyAtShipsAndItsFlagStaysUntilTheSpentBeamGoes) {
    Starship* const ship = Ship(2, {"FiGe"});
    ComponentSet* const set = ship->componentSet.get();
    const int32_t index = AddComponentByCode(set, "KiBe", 0, 0, 0);
    Component* const beam = GetComponent(set, index);
    ASSERT_TRUE(beam);
    EXPECT_TRUE(ship->unitFlags & 0x40);
    const WeaponType& type = TypeOf(beam);
    const struct {
        const char* kind;
        int32_t stationary, celestial, chance;
    } cases[] = {{"Ship", 0, 0, 100}, {"World", 1, 1, 0}, {"City", 1, 0, 0}, {"Sentry", 0, 0, 0}, {"Fighter", 0, 0, 0}};
    SpaceObject* ship2 = nullptr;
    for (const auto& c : cases) {
        auto* const target = Keep(new combattest::CombatUnit(1, 1050, 1000, c.kind));
        if (!ship2) ship2 = target;
        target->stationary = c.stationary;
        target->celestial = c.celestial;
        NavigatorHeading(ship->navigator.get(), 0);
        set->target = target;
        type.Update(*beam, 0);
        type.UpdateTargeting(*beam, 0, 0);
        EXPECT_EQ(beam->hitChance, c.chance) << c.kind;
    }
    // The one shot spends it; the flag stays until the spent beam is taken off.
    set->target = ship2;
    type.UpdateTargeting(*beam, 0, 0);
    AttackEvent* const attack = NewAttackEvent(ship, ship2, 7, 19, index, nullptr);
    type.Fire(*beam, attack);
    EXPECT_EQ(static_cast<int32_t>(attack->hit.damage), 1000);
    EXPECT_EQ(beam->destroyed, 1);
    EXPECT_TRUE(ship->unitFlags & 0x40);
    ReleaseAttacks();
    RemoveComponent(set, index, 0);
    EXPECT_FALSE(ship->unitFlags & 0x40);
}

TEST_F(ShipWeapons, APlanetKillerRestsUnderACaptureMission) {
    Starship* const ship = Ship(2, {"FiGe"});
    ComponentSet* const set = ship->componentSet.get();
    Component* const killer = GetComponent(set, AddComponentByCode(set, "KiPl", 0, 0, 0));
    ASSERT_TRUE(killer);
    EXPECT_TRUE(ship->unitFlags & 0x80);
    const WeaponType& type = TypeOf(killer);
    type.Update(*killer, 0);
    EXPECT_EQ(killer->inactive, 0);
    ship->commander->mission = MissionCapture;
    type.Update(*killer, 0);
    EXPECT_EQ(killer->inactive, 1);
}

}  // namespace
