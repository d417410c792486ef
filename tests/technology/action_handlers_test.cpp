/*
 * Checks how action handlers are recycled between a list of rows and the shared
 * ActionHandlerFreeList. Handlers given back, singly or with their whole list, are taken again
 * before new ones are made, and must return without their old contents.
 */
#include "technology/action_handlers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Ignores its arguments, so a result of 1 from OnEvent shows that the callback ran.
uint32_t Handled(ActionHandler*, Button*, uint32_t) { return 1; }

// Each test starts and ends with an empty free list (the game never frees handlers; the tests do).
class ActionHandlers : public ::testing::Test {
protected:
    void SetUp() override { EmptyFreeList(); }
    void TearDown() override {
        // The rows go first, so that handlers this may put on the free list are deleted by the
        // next call.
        ActionHandlerListDestroy(&rows);
        EmptyFreeList();
    }
    static void EmptyFreeList() {
        for (int32_t i = 0; i < PtrListCount(&ActionHandlerFreeList); ++i)
            delete ActionHandlerAt(&ActionHandlerFreeList, i);
        PtrListClear(&ActionHandlerFreeList);
    }
    PtrList rows;
};

TEST_F(ActionHandlers, RecycledHandlerComesBackResetBeforeItsNewValues) {
    int component = 0;
    ActionHandler* first = TakeActionHandler(&rows, Handled, &component, 7);
    // Dirties a text and a colour that TakeActionHandler takes no arguments for; only a reset can
    // blank them.
    std::strcpy(first->texts[1], "Engage Tractor Beam");
    first->colours[2] = 99;
    GiveBackActionHandler(&rows, first);
    EXPECT_EQ(PtrListCount(&rows), 0);
    ASSERT_EQ(PtrListCount(&ActionHandlerFreeList), 1);

    ActionHandler* again = TakeActionHandler(&rows, nullptr, nullptr, 3);
    // The same address proves reuse rather than a fresh allocation.
    EXPECT_EQ(again, first);
    EXPECT_EQ(PtrListCount(&ActionHandlerFreeList), 0);
    EXPECT_STREQ(again->texts[1], "");
    EXPECT_EQ(again->colours[2], 0);
    EXPECT_EQ(again->id, 3);
    EXPECT_EQ(again->userData, nullptr);
    // No callback: the click is not handled.
    EXPECT_EQ(again->OnEvent(nullptr, 4), 0u);
    ActionHandlerReset(again);
    EXPECT_EQ(again->id, NoActionId);
}

TEST_F(ActionHandlers, ReleaseKeepsTheListsOrderInTheFreeList) {
    ActionHandler* made[3];
    for (int i = 0; i < 3; ++i) made[i] = TakeActionHandler(&rows, Handled, nullptr, static_cast<uint16_t>(i));
    EXPECT_EQ(made[0]->OnEvent(nullptr, 4), 1u);
    ReleaseActionHandlers(&rows);
    EXPECT_EQ(PtrListCount(&rows), 0);
    ASSERT_EQ(PtrListCount(&ActionHandlerFreeList), 3);
    // Comparing pointers checks the order itself: made[0], made[1], made[2].
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ActionHandlerAt(&ActionHandlerFreeList, i), made[i]);
    // The last one given back is the first taken again.
    EXPECT_EQ(TakeActionHandler(&rows, nullptr, nullptr, 0), made[2]);
}

}  // namespace
