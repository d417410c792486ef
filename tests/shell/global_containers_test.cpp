// The global containers exist before the first frame: empty, with their start-up room, and
// registries read by id give none before anything is registered.
#include <gtest/gtest.h>

#include "combat/attack_lists.h"
#include "galaxy/object_list.h"
#include "players/players.h"
#include "shell/game_update.h"

TEST(GlobalContainers, UsableAndEmptyBeforeTheFirstFrame) {
    EXPECT_EQ(PtrListCount(&SpaceObjectList), 0);
    EXPECT_EQ(SpaceObjectList.capacity, 200);
    for (const PtrList* list : {&PendingDeleteList, &PendingRemoveList, &AttackList, &QueuedDamageList}) {
        EXPECT_EQ(PtrListCount(list), 0);
        EXPECT_NE(list->items, nullptr);
    }
    EXPECT_EQ(PendingDeleteList.capacity, 16);
    EXPECT_EQ(QueuedDamageList.capacity, 4);
    EXPECT_EQ(PromptQueue.used, 0);
    EXPECT_EQ(PromptQueue.count, 16);
    EXPECT_EQ(PromptQueueAt(0), nullptr);
    for (int32_t id = -1; id <= 10; ++id) EXPECT_EQ(GetPlayer(id), nullptr);
}

TEST(GlobalContainers, ObjectListGrowsPastItsStartingRoom) {
    for (uintptr_t i = 1; i <= 201; ++i) PtrListAppend(&SpaceObjectList, i);
    EXPECT_EQ(PtrListCount(&SpaceObjectList), 201);
    EXPECT_EQ(PtrListGetAt(&SpaceObjectList, 200), 201u);
    PtrListClear(&SpaceObjectList);
}
