// The game update on its own: what holds game time, the date unit's state machine, the players'
// rotation, deferred deletion, and the order of the prompt queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/stub_units.h"
#include "engine/app.h"
#include "engine/text_box.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"

namespace {

// Records the order in which players are updated; the counters in each player can't show that.
std::vector<std::string> gLog;

// Counts the calls the game update makes on a player. Declaring such players is also what puts a
// game in progress for these tests.
class CountingPlayer : public Player {
public:
    explicit CountingPlayer(int32_t id) : Player(id) { stubs::KeepInGame(this); }
    void PeriodicUpdate() override {
        ++updates;
        gLog.push_back("player " + std::to_string(id));
    }
    void InterimStep(uint32_t elapsed, uint32_t) override {
        ++steps;
        lastElapsed = elapsed;
    }
    int updates = 0;
    int steps = 0;
    uint32_t lastElapsed = 0;
};

// A unit with a fixed star and rating, so that sorting and deletion can be tested without a
// galaxy. The flag is written by the destructor and must outlive the object.
class TestObject : public SpaceObject {
public:
    TestObject(const char* objectName, int32_t star, int32_t rating, bool* deleted = nullptr)
        : SpaceObject('s', 1), name(objectName), starIndex(star), navalRating(rating), deletedFlag(deleted) {}
    ~TestObject() override {
        if (deletedFlag) *deletedFlag = true;
    }
    int32_t GetStarIndex() const override { return starIndex; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetNavalRating() override { return navalRating; }
    int32_t NeedsTick() override { return 1; }

    std::string name;
    int32_t starIndex;
    int32_t navalRating;
    bool* deletedFlag;
};

class GameUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        FramesPerSecond = 20;
        game = std::make_unique<Game>();
        TheApp = game.get();
    }
    // The global pointer is cleared while the game still exists; the fixture's member is destroyed
    // after this.
    void TearDown() override { TheApp = nullptr; }

    std::unique_ptr<Game> game;
};

TEST_F(GameUpdateTest, NoGameHoldsTime) {
    EXPECT_FALSE(IsGameInProgress());
    GameUpdate();
    EXPECT_EQ(ClockPaused, 1u);
    EXPECT_EQ(GameTime, 0u);
    EXPECT_EQ(PromptState.state, PromptIdle);
}

TEST_F(GameUpdateTest, TextBoxAndFrontEndHoldTimeAndGameOverEndsTheGame) {
    // Each hold is tried alone: it is set, one frame is run, and it is lifted again before the
    // next one.
    CountingPlayer dealer(0), human(1);
    ASSERT_TRUE(IsGameInProgress());
    GameUpdate();
    EXPECT_EQ(ClockPaused, 0u);
    // Kept to show that a held frame adds nothing to the game time, and that time goes on from
    // here once all holds are gone.
    const uint32_t ran = GameTime;
    EXPECT_GT(ran, 0u);

    ShowTextBox("Paused by a message", "Info");
    GameUpdate();
    EXPECT_EQ(ClockPaused, 1u);
    EXPECT_EQ(GameTime, ran);
    HideTextBox();

    FrontEndOpen = 1;
    GameUpdate();
    EXPECT_EQ(ClockPaused, 1u);
    FrontEndOpen = 0;

    AttentionKind = 2;  // a message waits for the player's answer
    GameUpdate();
    EXPECT_EQ(ClockPaused, 1u);
    AttentionKind = 0;

    GameUpdate();
    EXPECT_EQ(ClockPaused, 0u);
    EXPECT_GT(GameTime, ran);

    // The players still exist at this point, so it is the game-over flag alone that ends the game,
    // and clearing it brings the game back.
    GameOver(0);
    EXPECT_FALSE(IsGameInProgress());
    EXPECT_EQ(GameStarting, 1);
    GameUpdate();
    EXPECT_EQ(ClockPaused, 1u);
    ClearGameOverFlag();
    EXPECT_TRUE(IsGameInProgress());
}

TEST_F(GameUpdateTest, DateUnitPassesEveryPromptStageInOneFrameAndPlayersRotate) {
    CountingPlayer dealer(0), human(1), rival(2);
    // Game time 0 at a new game: the first frame starts a date unit.
    GameUpdate();
    // All three players get their update within the single frame, and the state machine is idle
    // again at its end.
    EXPECT_EQ(human.updates, 1);
    EXPECT_EQ(dealer.updates, 1);
    EXPECT_EQ(rival.updates, 1);
    EXPECT_EQ(PromptState.state, PromptIdle);
    EXPECT_EQ(PromptWaiting, 0);
    EXPECT_EQ(ClockPaused, 0u);
    // Time runs on: the same frame already made its move step.
    EXPECT_EQ(human.steps, 1);
    EXPECT_EQ(SpeedStep, 10u);  // the fast speed, applied at the unit's start

    // Two frames of fast play later the next unit starts, visiting the ids the other way round.
    const std::vector<std::string> first = gLog;
    // Cleared so that the log holds the second date unit alone and can be compared with the first.
    gLog.clear();
    // At 20 frames a second and a speed of 10 a date unit takes 20 / 10 = 2 frames, so this frame
    // makes a move step but updates no player.
    GameUpdate();
    EXPECT_EQ(human.updates, 1);
    EXPECT_EQ(human.lastElapsed, 10u);
    GameUpdate();
    EXPECT_EQ(human.updates, 2);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(gLog.size(), 3u);
    // Both logs have three entries, one for each player, so a difference between them is one of
    // order.
    EXPECT_NE(first, gLog);

    // The player's pause: no date-unit work and no moves.
    GamePaused(1);
    const int steps = human.steps;
    // Five frames are more than the two a date unit needs, so an update would have shown if the
    // pause let it through.
    for (int i = 0; i < 5; ++i) GameUpdate();
    EXPECT_EQ(human.updates, 2);
    EXPECT_EQ(human.steps, steps);
    // The pause is global and would otherwise hold time in later tests.
    GamePaused(0);
}

TEST_F(GameUpdateTest, DeadObjectsAreDeletedAtTheStartOfALaterDateUnit) {
    CountingPlayer dealer(0);
    bool removedGone = false, pendingGone = false;
    // Made with new because the lists take over the deletion; the test itself never deletes these
    // two.
    auto* removed = new TestObject("removed", 0, 1, &removedGone);
    auto* pending = new TestObject("pending", 0, 1, &pendingGone);
    AddSpaceObject(removed);
    AddSpaceObject(pending);
    // The two lists are different stages. An object on the remove list is still live until the
    // next date unit starts, while one on the delete list is no longer live at once.
    AddToRemoveList(removed);
    AddToDeleteList(pending);
    EXPECT_FALSE(IsLiveObject(pending));
    EXPECT_TRUE(IsLiveObject(removed));

    // Deletes what was waiting and moves the removed object on to the pending list, so removal
    // takes two starts: one to move it, one to delete it.
    PeriodStart();
    EXPECT_TRUE(pendingGone);
    EXPECT_FALSE(removedGone);
    EXPECT_TRUE(IsPendingDelete(removed));

    // A saved game just read: the first date unit deletes nothing.
    SkipCleanupOnce = 1;
    // PeriodStart is called directly here, without the frames that would finish a date unit, so
    // the test sets this to 0 itself before each further start.
    PromptWaiting = 0;
    PeriodStart();
    EXPECT_FALSE(removedGone);
    // The skip is used up by one start, and the next one deletes again.
    EXPECT_EQ(SkipCleanupOnce, 0);

    PromptWaiting = 0;
    PeriodStart();
    EXPECT_TRUE(removedGone);
    EXPECT_EQ(PtrListCount(&PendingDeleteList), 0);
}

TEST(SortPromptQueue, GroupsByStarStrongestFirst) {
    const struct Case {
        const char* name;
        std::vector<TestObject*> units;
        std::vector<std::string> expected;
    } cases[] = {
        {"one unit", {new TestObject("a", 4, 1)}, {"a"}},
        {"same star, strongest first",
         {new TestObject("weak", 3, 2), new TestObject("strong", 3, 9)},
         {"strong", "weak"}},
        {"lower stars first; the stronger swapped forward within a star",
         {new TestObject("s7", 7, 5), new TestObject("s2a", 2, 4), new TestObject("s0", 0, 1),
          new TestObject("s2b", 2, 4), new TestObject("s2c", 2, 6)},
         {"s0", "s2c", "s2b", "s2a", "s7"}},
        {"star beyond the galaxy's count",
         {new TestObject("far", 400, 1), new TestObject("near", 1, 1)},
         {"near", "far"}},
        {"a unit of no star sorts with star 0's",
         {new TestObject("nowhere", -1, 2), new TestObject("s1", 1, 9), new TestObject("s0", 0, 5)},
         {"s0", "nowhere", "s1"}},
    };
    // Units of equal rating don't keep their order. In the third case s2a, s2b and s2c of star 2
    // have ratings 4, 4 and 6; s2c changes places with s2a, which leaves s2c, s2b, s2a.
    for (const Case& c : cases) {
        // The queue still holds the pointers of the last case, whose units are already deleted, so
        // it is emptied before new ones go in.
        ClearPromptQueue();
        for (TestObject* unit : c.units) AppendToPromptQueue(unit);
        SortPromptQueue();
        std::vector<std::string> got;
        for (int32_t i = 0; i < PromptQueueLength(); ++i)
            got.push_back(static_cast<TestObject*>(PromptQueueAt(i))->name);
        EXPECT_EQ(got, c.expected) << c.name;
        for (TestObject* unit : c.units) delete unit;
    }
    ClearPromptQueue();
}

// A unit moving 100 to the right each interim step.
class MovingObject : public TestObject {
public:
    // Star 1 is also the pursuer's star, so both units are in the same system.
    MovingObject() : TestObject("target", 1, 1) {}
    void MoveStep(uint32_t, uint32_t) override { x += 100; }
    int32_t IsVessel() const override { return 1; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = 0;
    }
    int32_t x = 0;
};

// Every unit moves before any tracks: a pursuer listed ahead of its target takes the point the
// target has reached in this step, not the one it left.
TEST(InterimStepOrder, APursuerListedFirstSeesItsTargetsNewPoint) {
    // This test has no fixture, so it clears by itself the globals that earlier tests may have
    // left set.
    TimeStopped = 0;
    PromptWaiting = 0;
    TestObject pursuer("pursuer", 1, 1);
    MovingObject target;
    for (SpaceObject* o : {static_cast<SpaceObject*>(&pursuer), static_cast<SpaceObject*>(&target)})
        o->lifeState = LifeNormal;
    pursuer.navigator = std::make_unique<Navigator>();
    pursuer.navigator->orderKind = NavOrderGoTo;
    pursuer.navigator->destination.object = &target;
    ClearPromptQueue();
    // The pursuer is queued first on purpose. If each unit moved and tracked in a single pass, it
    // would read the target's x as 0 instead of 100.
    AppendToPromptQueue(&pursuer);
    AppendToPromptQueue(&target);
    InterimStep();
    EXPECT_EQ(target.x, 100);
    EXPECT_EQ(pursuer.navigator->destination.x, 100);
    // Both units are local to the test, so the queue must let go of them before they are
    // destroyed.
    ClearPromptQueue();
}

}  // namespace
