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
    for (int32_t i = 0; i < RandomEventKinds; ++i) ChooseRandomEvent();
    EXPECT_EQ(human.cash, 80000);
    EXPECT_EQ(computer.cash, -4000);
}

}  // namespace
