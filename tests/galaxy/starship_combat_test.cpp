// Starships under fire through the real attack code: where a hit's damage goes, armour and
// shields first, defeat and the captain's report, the self-destruct, capture and the damage the
// players book against each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../combat/combat_fixture.h"
#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_combat.h"
#include "players/damage_accounting.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/relations.h"
#include "screens/event_line_query.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

class StarshipCombat : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(2);
        HumanPlayerId = 1;
        CurrentStarSystem = -1;  // nobody watches: every attack is settled at once
        ReleaseAttacks();
        ClearPromptState();
        MessageLogReset();
        ClearEventLine();
    }
    void TearDown() override {
        ReleaseAttacks();
        ClearPromptState();
        ClearEventLine();
        MessageLogReset();
        Civilizations::TearDown();
        testgalaxy::Teardown();
    }
    // A Frigate in system 0 with the components and crew given.
    Starship* Ship(int8_t owner, std::initializer_list<const char*> codes, int32_t crew = 20) {
        Starship* const ship = Keep(StarshipInit("Ajax", owner, 0, 1000, 1000, 3, 0, 0));
        for (const char* code : codes)
            EXPECT_GE(AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0), 0) << code;
        for (int32_t& n : ship->crew) n = 0;
        ship->crew[4] = crew;
        return ship;
    }
    // A unit of that owner that lands what a test tells it on whatever it fires at.
    combattest::CombatUnit* Shooter(int8_t owner, int32_t damage, uint32_t flags = 0, int32_t side = 0) {
        auto* const unit = Keep(new combattest::CombatUnit(owner, 0, 0, "Ship"));
        StarSystemAddObject(GetStarSystem(0), unit);
        AddSpaceObject(unit);
        unit->fireDamage = damage;
        shotFlags = flags;
        shotSide = side;
        unit->onStep = nullptr;
        return unit;
    }
    // The shooter's hit as a landed one with the flags and side of the test, settled at once.
    void Hit(combattest::CombatUnit* shooter, Starship* target) {
        AttackEvent* const attack = NewAttackEvent(shooter, target, 7, 0, 0, nullptr);
        SetAttackHitResult(attack, shotSide, shooter->fireDamage, HitLanded, shotFlags);
        target->OnAttacked(attack);
        FinishAttack(attack);
    }
    static int32_t CrewOf(const Starship* ship) {
        int32_t n = 0;
        for (const int32_t k : ship->crew) n += k;
        return n;
    }
    static int32_t HitsOn(Starship* ship, int32_t index) {
        const Component* const c = GetComponent(ship->componentSet.get(), index);
        return c ? c->damage / std::max(1, ComponentType(*c)->DamageUnit()) : 0;
    }
    uint32_t shotFlags = 0;
    int32_t shotSide = 0;
};

// Every point of a 7-damage hit lands somewhere, on one of the two components or on the crew,
// and over many hits both components and the crew take their share.
TEST_F(StarshipCombat, HitDamageIsSpreadOverComponentsAndCrew) {
    int32_t onComponent[2] = {}, onCrew = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SetRandomSeed(seed);
        Starship* const ship = Ship(2, {"FiGe", "ElCo"}, 30);
        Hit(Shooter(0, 7), ship);
        ASSERT_EQ(GetComponentCount(ship->componentSet.get()), 2) << seed;
        const int32_t a = HitsOn(ship, 0), b = HitsOn(ship, 1), crew = 30 - CrewOf(ship);
        EXPECT_EQ(a + b + crew, 7) << seed;
        onComponent[0] += a;
        onComponent[1] += b;
        onCrew += crew;
        EXPECT_EQ(ship->lifeState, LifeNormal);
        EXPECT_EQ(ship->hitFlash, 8);
    }
    EXPECT_GT(onComponent[0], 0);
    EXPECT_GT(onComponent[1], 0);
    EXPECT_GT(onCrew, 0);
    // Each component is three times as likely as the crew.
    EXPECT_GT(onComponent[0] + onComponent[1], 3 * onCrew);
}

// With no crew and no component in use nothing can take the damage: the hit ends at once.
TEST_F(StarshipCombat, AHitOnNothingInUseEnds) {
    Starship* const ship = Ship(2, {"FiGe", "ElCo"}, 0);
    for (int32_t i = 0; i < 2; ++i) GetComponent(ship->componentSet.get(), i)->inUse = 0;
    Hit(Shooter(0, 40), ship);
    EXPECT_EQ(HitsOn(ship, 0) + HitsOn(ship, 1), 0);
    EXPECT_EQ(GetComponentCount(ship->componentSet.get()), 2);
}

// Armour takes a hit first, a shield only on its own side; a boarding party of the ship's own
// side passes both, another side's meets the armour.
TEST_F(StarshipCombat, ArmourAndShieldsTakeTheHitFirst) {
    const struct {
        const char* what;
        const char* protection;
        int32_t side;
        bool lowered;
    } cases[] = {
        {"armour", "CeAr", 1, true},
        {"shield on the side hit", "AbSh", 0, true},
        {"shield on the other side", "AbSh", 1, false},
    };
    for (const auto& c : cases) {
        Starship* const ship = Ship(2, {c.protection, "FiGe"});
        Component* const protection = GetComponent(ship->componentSet.get(), 0);
        ASSERT_TRUE(IsCategory(ComponentType(*protection), "Armor") ||
                    IsCategory(ComponentType(*protection), "Shield"));
        protection->mountSide = 0;
        protection->charge = 1000;
        protection->inactive = 0;
        AttackEvent* const attack = NewAttackEvent(Shooter(0, 5), ship, 7, 0, 0, nullptr);
        SetAttackHitResult(attack, c.side, 5, HitLanded, 0);
        AbsorbShotByArmorAndShields(ship, attack);
        EXPECT_EQ(HitResultDamage(&attack->hit, -1) < 5, c.lowered) << c.what;
        ReleaseAttacks();
    }
    const struct {
        int8_t boarder;
        bool armourHit;
    } boardings[] = {{0, true}, {2, false}};
    for (const auto& b : boardings) {
        Starship* const ship = Ship(2, {"CeAr", "FiGe"});
        Hit(Shooter(b.boarder, 5, HitBoarding), ship);
        EXPECT_EQ(GetComponent(ship->componentSet.get(), 0)->damage != 0, b.armourHit) << int(b.boarder);
        EXPECT_EQ(CrewOf(ship), 20);  // the boarding itself moves nobody yet
    }
}

// A hit that leaves no component defeats the ship; the end of the attack lets the captain finish
// it and tell the human owner.
TEST_F(StarshipCombat, TheLastComponentLostDefeatsTheShip) {
    Starship* const ship = Ship(1, {"ElCo"}, 0);
    combattest::CombatUnit* const shooter = Shooter(2, 200);
    AttackEvent* const attack = NewAttackEvent(shooter, ship, 7, 0, 0, nullptr);
    SetAttackHitResult(attack, 0, 200, HitLanded, 0);
    ship->OnAttacked(attack);
    EXPECT_EQ(GetComponentCount(ship->componentSet.get()), 0);
    EXPECT_EQ(ship->lifeState, LifeHidden);
    EXPECT_EQ(attack->effectKind, 10);
    FinishAttack(attack);
    EXPECT_EQ(ship->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(ship->lastAttackId, 0u);
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string(ship->GetName()) + " was destroyed!"), std::string::npos) << news;
}

// The last generator shot away holds the captain's generator request and queues tip 2 for a
// human owner; a crew cut to a quarter raises the crew request, and a ship left without crew
// holds it.
TEST_F(StarshipCombat, TheLastGeneratorLostShowsItsTipAndACrewLossRaisesTheCrewRequest) {
    const uint8_t tips = TipsOption;
    SetTipsOption(1);
    SetRandomSeed(5);
    ResetTipStates();
    ClearTipQueue();
    Starship* const ship = Ship(1, {"FiGe", "ElCo", "ElCo"}, 1000);
    ASSERT_NE(ship->commander, nullptr);
    for (int32_t i = 0; i < 400 && ship->componentSet->generators != 0 && ship->lifeState == LifeNormal; ++i)
        Hit(Shooter(0, 1), ship);
    ASSERT_EQ(ship->componentSet->generators, 0);
    EXPECT_TRUE(IsRequestHeld(ship->commander.get(), RequestGenerators));
    EXPECT_EQ(TipStates[2], TipQueued) << "the generator tip";

    // Only the crew can take the hits; a request already held is not raised again.
    for (const bool held : {false, true}) {
        Starship* const crewed = Ship(2, {"ElCo"}, 8);
        crewed->crewCapacity = 8;
        GetComponent(crewed->componentSet.get(), 0)->inUse = 0;
        Commander* const captain = crewed->commander.get();
        if (held) AddUpgradeRequest(captain, RequestCrew);
        bool raised = false;
        for (int32_t i = 0; i < 400 && CrewOf(crewed) > 0; ++i) {
            Hit(Shooter(0, 1), crewed);
            raised = raised || TestRequestBits(captain, RequestCrew) != 0;
        }
        ASSERT_EQ(CrewOf(crewed), 0);
        EXPECT_EQ(raised, !held) << "the crew request, held " << held;
        EXPECT_EQ(IsRequestHeld(captain, RequestCrew) != 0, held);
    }
    SetTipsOption(tips);
}

// A hard hit on a ship whose captain asks for armour spends the owner's invulnerability artifact
// when the owner lets artifacts be used; a light hit or a human without that option keeps it.
TEST_F(StarshipCombat, AHardHitOnAShipAskingForArmourSpendsInvulnerability) {
    const int32_t invi = ArtifactSerial(FindArtifactByName("Invi"));
    const struct {
        const char* what;
        int8_t owner;
        uint32_t automation;
        int32_t damage;
        bool used;
    } cases[] = {
        {"computer, hard hit", 2, 0, 12, true},
        {"computer, light hit", 2, 0, 9, false},
        {"human with artifact automation", 1, 1, 12, true},
        {"human without it", 1, 0, 12, false},
    };
    for (const auto& k : cases) {
        Player* const owner = GetPlayer(k.owner);
        owner->age = 1;
        owner->automationBits = k.automation;
        while (UnitArtifactCount(owner) > 0) RemoveUnitArtifact(owner, 0);
        AddUnitArtifact(owner, invi);
        SetRandomSeed(3);
        Starship* const ship = Ship(k.owner, {"FiGe", "ElCo", "ElCo", "ElCo", "ElCo"}, 200);
        ASSERT_NE(ship->commander, nullptr);
        ship->commander->requestMask = RequestProtection;
        Hit(Shooter(0, k.damage), ship);
        ASSERT_EQ(ship->lifeState, LifeNormal) << k.what;
        EXPECT_EQ(HasUnitFlags(ship, 0x200) != 0, k.used) << k.what;
        EXPECT_EQ(UnitArtifactCount(owner), k.used ? 0 : 1) << k.what;
        EXPECT_EQ(ship->commander->requestMask & (RequestProtection * 3), k.used ? 0u : RequestProtection) << k.what;
    }
}

// The hit a player's unit lands at its turn counts for both players, the crew losses three
// times; damage accounting weighs by severity.
TEST_F(StarshipCombat, DamageIsBookedForBothPlayers) {
    const struct { int32_t severity, amount, booked; } weights[] = {{0, 10, 10}, {1, 10, 20}, {2, 10, 30}, {3, 10, 10}};
    for (const auto& w : weights) {
        const int32_t before = IncreaseDamageDealt(computer->relations.get(), 1, 0);
        AddDamageDealtTo(computer, 1, w.amount, w.severity);
        EXPECT_EQ(IncreaseDamageDealt(computer->relations.get(), 1, 0) - before, w.booked) << w.severity;
    }
    AddDamageTakenFrom(GetPlayer(0), 1, 10, 0);  // the Dealer keeps no relations

    Starship* const ship = Ship(2, {"FiGe", "ElCo"}, 30);
    combattest::CombatUnit* const shooter = Shooter(1, 7);
    PromptState.state = PromptBattles;
    PromptState.object = shooter;
    const int32_t taken = IncreaseDamageTaken(computer->relations.get(), 1, 0);
    const int32_t dealt = IncreaseDamageDealt(human->relations.get(), 2, 0);
    Hit(shooter, ship);
    const int32_t booked = IncreaseDamageTaken(computer->relations.get(), 1, 0) - taken;
    EXPECT_EQ(IncreaseDamageDealt(human->relations.get(), 2, 0) - dealt, booked);
    // 7 for the hit, then each point again twice on a component or three times on the crew.
    const int32_t crewLost = 30 - CrewOf(ship);
    EXPECT_EQ(booked, 7 + 2 * (7 - crewLost) + 3 * crewLost);
}

// An armed self-destruct waits while an attack runs; at the first turn after, it pays the cargo
// to the owner, blows the ship up and says so.
TEST_F(StarshipCombat, TheSelfDestructWaitsForRunningAttacks) {
    Starship* const ship = Ship(2, {"FiGe", "ElCo"});
    ship->selfDestructArmed = 1;
    ship->resourcesAboard = 250;
    computer->cash = 1000;
    AttackEvent* const running = NewAttackEvent(Shooter(1, 1), ship, 7, 0, 0, nullptr);
    ship->SelfDestruct();
    EXPECT_EQ(ship->selfDestructArmed, 1);
    EXPECT_FALSE(EventLineHasMessage());
    ReleaseAttackEvent(running);

    ship->SelfDestruct();
    EXPECT_EQ(ship->selfDestructArmed, 0);
    EXPECT_EQ(computer->cash, 1250);
    EXPECT_EQ(ship->resourcesAboard, 0xFFFF);
    EXPECT_LE(ship->lifeState, LifeBeingDestroyed);
    uint16_t colour = 0;
    EXPECT_NE(std::strstr(GetEventLineText(&colour), " self destructs"), nullptr);
    EXPECT_NE(std::strstr(GetEventLineText(&colour), ship->GetName()), nullptr);
}

// Capture: the troops become the crew and the ship changes lists; a rigged ship blows up on a
// roll at or above the chance unless the capture is quiet; the pirates only kill the crew.
TEST_F(StarshipCombat, CaptureHandsTheShipToTheCapturer) {
    // Seeds whose first percent roll is below 10 and at or above it.
    uint32_t low = 0, high = 0;
    for (uint32_t s = 1; (!low || !high) && s < 10000; ++s) {
        SetRandomSeed(s);
        (RandomPercent() < 10 ? low : high) = s;
    }
    const struct {
        const char* what;
        int8_t capturer;
        bool rigged;
        int32_t quiet;
        uint32_t seed;
        int32_t result;
        int8_t owner;
    } cases[] = {
        {"plain", 1, false, 0, high, 1, 1},         {"rigged, quiet", 1, true, 1, high, 1, 1},
        {"rigged, defused", 1, true, 0, low, 1, 1}, {"rigged, blown up", 1, true, 0, high, 0, 2},
        {"pirates", 0, false, 0, high, 0, 2},
    };
    for (const auto& c : cases) {
        Starship* const ship = Ship(2, {"FiGe", "ElCo"}, 30);
        ship->commander->mission = 5;
        if (c.rigged) ship->unitFlags |= UnitSelfDestructRigged;
        combattest::CombatUnit* const capturer = Shooter(c.capturer, 0);
        Personnel troops;
        troops.capacity = 100;
        troops.count[2] = 12;
        SetRandomSeed(c.seed);
        EXPECT_EQ(CaptureUnit(ship, capturer, &troops, c.quiet), c.result) << c.what;
        EXPECT_EQ(ship->owner, c.owner) << c.what;
        const int32_t lists =
            PtrListIndexOf(&GetPlayer(c.owner == 1 ? 1 : 2)->starships, reinterpret_cast<uintptr_t>(ship));
        if (c.result == 1) {
            EXPECT_EQ(ship->crew[2], 12) << c.what;
            EXPECT_EQ(CrewOf(ship), 12) << c.what;
            EXPECT_EQ(ship->lifeState, LifeNormal);
            EXPECT_EQ(ship->commander->mission, 0) << c.what;
            EXPECT_GT(lists, 0) << c.what;
            EXPECT_LT(PtrListIndexOf(&computer->starships, reinterpret_cast<uintptr_t>(ship)), 1) << c.what;
        } else {
            EXPECT_EQ(CrewOf(ship), 0) << c.what;
        }
        ReleaseAttacks();
    }
    // Without a captain nothing is taken.
    Starship* const ship = Ship(2, {"FiGe"});
    ship->commander.reset();
    Personnel troops;
    EXPECT_EQ(CaptureUnit(ship, Shooter(1, 0), &troops, 1), 0);
    EXPECT_EQ(ship->owner, 2);
}

// Handing a ship to another player keeps its crew aboard and needs that player's world.
TEST_F(StarshipCombat, AShipHandedOverKeepsItsCrew) {
    Starship* const ship = Ship(2, {"FiGe"}, 17);
    EXPECT_EQ(CaptureUnit(ship, 1, 1), 0);  // the human has no world yet
    auto* const world = Keep(new combattest::CombatUnit(1, 50, 50, "Outpost"));
    PlayerAddWorld(human, world);
    EXPECT_EQ(CaptureUnit(ship, 1, 1), 1);
    EXPECT_EQ(ship->owner, 1);
    EXPECT_EQ(CrewOf(ship), 17);
    PlayerRemoveWorld(human, world);
}

TEST_F(StarshipCombat, HostilityAndBoardingChecks) {
    Starship* const ship = Ship(2, {"FiGe"});
    Starship* const other = Ship(1, {"FiGe"});
    Starship* const own = Ship(2, {"FiGe"});
    EXPECT_EQ(ship->IsHostileTo(own), 0);
    EXPECT_EQ(ship->IsHostileTo(nullptr), 0);
    other->lifeState = LifeLimbo;
    EXPECT_EQ(ship->IsHostileTo(other), 0);
    ship->lifeState = LifeLimbo;
    other->lifeState = LifeNormal;
    EXPECT_EQ(ship->IsHostileTo(other), 0);

    EXPECT_EQ(StarshipIsProtected(ship, 0, 1), 0);
    Starship* const armoured = Ship(2, {"CeAr", "FiGe"});
    EXPECT_EQ(StarshipIsProtected(armoured, 1, 1), 1);
}

}  // namespace
