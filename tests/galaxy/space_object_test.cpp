/*
 * Runs the recurring steps of space objects in a small galaxy: contact scans, battle warnings,
 * deferred deletion and disruption, followed by a few unit helpers. A test places units at chosen
 * distances, sets the fields that steer a step, calls it, and reads the resulting contacts,
 * relations, news or life state. The fixture builds four stars before each test and tears them
 * down afterwards. The date, the message log and the deletion lists are globals, so their state
 * carries from one step to the next within a test.
 */
#include "galaxy/space_object.h"

#include <gtest/gtest.h>

#include <string>

#include "command/navigation/navigator.h"
#include "galaxy/object_list.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "support/galaxy_fixture.h"

using testgalaxy::AddUnit;
using testgalaxy::TestPlayer;
using testgalaxy::TestUnit;

namespace {

class SpaceObjectTest : public ::testing::Test {
protected:
    void SetUp() override { testgalaxy::BuildGalaxy(4, {"Alpha", "Beta", "Gamma", "Delta"}); }
    void TearDown() override { testgalaxy::Teardown(); }
};

int32_t ContactCount(SpaceObject* o) { return PtrListCount(&o->contacts); }

// The line shown and the ones it displaced, back into the queue or into the log.
int32_t NewsCount() {
    // Head and tail one apart mean an empty queue, hence the - 1: head 5 and tail 8 give 2 waiting
    // lines. The mask keeps the count right once the tail has wrapped round below the head.
    const auto queued = static_cast<int32_t>((MessageLog.queueTail - MessageLog.queueHead - 1) & MessageSlotMask);
    return (EventLine.text ? 1 : 0) + queued + MessageLogCount();
}

TEST_F(SpaceObjectTest, BattleStepTakesContactsBelowRangeAndMonstersOnlyBelow550) {
    struct Case {
        int32_t distance;
        bool monster;
        bool alert;  // contacts at the previous tick: range 1000
        bool contact;
    };
    // Both ranges exclude their limit: 499 is a contact and 500 is not, and on alert the same
    // holds for 999 and 1000. A monster needs the current range and the 550 limit together, so at
    // 520 it is missed without an alert, while at 549 it is taken with one.
    const Case cases[] = {
        {499, false, false, true}, {500, false, false, false}, {499, true, false, true}, {520, true, false, false},
        {549, true, true, true},   {550, true, true, false},   {800, false, true, true}, {800, true, true, false},
        {999, false, true, true},  {1000, false, true, false},
    };
    for (const Case& c : cases) {
        TestUnit* const unit = AddUnit('s', 2, 0, 0, 0);
        TestUnit* const other = AddUnit('s', 3, 0, c.distance, 0);
        if (c.monster) other->kindFlags = KindStorm;
        unit->hadContacts = c.alert ? 1 : 0;
        SpaceObjectBattleStep(unit);
        EXPECT_EQ(ContactCount(unit), c.contact ? 1 : 0)
            << "distance " << c.distance << (c.monster ? " monster" : "") << (c.alert ? " alert" : "");
        delete unit;
        delete other;
    }
}

TEST_F(SpaceObjectTest, EncounterWithoutAPlayerEndsTheScanAndPlayersWhoMeetBecomeRivals) {
    TestPlayer two(2), three(3);
    TestUnit* const unit = AddUnit('s', 2, 0, 0, 0);
    TestUnit* const stranger = AddUnit('s', 5, 0, 100, 0);  // owner 5 has no player
    TestUnit* const later = AddUnit('s', 3, 0, 200, 0);
    SpaceObjectBattleStep(unit);
    // The stranger is a contact, the scan ends with it: the later unit is never looked at.
    EXPECT_EQ(ContactCount(unit), 1);
    EXPECT_EQ(GetRelation(two.relations.get(), 3, 0), RelationUnknown);

    StarSystemRemoveObject(GetStarSystem(0), stranger);
    delete stranger;
    // With the ownerless unit gone the scan reaches the unit at 200. The meeting is entered in the
    // relations of both players, although only one of the two units ran its step.
    SpaceObjectBattleStep(unit);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&unit->contacts, 0), later);
    EXPECT_EQ(GetRelation(two.relations.get(), 3, 0), RelationRival);
    EXPECT_EQ(GetRelation(three.relations.get(), 2, 0), RelationRival);
}

TEST_F(SpaceObjectTest, BattleStepNeedsANormalCombatReadyUnitWithComponents) {
    TestUnit* const unit = AddUnit('s', 2, 0, 0, 0);
    // This unit stands well inside the range of 500, so an empty contact list can only come from
    // the state of the scanning unit.
    AddUnit('s', 3, 0, 100, 0);
    unit->lifeState = LifeDisrupted;
    SpaceObjectBattleStep(unit);
    EXPECT_EQ(ContactCount(unit), 0);
    // Back to normal first, so that the missing component set is the only thing left to stop the
    // second scan.
    unit->lifeState = LifeNormal;
    unit->componentSet.reset();
    SpaceObjectBattleStep(unit);
    EXPECT_EQ(ContactCount(unit), 0);
}

TEST_F(SpaceObjectTest, OneBattleWarningPerStarWithinTenDateUnits) {
    TestPlayer human(1, true);
    TestPlayer enemy(3);
    TestUnit* const ship = AddUnit('s', 1, 0, 0, 0);
    ship->SetName("Vigil");
    ship->navigator = std::make_unique<Navigator>();
    // Marked as a starship because contacts that are all monsters give no warning.
    AddUnit('s', 3, 0, 100, 0)->kindFlags = KindStarship;
    TestUnit* const second = AddUnit('s', 1, 0, 50, 0);
    second->navigator = std::make_unique<Navigator>();
    TestUnit* const elsewhere = AddUnit('s', 1, 1, 0, 0);
    elsewhere->navigator = std::make_unique<Navigator>();
    AddUnit('s', 3, 1, 100, 0)->kindFlags = KindStarship;

    CurrentDate.currentDate = 100;
    ship->PeriodicUpdate();
    ASSERT_EQ(NewsCount(), 1);
    EXPECT_NE(std::string(EventLine.text).find("Vigil about to enter battle in the Alpha system"), std::string::npos);
    EXPECT_EQ(BattleWarningStar, 0);

    CurrentDate.currentDate = 105;
    // 105 - 100 = 5 date units after the first warning, and at the same star 0.
    second->PeriodicUpdate();
    EXPECT_EQ(NewsCount(), 1);  // same star within 10 date units
    elsewhere->PeriodicUpdate();
    EXPECT_EQ(NewsCount(), 2);  // another star at once

    // A unit already in contact at its last tick gives no new warning.
    CurrentDate.currentDate = 200;
    elsewhere->hadContacts = 1;
    elsewhere->PeriodicUpdate();
    EXPECT_EQ(NewsCount(), 2);
}

TEST_F(SpaceObjectTest, BattleWarningSkipsMonsterOnlyContactsAndHeldOrders) {
    TestPlayer human(1, true);
    TestUnit* const ship = AddUnit('s', 1, 0, 0, 0);
    ship->navigator = std::make_unique<Navigator>();
    TestUnit* const monster = AddUnit('S', 0, 0, 100, 0, "Sentry");
    monster->kindFlags = KindStorm;
    ship->PeriodicUpdate();
    // The storm does count as a contact, so the missing news comes from the warning's own check
    // and not from an empty list.
    EXPECT_EQ(ContactCount(ship), 1);
    EXPECT_EQ(NewsCount(), 0);

    monster->kindFlags = KindStarship;
    ship->navigator->cruiseStage = CruiseStageUnderWay;
    ship->PeriodicUpdate();
    EXPECT_EQ(NewsCount(), 0);
}

TEST_F(SpaceObjectTest, DeferredDeletionRunsAtTheStartOfLaterDateUnits) {
    bool removedGone = false, pendingGone = false;
    // The destructor sets a flag outside the object, which lets the test see the deletion without
    // touching freed memory.
    struct Watched : TestUnit {
        Watched(bool* flag) : TestUnit('s', 1, 0, 0, 0), gone(flag) {}
        ~Watched() override { *gone = true; }
        bool* gone;
    };
    auto* removed = new Watched(&removedGone);
    auto* pending = new Watched(&pendingGone);
    auto* pooled = new TestUnit('d', 1, 0, 0, 0, "Debris");
    pooled->pooled = 1;
    AddToRemoveList(removed);
    // Adding the object again must not list it twice: a second entry would show in the count of 1
    // below and lead to a second delete.
    AddToRemoveList(removed);
    AddToDeleteList(pending);
    AddToDeleteList(pooled);
    // An object that waits for deletion already counts as not live, though its memory still
    // exists.
    EXPECT_FALSE(IsLiveObject(pending));

    // Start of date unit n + 1: the pending object goes, the removed one moves to the pending list.
    DeletePendingObjects(0);
    // Deleting comes before flushing. In the other order an object from the remove list would
    // reach the pending list and be deleted in the same pass, without its extra date unit.
    FlushRemoveList();
    EXPECT_TRUE(pendingGone);
    EXPECT_FALSE(removedGone);
    EXPECT_FALSE(IsPendingDelete(pooled));  // dropped from the list, left in its pool
    EXPECT_EQ(PtrListCount(&PendingDeleteList), 1);
    // n + 2.
    DeletePendingObjects(0);
    FlushRemoveList();
    EXPECT_TRUE(removedGone);
    EXPECT_EQ(PtrListCount(&PendingDeleteList), 0);
    // The pending list let go of the pooled object without deleting it, so the test still owns it.
    delete pooled;
}

TEST_F(SpaceObjectTest, TickCountsDownAndEndsADisruption) {
    TestUnit* const unit = AddUnit('s', 1, 0, 0, 0);
    unit->navigator = std::make_unique<Navigator>();
    unit->hitFlash = 2;
    unit->Disrupt(90, 30);
    EXPECT_EQ(unit->lifeState, LifeDisrupted);
    // The length is checked as a range, from 5 to 10 ticks, and not as one value.
    EXPECT_GE(unit->disruptionTicks, 5);
    EXPECT_LE(unit->disruptionTicks, 10);
    // While it drifts fast it stays disrupted.
    for (int i = 0; i < 12; ++i) unit->Tick();
    EXPECT_EQ(unit->lifeState, LifeDisrupted);
    EXPECT_EQ(unit->hitFlash, 0);
    // At this speed the next tick may end the disruption, which also clears the drift.
    unit->navigator->knockBackSpeed = 10;
    unit->Tick();
    EXPECT_EQ(unit->lifeState, LifeNormal);
    EXPECT_EQ(unit->navigator->driftX, 0);

    // Limbo stays limbo, and is not disrupted at all.
    unit->lifeState = LifeLimbo;
    unit->Disrupt(0, 5);
    EXPECT_EQ(unit->lifeState, LifeLimbo);
}

TEST_F(SpaceObjectTest, SharedHelpers) {
    TestUnit* const unit = AddUnit('s', 1, 0, 0, 0);
    // A unit without abilities answers -1, whereas an index past the end of a filled list answers
    // 0, as index 4 does below.
    EXPECT_EQ(UnitGetSpecialAbility(unit, 0), -1);
    EXPECT_EQ(UnitSpecialAbilityCount(unit), 0);
    // Added out of order but read back sorted as 2, 4, 7, 9, so index 0 gives 2 and index 3 gives
    // 9.
    for (const int32_t id : {7, 2, 9, 4}) UnitAddSpecialAbility(unit, id);
    EXPECT_EQ(UnitGetSpecialAbility(unit, 0), 2);
    EXPECT_EQ(UnitGetSpecialAbility(unit, 3), 9);
    EXPECT_EQ(UnitGetSpecialAbility(unit, 4), 0);
    EXPECT_TRUE(UnitHasSpecialAbility(unit, 4));
    EXPECT_FALSE(UnitHasSpecialAbility(unit, 5));

    unit->SetTurnDirection(1);
    unit->headingFrame = 12;
    // Setting the direction the unit already has must leave the heading alone. Only a real change
    // turns the frame, here from 12 to 20.
    unit->SetTurnDirection(1);
    EXPECT_EQ(unit->headingFrame, 12);
    unit->SetTurnDirection(0);
    EXPECT_EQ(unit->headingFrame, 20);
    EXPECT_EQ(unit->MirroredHeading(), 24);

    // Starts at -1 so that a 0 written by the call can be told from an untouched value.
    int32_t ratio = -1;
    EXPECT_EQ(IsOutmatched(0, 10, 0, 0, &ratio), 1);
    EXPECT_EQ(ratio, 0);
    // The ratio is 0 here as well, yet the answer is no: a caller has to use the return value and
    // cannot conclude it from the ratio.
    EXPECT_EQ(IsOutmatched(0, 0, 0, 0, &ratio), 0);
    EXPECT_EQ(ratio, 0);
    EXPECT_EQ(IsOutmatched(10, 10, 0, 0, &ratio), 0);
    EXPECT_EQ(ratio, 20);

    // An argument far below zero still yields a threshold of 1.
    EXPECT_EQ(ReplaceWeaponThreshold(-99), 1);
    EXPECT_EQ(ReplaceWeaponThreshold(6), 2);
    EXPECT_EQ(ShotsLeftThresholdPercent(), 75);
    EXPECT_EQ(ReplaceItemThreshold(-99), 1);

    Destination place;
    // Filled beforehand, so the null below proves that the call overwrites the field. Without a
    // navigator the result names the unit's own star; with one it is the navigator's destination.
    place.object = unit;
    unit->GetDestination(&place);
    EXPECT_EQ(place.object, nullptr);
    EXPECT_EQ(place.star, 0);
    unit->navigator = std::make_unique<Navigator>();
    unit->navigator->destination.x = 77;
    unit->GetDestination(&place);
    EXPECT_EQ(place.x, 77);
}

}  // namespace
