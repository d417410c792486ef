// Attacks through the real sequencing: resolved at once or stepped, logged or not, the battle
// step over a list that changes under it, the damage queue, and which side of a ship was struck.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "combat/attack_sounds.h"
#include "combat_fixture.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "screens/message_log.h"

namespace {

using combattest::Battle;
using combattest::CombatUnit;

std::string LastLogResult() {
    const int32_t n = CombatLogLineCount(&CombatLog);
    return n ? CombatLogText(&CombatLog, n - 1, 2) : "";
}

struct Encounter {
    const char* name;
    int8_t attacker, target;
    bool shown;
    int8_t targetStance;
    bool stepped, logged, labelled;
};

TEST_F(Battle, WhoWatchesDecidesHowAnAttackIsCarriedOut) {
    const Encounter cases[] = {
        {"human off screen", 1, 2, false, 1, false, true, true},
        {"computers off screen", 2, 3, false, 1, false, false, false},
        {"computers on screen", 2, 3, true, 1, false, false, false},
        {"human target hiding attacks", 2, 1, true, 0, false, true, false},
        {"human on screen", 1, 2, true, 1, true, false, false},
    };
    for (const Encounter& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseAttacks();
        ClearPromptState();
        CombatUnit* const a = Unit(c.attacker, 100, 100, c.shown);
        CombatUnit* const t = Unit(c.target, 200, 100, c.shown);
        t->stance = c.targetStance;
        AttackEvent* const attack = Fire(a, t);
        EXPECT_EQ(attack != nullptr, c.stepped);
        EXPECT_EQ(GetAttackCount(), c.stepped ? 1 : 0);
        EXPECT_EQ(CombatLogLineCount(&CombatLog), c.logged ? 1 : 0);
        EXPECT_EQ(HitLabels[0].life != 0, c.labelled);
        EXPECT_EQ(IsPromptStage1Done(), c.stepped ? 1 : 0);
        if (attack) {
            EXPECT_TRUE(attack->hit.flags & HitShownStepwise);
        } else {
            // Resolved at once: both parties heard the end, nobody still holds the attack.
            EXPECT_EQ(a->cleared, 1);
            EXPECT_EQ(t->cleared, 1);
            EXPECT_EQ(t->lastAttackId, 0u);
            EXPECT_EQ(BattleFlag, 0u);
        }
    }
}

TEST_F(Battle, StepBattleStepsEveryAttackOnceWhileTheListChangesUnderIt) {
    CombatUnit* const target = Unit(2, 300, 300, true);
    CombatUnit* attackers[4];
    const int32_t timers[4] = {1, 5, 1, 5};  // the first and third end in the second pass
    for (int32_t i = 0; i < 4; ++i) {
        attackers[i] = Unit(1, 100 + 10 * i, 100, true);
        attackers[i]->fireSteps = timers[i];
        ASSERT_NE(Fire(attackers[i], target), nullptr);
    }
    StepBattle(nullptr);
    for (CombatUnit* a : attackers) EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(AttackStepCursor, 4);

    // In the second pass the second attack's step fights an unwatched duel and rams a ship, both
    // done at once; the records come and go after the cursor.
    CombatUnit* const far = Unit(3, 900, 900);
    CombatUnit* const near = Unit(3, 910, 900);
    attackers[1]->onStep = [&](AttackEvent*) {
        Fire(far, near);
        ReportDamage(near, 5, CauseRamming, far);
    };
    StepBattle(nullptr);
    const int32_t expected[4] = {1, 2, 1, 2};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(attackers[i]->steps, expected[i]) << i;
    EXPECT_EQ(GetAttackCount(), 2);
    EXPECT_EQ(AttackStepCursor, 2);
    // The ram done at once was finished exactly once.
    EXPECT_EQ(near->cleared, 2);
    ASSERT_EQ(near->taken.size(), 1u);
    EXPECT_EQ(near->taken[0], 5);
}

TEST_F(Battle, ReportsOnlyHitsThatDidSomething) {
    struct Case {
        int32_t damage, result;
        const char* text;
    };
    const Case cases[] = {{0, HitLanded, nullptr}, {0, HitMissed, "Missed"}, {9, HitBlocked, "Blocked"}};
    for (const Case& c : cases) {
        ResetCombatLog(&CombatLog);
        CombatUnit* const a = Unit(1, 0, 0);
        CombatUnit* const t = Unit(2, 50, 0);
        a->fireDamage = c.damage;
        a->fireResult = c.result;
        EXPECT_EQ(Fire(a, t), nullptr);
        if (!c.text) {
            EXPECT_EQ(CombatLogLineCount(&CombatLog), 0);
        } else {
            EXPECT_EQ(LastLogResult(), c.text);
        }
    }
}

// Damage no weapon shot inflicts, on a computer's unit nobody watches: munitions, self-destruct
// and ramming strike no side and draw nothing; a kill zone, a mine and a blast draw the side.
// Each with a report is logged, its source's object being a unit of a computer player; a mine's
// explosion makes none.
TEST_F(Battle, SelfInflictedDamageDrawsASideOnlyWhereItHasOneAndIsLogged) {
    const struct {
        int32_t cause;
        uint32_t draws;
        int32_t lines;
    } cases[] = {{CauseMunitions, 0, 1}, {CauseSelfDestruct, 0, 1},    {CauseRamming, 0, 1}, {3, 1, 1},
                 {CauseKillZone, 1, 1},  {CauseKillZonePassing, 1, 1}, {CauseMine, 1, 0}};
    for (const auto& c : cases) {
        ResetCombatLog(&CombatLog);
        CombatUnit* const unit = Unit(2, 0, 0);
        constexpr uint32_t Seed = 4242;
        SetRandomSeed(Seed);
        ReportDamage(unit, 5, c.cause, nullptr);
        if (c.cause == CauseMunitions) StepBattle(nullptr);
        const uint32_t after = RandomSeed;
        SetRandomSeed(Seed);
        for (uint32_t i = 0; i < c.draws; ++i) NextRandom();
        EXPECT_EQ(after, RandomSeed) << "cause " << c.cause;
        EXPECT_EQ(CombatLogLineCount(&CombatLog), c.lines) << "cause " << c.cause;
        delete unit;
    }
}

TEST_F(Battle, QueuedDamageWaitsForQuietAndGoesWithItsObject) {
    CombatUnit* const ship = Unit(1, 0, 0);
    ReportDamage(ship, 7, CauseMunitions, nullptr);
    EXPECT_EQ(CountQueuedDamage(), 1);
    // Still involved in an attack: the queue waits.
    ship->lastAttackId = 3;
    ResolveQueuedDamage(nullptr);
    EXPECT_EQ(CountQueuedDamage(), 1);
    ship->lastAttackId = 0;
    StepBattle(nullptr);
    EXPECT_EQ(CountQueuedDamage(), 0);
    ASSERT_EQ(ship->taken.size(), 1u);
    EXPECT_EQ(ship->taken[0], 7);
    EXPECT_EQ(LastLogResult().rfind("(7)", 0), 0u) << LastLogResult();
    EXPECT_STREQ(CombatLogText(&CombatLog, 0, 0), "Internal Munitions");

    // Deleting the object takes its waiting damage along, so nothing reads it later.
    CombatUnit* const doomed = Unit(2, 0, 0);
    ReportDamage(doomed, 7, CauseMunitions, nullptr);
    ReportDamage(ship, 4, CauseMunitions, nullptr);
    delete doomed;
    ASSERT_EQ(CountQueuedDamage(), 1);
    EXPECT_EQ(PtrListGetPtr<DamageSource>(&QueuedDamageList, 0)->object, ship);
}

// After the human's unit fired, the battle prompt is held until its attacks are over; then the
// hold goes, whether a queued message or nothing at all is left on the event line. Found in a
// long game: with the line empty the hold stayed and the date never moved again.
TEST_F(Battle, AHeldBattleGoesOnOnceItsAttacksAreOver) {
    struct Case {
        const char* name;
        int32_t kind;  // of the message on the line; -1 for none
    };
    const Case cases[] = {{"nothing on the line", -1}, {"a queued message", MessageQueued}};
    CombatUnit* const ship = Unit(1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPromptState();
        ClearEventLine();
        if (c.kind >= 0) PostEventMessage("Scout: under fire", 0, 0, c.kind, 0, 1, ship);
        SetPromptDoneState1(1);
        SetPromptHold(1);
        ResolveQueuedDamage(ship);
        EXPECT_EQ(GetPromptHold(), 0);
    }
    ClearEventLine();
}

TEST_F(Battle, ReleaseAttacksLeavesNothingOfTheGameBefore) {
    CombatUnit* const a = Unit(1, 0, 0);
    CombatUnit* const t = Unit(2, 60, 0);
    Fire(a, t);
    ASSERT_EQ(CombatLogLineCount(&CombatLog), 1);
    AttackStepCursor = 3;
    LastHitTimer = 9;
    BattleFlag = 1;
    ReleaseAttacks();
    const CombatLogRecord empty;
    EXPECT_EQ(std::memcmp(&CombatLog, &empty, sizeof empty), 0);
    EXPECT_EQ(AttackStepCursor, 0);
    EXPECT_EQ(LastHitTimer, 0);
    EXPECT_EQ(BattleFlag, 0u);
    for (const HitLabel& label : HitLabels) {
        EXPECT_EQ(label.unit, nullptr);
        EXPECT_EQ(label.text[0], 0);
        EXPECT_EQ(label.x, 0);
    }
}

TEST_F(Battle, AttackSideByBearingFromTheTargetsHeading) {
    CombatUnit* const attacker = Unit(1, 1000, 0);  // due east of the target
    CombatUnit* const target = Unit(2, 0, 0);
    EXPECT_EQ(GetAttackSide(attacker, target), 4);  // no navigator
    target->navigator = std::make_unique<Navigator>();
    struct Case {
        int32_t bearing, side;
    };
    for (const Case c : {Case{180, 1}, Case{90, 0}, Case{271, 0}, Case{91, 1}, Case{270, 1}, Case{0, 0}}) {
        target->navigator->heading = WrapDegrees(-c.bearing) * 182;
        EXPECT_EQ(GetAttackSide(attacker, target), c.side) << c.bearing;
    }
    EXPECT_EQ(GetAttackSide(nullptr, target), 4);
}

TEST(WeaponSoundCueSets, StoredAsEventActionAndSample) {
    const int16_t missile[] = {0x1115, 0x211E, 0x3315, 0, 0, 0};
    for (int32_t i = 0; i < SoundCuesPerSet; ++i) EXPECT_EQ(WeaponSoundCues[2][i], missile[i]) << i;
    EXPECT_EQ(WeaponSoundCues[0][0], 0);
    EXPECT_EQ(WeaponSoundCues[17][0], 0x1208);  // the electro beam loops
    EXPECT_EQ(WeaponSoundCues[34][0], 0x1130);
    EXPECT_EQ(WeaponSoundCues[34][1], 0);
}

}  // namespace
