// Random events: the cycle of thirteen kinds, and who gets them: misfortunes the strong, windfalls
// the weak, and at the easiest skill tier neither misfortunes for the human nor windfalls for the
// others.
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "players/players.h"
#include "shell/random_events.h"

namespace {

class RichPlayer : public Player {
public:
    RichPlayer(int32_t id, int32_t startCash) : Player(id) { cash = startCash; }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

TEST(RandomEvents, EveryKindOnceACycleThenANewCycle) {
    SetRandomSeed(5);
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < RandomEventKinds; ++i) kinds.insert(DrawRandomEventKind());
    EXPECT_EQ(kinds.size(), static_cast<size_t>(RandomEventKinds));
    EXPECT_EQ(RandomEventMask, (1u << RandomEventKinds) - 1);
    const int32_t next = DrawRandomEventKind();
    EXPECT_EQ(RandomEventMask, 1u << next);
}

TEST(RandomEvents, MisfortunesStrikeTheStrongWindfallsHelpTheWeak) {
    SetComputerSkill(2);
    RichPlayer strong(1, 80000), weak(2, 800);
    SetRandomSeed(9);
    RandomEventMask = 0;
    for (int32_t i = 0; i < RandomEventKinds; ++i) ChooseRandomEvent();
    EXPECT_EQ(strong.cash, 60000);  // the crash
    EXPECT_EQ(strong.turmoil, 300);
    EXPECT_EQ(weak.cash, 5800);  // the donor
    EXPECT_EQ(weak.turmoil, 0);
}

TEST(RandomEvents, EasiestTierSparesTheStrongHuman) {
    SetComputerSkill(0);
    RichPlayer human(1, 80000), computer(2, -4000);
    SetRandomSeed(3);
    RandomEventMask = 0;
    for (int32_t i = 0; i < RandomEventKinds; ++i) ChooseRandomEvent();
    EXPECT_EQ(human.cash, 80000);
    EXPECT_EQ(computer.cash, -4000);
}

// The thirteenth kind of a cycle is the one left, drawn without touching the generator.
TEST(RandomEvents, LastKindOfACycleDrawsNothing) {
    SetRandomSeed(11);
    RandomEventMask = ((1u << RandomEventKinds) - 1) & ~(1u << 7);
    SetRandomSeed(11);
    const int32_t before = Random(1000);
    SetRandomSeed(11);
    EXPECT_EQ(DrawRandomEventKind(), 7);
    EXPECT_EQ(Random(1000), before);
    RandomEventMask = 0;
}

// Debt counts as no strength: a civilization deep in debt is the weaker one and gets the
// windfalls; the crash on negative cash takes it a quarter toward 0.
TEST(RandomEvents, DebtNeverRanksStrongest) {
    SetComputerSkill(2);
    RichPlayer solvent(1, 8000), debtor(2, -400000);
    SetRandomSeed(9);
    RandomEventMask = 0;
    for (int32_t i = 0; i < RandomEventKinds; ++i) ChooseRandomEvent();
    EXPECT_EQ(solvent.cash, 6000);
    EXPECT_EQ(solvent.turmoil, 300);
    EXPECT_EQ(debtor.cash, -400000 + 5000);
    EXPECT_EQ(debtor.turmoil, 0);
    ApplyRandomEvent(0, 2);
    EXPECT_EQ(debtor.cash, -395000 - (-395000 / 4));
    EXPECT_GT(debtor.cash, -395000);
}

}  // namespace
