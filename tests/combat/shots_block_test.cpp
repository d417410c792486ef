// Block 10 of the saved game: the empty form, a battle saved mid-way and read back, an attack on
// screen finishing after the load, and hostile blocks refused with the combat state kept.
#include "combat/shots_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "combat_fixture.h"
#include "engine/field_io.h"

namespace {

using combattest::CombatUnit;

// With nothing to save the block is its fixed part up to FirstAttack, 2113 bytes, plus two more
// 4-byte counts, for queued explosions and intercepts, both zero.
constexpr size_t EmptyBlockBytes = 2121;
// Byte offsets at which the tests damage a block. They follow the saved layout: ten 32-byte label
// texts fill 1744 to 2064, and the attack records begin right after their 4-byte count, 2109 + 4 =
// 2113. A field added to the format shifts what follows it, and these must shift with it.
constexpr size_t LabelPlayers = 1624, LabelLives = 1644, LabelDirections = 1654, LabelTexts = 1744;
constexpr size_t LabelRing = 2064, StepCursor = 2065, AttackCount = 2109, FirstAttack = 2113;

std::vector<uint8_t> Save() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    SaveShots(io);
    return bytes;
}

// Bytes left over after LoadShots count as a failure too, so a block must be read exactly to its
// end.
bool Load(const std::vector<uint8_t>& bytes) {
    FieldReader io(bytes);
    return LoadShots(io) && io.Remaining() == 0;
}

// Overwrites four bytes in place, low byte first, so 16 is stored as 10 00 00 00 in hex. The
// vector must already reach at + 4, since nothing here grows it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class Block10 : public combattest::Battle {
protected:
    // A battle in progress: a stepped shot, a blast on screen, a queued explosion, a log line and
    // a label from a shot done at once.
    void StartBattle() {
        gunner = Unit(1, 100, 100, true);
        gunner->componentSet.reset();
        // Spreads the shot over several steps so that it is still in the attack list when the
        // battle is saved. The bystander's shot, with fireSteps left alone, is done at once.
        gunner->fireSteps = 4;
        victim = Unit(2, 200, 100, true);
        bystander = Unit(2, 900, 900);
        bystander->componentSet.reset();
        ASSERT_NE(Fire(gunner, victim), nullptr);
        ReportDamage(gunner, 9, CauseBlast, nullptr);
        ASSERT_EQ(GetAttackCount(), 2);
        // Queued instead of becoming a third attack: the attack count stays at 2 and
        // CountQueuedDamage gives 1 below.
        ReportDamage(victim, 6, CauseMunitions, nullptr);
        victim->lastAttackId = 1;  // the shot's target: its explosion waits for the shot to end
        Fire(bystander, gunner);   // at once, logged and labelled
        StepBattle(nullptr);
        LastHitTimer = 5;
        ASSERT_EQ(GetAttackCount(), 2);
        ASSERT_EQ(CountQueuedDamage(), 1);
        ASSERT_GT(CombatLogLineCount(&CombatLog), 0);
    }
    CombatUnit* gunner = nullptr;
    CombatUnit* victim = nullptr;
    CombatUnit* bystander = nullptr;
};

TEST_F(Block10, WithNoAttackTheEmptyForm) {
    std::vector<uint8_t> expected(EmptyBlockBytes, 0);
    Put32(expected, 0, 0xFFFFFFFFu);  // an empty log: head -1, every line free
    // The log has 16 lines in all, which is why the hostile cases use 16 as a bad line index and
    // 17 as a bad free count.
    Put32(expected, 1608, 16);
    EXPECT_EQ(Save(), expected);
    EXPECT_TRUE(Load(expected));
    EXPECT_EQ(Save(), expected);
}

TEST_F(Block10, ABattleSavedMidwayReadsBackAsItWas) {
    StartBattle();
    const std::vector<uint8_t> saved = Save();
    // The stepped shot adds 64 bytes, the self-inflicted blast 72 and the queued explosion 12.
    EXPECT_EQ(saved.size(), EmptyBlockBytes + 64 + 72 + 12);
    // Empties the attack lists first, so what is checked below must have come from the block and
    // not from the running battle.
    ReleaseAttacks();
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Save(), saved);
    ASSERT_EQ(GetAttackCount(), 2);
    const AttackEvent* const blast = GetAttackById(2);
    ASSERT_NE(blast->damageSource, nullptr);
    // Equal bytes alone would not show that a saved object number was turned back into the right
    // pointer.
    EXPECT_EQ(blast->damageSource->object, gunner);
    EXPECT_EQ(GetAttackTarget(blast), gunner);
    EXPECT_EQ(LastHitTimer, 5);
}

TEST_F(Block10, ABlastSavedOnScreenFinishesAfterTheLoad) {
    StartBattle();
    const int32_t clearedBefore = gunner->cleared;
    const std::vector<uint8_t> saved = Save();
    ReleaseAttacks();
    ASSERT_TRUE(Load(saved));
    // The limit of 100 frames makes an attack that never ends fail the next check instead of
    // hanging the test.
    for (int32_t frame = 0; frame < 100 && GetAttackCount() > 0; ++frame) StepBattle(nullptr);
    EXPECT_EQ(GetAttackCount(), 0);
    // The shot and the blast both ended on the gunner, then the queued explosion went off.
    EXPECT_EQ(gunner->cleared, clearedBefore + 2);
    EXPECT_EQ(CountQueuedDamage(), 0);
    bool blastLogged = false;
    for (int32_t i = 0; i < CombatLogLineCount(&CombatLog); ++i)
        blastLogged = blastLogged || std::strcmp(CombatLogText(&CombatLog, i, 0), "Blast zone") == 0;
    EXPECT_TRUE(blastLogged);
}

TEST_F(Block10, HostileBlocksAreRefusedAndTheBattleKept) {
    StartBattle();
    const std::vector<uint8_t> saved = Save();
    const size_t blast = FirstAttack + 64, queued = blast + 72 + 4, intercepts = queued + 12;
    // A real object that may not attack. Its number must be above 0, because 0 stands for no
    // object in the cases below.
    const int32_t star =
        PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(Unit(0, 0, 0, false, "Star"))) - 1;
    ASSERT_GT(star, 0);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Counts that are too high also run out of data: five queued records need 60 bytes where 16
    // remain. The "out of step" case lowers the free count by one and leaves the head alone, so
    // both are in range but disagree.
    const Case cases[] = {
        {"log head", [](auto& b) { Put32(b, 0, 16); }},
        {"log next", [](auto& b) { Put32(b, 4, 16); }},
        {"log free lines", [](auto& b) { Put32(b, 1608, 17); }},
        {"log out of step", [](auto& b) { Put32(b, 1608, b[1608] - 1); }},
        {"log text without end", [](auto& b) { std::memset(&b[8], 'x', 32); }},
        {"label player", [](auto& b) { b[LabelPlayers] = 10; }},
        {"label life", [](auto& b) { b[LabelLives] = 81; }},
        {"label direction", [](auto& b) { b[LabelDirections] = 4; }},
        {"label text without end", [](auto& b) { std::memset(&b[LabelTexts], 'x', 32); }},
        {"label ring", [](auto& b) { b[LabelRing] = 10; }},
        {"step cursor past the list", [](auto& b) { Put32(b, StepCursor, 3); }},
        {"attack count", [](auto& b) { Put32(b, AttackCount, 40); }},
        {"attacker past the list", [](auto& b) { Put32(b, FirstAttack, 99999); }},
        {"attacker a star", [&](auto& b) { Put32(b, FirstAttack, static_cast<uint32_t>(star)); }},
        {"result", [](auto& b) { b[FirstAttack + 18] = 3; }},
        {"sound cue set", [](auto& b) { Put32(b, FirstAttack + 24, 35); }},
        {"effect kind", [](auto& b) { b[FirstAttack + 61] = 11; }},
        {"cause", [=](auto& b) { b[blast + 14] = 7; }},
        {"self-inflicted without object", [=](auto& b) { Put32(b, blast + 4, 0); }},
        {"queued cause", [=](auto& b) { b[queued + 10] = 1; }},
        {"queued without object", [=](auto& b) { Put32(b, queued, 0); }},
        {"queued count", [=](auto& b) { Put32(b, queued - 4, 5); }},
        {"intercept without a defender",
         [=](auto& b) {
             // The intercept count is the last four bytes of the block, so one byte is appended to
             // give the claimed entry some data.
             Put32(b, intercepts, 1);
             b.push_back(0);
         }},
        {"short", [](auto& b) { b.pop_back(); }},
    };
    const CombatLogRecord log = CombatLog;
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        std::vector<uint8_t> bytes = saved;
        c.spoil(bytes);
        EXPECT_FALSE(Load(bytes)) << c.name;
        // Saving again shows that the refused load left the running battle as it was, even when
        // the bad field lies near the end of the block.
        EXPECT_EQ(Save(), saved) << c.name;
    }
    EXPECT_EQ(std::memcmp(&CombatLog, &log, sizeof log), 0);

    // An attacker with a set must fire one of its weapons.
    gunner->componentSet = std::make_unique<ComponentSet>();
    // These bytes are undamaged. They are refused because the gunner fired without a set and now
    // has one in which no weapon was installed.
    EXPECT_FALSE(Load(saved));
}

}  // namespace
