// Jump points handed out and taken back by navigation, and the jump gates of worlds, in a small
// galaxy with real players and worlds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/destination.h"
#include "engine/field_io.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/world.h"
#include "shell/calendar.h"
#include "support/galaxy_fixture.h"
#include "support/players_fixture.h"

namespace {

class JumpObjects : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(4, {"Ara", "Bel", "Cor", "Dun"});
        CurrentDate.currentDate = 40;
    }
    void TearDown() override {
        Civilizations::TearDown();
        testgalaxy::Teardown();
        DeletePendingObjects(1);
        CurrentDate.currentDate = 0;
    }
    static bool InSystem(const SpaceObject* o, int32_t star) {
        const PtrList* const list = &GetStarSystem(star)->stationary;
        return PtrListIndexOf(list, reinterpret_cast<uintptr_t>(o)) > 0;  // 1-based, 0 when absent
    }
};

TEST_F(JumpObjects, ARetiredPointIsNotHandedOutBeforeItsDeletionPass) {
    Destination there;
    there.star = 2;
    there.x = 1234;
    there.y = -50;
    JumpPoint* const first = NewJumpPoint(there);
    EXPECT_EQ(first->lifeState, LifeNormal);
    EXPECT_EQ(first->date, 40u);
    EXPECT_EQ(first->GetStarIndex(), 2);
    EXPECT_EQ(std::string(first->GetName()), "Jump Point");
    EXPECT_TRUE(InSystem(first, 2));

    RetireJumpPoint(first);
    RetireJumpPoint(first);  // a second retirement changes nothing
    EXPECT_FALSE(InSystem(first, 2));
    EXPECT_EQ(first->lifeState, LifeRemoved);
    EXPECT_EQ(PtrListCount(&RecycledJumpPoints), 1);

    // Still pending deletion: a new one is made meanwhile.
    FlushRemoveList();
    JumpPoint* const second = NewJumpPoint(there);
    EXPECT_NE(second, first);
    EXPECT_EQ(PtrListCount(&RecycledJumpPoints), 1);

    // The pass leaves pooled objects alone; after it the pool's entry comes back, reset.
    DeletePendingObjects(0);
    there.star = 1;
    JumpPoint* const third = NewJumpPoint(there);
    EXPECT_EQ(third, first);
    EXPECT_EQ(third->lifeState, LifeNormal);
    EXPECT_EQ(third->GetStarIndex(), 1);
    EXPECT_TRUE(InSystem(third, 1));
    EXPECT_EQ(PtrListCount(&RecycledJumpPoints), 0);

    // A point saved in play comes back the same through the loader of its letter.
    SavedPlayerCount = 3;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    third->Save(out);
    uint8_t header[4];
    third->FillSaveHeader(header);
    SpaceObject* const loaded = CreateObjectForLoad(header);
    ASSERT_NE(loaded, nullptr);
    FieldReader in(bytes);
    ASSERT_TRUE(loaded->Load(in));
    const auto* const copy = static_cast<JumpPoint*>(loaded);
    EXPECT_EQ(copy->date, 40u);
    EXPECT_EQ(copy->x, 1234);
    EXPECT_EQ(copy->y, -50);
    EXPECT_EQ(copy->star, 1);
    // A star the galaxy does not have refuses the body.
    bytes[bytes.size() - 2] = 9;
    FieldReader bad(bytes);
    EXPECT_FALSE(loaded->Load(bad));
    delete loaded;
}

TEST_F(JumpObjects, AGateStandsBesideItsWorldAndGoesWithIt) {
    CreatePlanetRecords(1);
    PlanetRecord* const record = GetPlanetRecord(0);
    record->starIndex = 3;
    record->sizeIndex = 3;
    record->planetType = 1;
    record->x = 5000;
    record->y = 7000;
    SetPlanetRecordName(record, "Terra");
    World* const world = WorldInit(1, 0, record->index, 40, 0);
    JumpGate* const gate = CreateJumpGateAtWorld(world);
    EXPECT_EQ(world->jumpGate, gate);
    EXPECT_EQ(gate->world, world);
    EXPECT_EQ(gate->owner, 1);
    EXPECT_EQ(human->jumpGateCount, 1);
    EXPECT_EQ(gate->GetStarIndex(), 3);
    EXPECT_TRUE(gate->x == 4800 || gate->x == 5200) << gate->x;
    EXPECT_TRUE(gate->y == 6600 || gate->y == 7400) << gate->y;
    EXPECT_EQ(std::string(gate->GetName()), "Dun Jump Gate");
    EXPECT_TRUE(InSystem(gate, 3));
    // Only a player that has found the world sees its gate.
    GetStarSystem(3)->knownMask |= 1u << 2;
    EXPECT_EQ(gate->IsVisibleTo(2), 0);
    world->discoveredMask |= 1u << 2;
    EXPECT_EQ(gate->IsVisibleTo(2), 1);

    JumpGateStamp(gate);
    EXPECT_EQ(gate->stamp, 40u);

    AddToDeleteList(world);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    EXPECT_EQ(human->jumpGateCount, 0);
    EXPECT_FALSE(InSystem(gate, 3));
    DeletePendingObjects(1);
    DestroyPlanetRecords();
}

}  // namespace
