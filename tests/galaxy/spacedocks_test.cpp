// Spacedocks: refit work by type, the monthly steps, queue edits that refund, hits and repair.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/players_fixture.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/spacedocks.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// One world and one ship at the same spot, with player 2's cash to pay for the work. A test makes
// a dock with Dock, fills the ship's list with Queue and moves the work on with Month. Rate gives
// the work one month should do, so tests can set workLeft in months and need no fixed numbers.
class Spacedocks : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
        PlanetRecord* const record = GetPlanetRecord(0);
        record->sizeIndex = 3;
        record->planetType = 1;
        record->x = record->y = 1000;
        SetPlanetRecordName(record, "Terra");
        world = Keep(WorldInit(2, 0, record->index, 30, 0));
        // Three people of group 1, the engineers whose output Rate works out.
        PersonnelAdd(&world->population, 1, 3);
        ship = Keep(StarshipInit("Refit", 2, -1, 1000, 1000, 0, 0, 0));
        GetPlayer(2)->cash = 100000;
    }
    // Undoes the set-up in reverse: attacks go while the objects they may name still exist, and
    // the planet records, which the world was created from, go last.
    void TearDown() override {
        ReleaseAttacks();
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    // Puts the ship in the dock by assignment, with no approach or docking order. Several docks
    // made in one test therefore share the same ship.
    Spacedock* Dock(int32_t type) {
        Spacedock* const dock = SpacedockCreate(world, type);
        dock->dockedShip = ship;
        return dock;
    }
    void Queue(std::initializer_list<const char*> codes) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ship->commander);
        for (const char* code : codes) PtrListAppendPtr(&ship->commander->targets[0], code);
    }
    // The percentage is applied last, after the multiplications, so just one rounding down takes
    // place. An output of 50 at 75 percent gives 37.
    int32_t Rate(const Spacedock* dock) const {
        // A computer's world at skill 0 without advantage, bonus or turmoil: its engineers' output.
        return world->PeopleOutput(1) * WorldProductionScale * SpacedockEfficiency(dock) / 100;
    }
    // One month's step of the dock.
    static void Month(Spacedock* dock) {
        // A work date of 0 makes the step due at once, without moving the calendar.
        dock->nextWorkDate = 0;
        dock->Tick();
    }
    // Delivers one landed hit. The event is detached from the dock before it is released, so the
    // dock is not left with an attack that no longer exists.
    static void Hit(Spacedock* dock, int32_t damage) {
        AttackEvent* const attack = NewAttackEvent(nullptr, dock, 0, 0, 0, nullptr);
        SetHitResult(&attack->hit, 0, damage, HitLanded, 0);
        dock->OnAttacked(attack);
        dock->ClearAttacker(attack);
        ReleaseAttackEvent(attack);
    }
    World* world = nullptr;
    Starship* ship = nullptr;
};

TEST_F(Spacedocks, HigherTypesWorkFaster) {
    // With no output at all the efficiencies below would say nothing about real work.
    ASSERT_GT(WorldProductionOutput(world, 0), 0);
    for (const auto& [type, percent] : {std::pair{1, 75}, {2, 100}, {4, 150}}) {
        const Spacedock* const dock = Dock(type);
        EXPECT_EQ(SpacedockEfficiency(dock), percent);
        EXPECT_STREQ(dock->GetName(), ("Type-" + std::to_string(type) + " Spacedock").c_str());
    }
}

TEST_F(Spacedocks, AnItemIsInstalledInTheStepItsLastWorkFallsShort) {
    Spacedock* const dock = Dock(4);
    Queue({"FiGe"});
    const int32_t rate = Rate(dock);
    // Below 3 the term rate / 3 would round to 0, and the part of a month this test depends on
    // would vanish.
    ASSERT_GE(rate, 3);
    const int32_t installed = ship->componentSet->installed;
    Month(dock);  // pays and starts
    ASSERT_GT(dock->paidCost, 0);
    // An amount of 3 1/3 months' work, as if the item needed that much.
    dock->workLeft = 3 * rate + rate / 3 + rate;
    // With a rate of 30 the work is 90 + 10 + 30 = 130. This month leaves 100, which is three full
    // months, then 70 and 40.
    Month(dock);
    EXPECT_EQ(SpacedockItemTime(dock, ship, 0), 3);
    Month(dock);
    Month(dock);
    EXPECT_EQ(ship->componentSet->installed, installed);
    EXPECT_EQ(PtrListCount(&ship->commander->targets[0]), 1);
    // The fourth month leaves 10 of 130, less than one month's work of 30, and that already
    // completes the item. After the third, 40 were left, so nothing was installed.
    Month(dock);
    EXPECT_EQ(ship->componentSet->installed, installed + 1);
    EXPECT_EQ(PtrListCount(&ship->commander->targets[0]), 0);
    EXPECT_EQ(dock->paidCost, 0);
}

TEST_F(Spacedocks, MovingTheItemInWorkRefundsItAndTheNextStepPaysTheNewFirst) {
    Spacedock* const dock = Dock(2);
    Queue({"FiGe", "LaSc"});
    Month(dock);
    const int32_t paid = dock->paidCost;
    ASSERT_GT(paid, 0);
    const int32_t cash = GetPlayer(2)->cash;
    // A last argument of 1 moves the item one place towards the end, and 0 one place towards the
    // front. The paid item loses the first place, so its price goes back to the owner.
    SpacedockMoveItem(dock, ship, 0, 1);
    EXPECT_EQ(GetPlayer(2)->cash, cash + paid);
    EXPECT_EQ(dock->paidCost, 0);
    EXPECT_STREQ(PtrListGetPtr<const char>(&ship->commander->targets[0], 0), "LaSc");
    Month(dock);
    EXPECT_EQ(dock->paidCost, FindTechnologyItem("LaSc")->Cost());
    // Outside the queue nothing moves.
    SpacedockMoveItem(dock, ship, 1, 1);
    SpacedockMoveItem(dock, ship, 0, 0);
    EXPECT_STREQ(PtrListGetPtr<const char>(&ship->commander->targets[0], 0), "LaSc");
}

// The dock pays what the world would: nano technology on the world takes 15 % off the
// generator, and an owner who cannot pay that starts nothing.
TEST_F(Spacedocks, AnItemStartsAtTheWorldsDiscountedCostOnlyWhenItCanBeBuilt) {
    ASSERT_NE(AddComponentByCode(world->componentSet.get(), "Nano", 0, 0, 0), NoComponent);
    Spacedock* const dock = Dock(2);
    Queue({"FiGe"});
    const int32_t full = FindTechnologyItem("FiGe")->Cost();
    // The discount is rounded down, not the price: a cost of 90 loses 13 and leaves 77, whereas 90
    // * 85 / 100 would give 76.
    const int32_t discounted = full - full * 15 / 100;
    // A cost below 7 would round the discount to 0, and the test could not tell the two prices
    // apart.
    ASSERT_LT(discounted, full);
    // One short of the price: the month must neither take the cash nor start the item. The exact
    // amount is enough further down.
    GetPlayer(2)->cash = discounted - 1;
    Month(dock);
    EXPECT_EQ(dock->paidCost, 0);
    EXPECT_EQ(GetPlayer(2)->cash, discounted - 1);
    GetPlayer(2)->cash = discounted;
    Month(dock);
    EXPECT_EQ(dock->paidCost, discounted);
    EXPECT_EQ(GetPlayer(2)->cash, 0);
}

TEST_F(Spacedocks, ATypeTwoDockTakesFourHundredPointsAndFallsToTheNext) {
    Spacedock* const dock = Dock(2);
    // 400 points bring the condition down to 0, but the dock still stands. It takes one more point
    // to destroy it.
    Hit(dock, 400);
    EXPECT_EQ(dock->lifeState, LifeNormal);
    EXPECT_EQ(dock->GetCondition(), 0);
    Hit(dock, 1);
    EXPECT_EQ(dock->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(dock->dockDamage, SpacedockPortType(2)->Durability());
}

TEST_F(Spacedocks, FollowsItsWorldsOwnerAndRepairsItself) {
    Spacedock* const dock = Dock(1);
    dock->dockDamage = 500;
    PersonnelAdd(&world->population, 1, 100);  // the engineers who repair it
    // Only the world changes hands. The dock takes over the new owner in its own Tick, the same
    // call that repairs it.
    world->owner = 3;
    dock->Tick();
    EXPECT_EQ(dock->owner, 3);
    EXPECT_LT(dock->dockDamage, 500);
    // So many engineers could repair more than the 500 points there are, and the damage must stop
    // at 0.
    EXPECT_GE(dock->dockDamage, 0);
}

TEST_F(Spacedocks, FinishingScrapsTheListedAndReplacedComponentsThenInstalls) {
    Spacedock* const dock = Dock(4);
    ComponentSet* const set = ship->componentSet.get();
    int32_t damaged = -1;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t at = AddComponentByCode(set, "LaSc", 0, 0, 0);
        ASSERT_GE(at, 0);
        // The worn component is the middle one of three, so scrapping simply from the front or the
        // back would leave it installed.
        if (i == 1) damaged = at;
    }
    GetComponent(set, damaged)->damage = ComponentType(*GetComponent(set, damaged))->Durability() / 2;
    // Compares the text of the codes, so it does not matter which pointer a component type
    // returns.
    const auto count = [set](const char* code) {
        int32_t n = 0;
        for (int32_t i = 0; i < set->installed; ++i)
            n += std::strcmp(ComponentType(*GetComponent(set, i))->Code(), code) == 0;
        return n;
    };
    // Counted before the work, as the ship may already carry generators of its own.
    const int32_t generators = count("FiGe");
    Commander* const captain = ship->commander.get();
    // The plan installs one FiGe in place of a LaSc and lists another LaSc for removal. Two of the
    // three LaSc go, which leaves the one expected below.
    PtrListAppendPtr(&captain->targets[CommanderInstallCodes], FindTechnologyItem("FiGe")->Code());
    PtrListAppendPtr(&captain->targets[CommanderReplacedCodes], FindTechnologyItem("LaSc")->Code());
    ByteArrayAppend(&captain->planOperations, PlanReplace);
    PtrListAppendPtr(&captain->targets[CommanderRemovalCodes], FindTechnologyItem("LaSc")->Code());
    Month(dock);
    ASSERT_GT(dock->paidCost, 0);
    // Read after the first month has paid for the item, so the later rise can only be what the
    // scrapped components bring in.
    const int32_t cash = GetPlayer(2)->cash;
    // No work left, so the next month finishes the item whatever the rate is.
    dock->workLeft = 0;
    Month(dock);
    EXPECT_EQ(count("LaSc"), 1);
    EXPECT_EQ(count("FiGe"), generators + 1);
    // The worn one went first; the one left is whole.
    for (int32_t i = 0; i < set->installed; ++i)
        if (std::strcmp(ComponentType(*GetComponent(set, i))->Code(), "LaSc") == 0)
            EXPECT_EQ(GetComponent(set, i)->damage, 0);
    EXPECT_GT(GetPlayer(2)->cash, cash);
    for (const PtrList& list : captain->targets) EXPECT_EQ(PtrListCount(&list), 0);
    EXPECT_EQ(ByteArrayCount(&captain->planOperations), 0);
}

TEST_F(Spacedocks, EditsKeepThePlanOperationsInStepWithTheItems) {
    Spacedock* const dock = Dock(2);
    Commander* const captain = ship->commander.get();
    Queue({"FiGe", "LaSc", "FiGe"});
    // The operations and the replaced codes run parallel to the items, one entry for each place in
    // the queue, so an edit has to move or drop all three together.
    for (const uint8_t operation : {PlanAdd, PlanReplace, PlanAdd}) {
        PtrListAppend(&captain->targets[CommanderReplacedCodes], 0);
        ByteArrayAppend(&captain->planOperations, operation);
    }
    // Add, replace, add becomes replace, add, add. Cancelling place 0 leaves add, add, and
    // cancelling place 1 then leaves a single item.
    SpacedockMoveItem(dock, ship, 1, 0);
    EXPECT_EQ(ByteArrayGetAt(&captain->planOperations, 0), PlanReplace);
    SpacedockCancelItems(dock, ship, 0);
    EXPECT_EQ(ByteArrayCount(&captain->planOperations), 2);
    EXPECT_EQ(ByteArrayGetAt(&captain->planOperations, 0), PlanAdd);
    SpacedockCancelItems(dock, ship, 1);
    // The last item cancelled empties the whole plan.
    PtrListAppendPtr(&captain->targets[CommanderRemovalCodes], FindTechnologyItem("LaSc")->Code());
    SpacedockCancelItems(dock, ship, 0);
    for (const PtrList& list : captain->targets) EXPECT_EQ(PtrListCount(&list), 0);
    EXPECT_EQ(ByteArrayCount(&captain->planOperations), 0);
}

TEST_F(Spacedocks, AReleasedShipThrustsClearUnlessForced) {
    ship->objectBeneath = world;  // over its world, as the contact step finds it
    ASSERT_EQ(GetPlanetBeneath(ship), world);
    ASSERT_TRUE(ship->navigator);
    // The forced release runs first and must leave the navigator alone; the second pass expects an
    // order to move away.
    for (const int32_t force : {1, 0}) {
        Spacedock* const dock = Dock(1);
        Queue({"FiGe"});
        Month(dock);
        ASSERT_GT(dock->paidCost, 0);
        // Taken after the payment. Release clears paidCost but gives nothing back, unlike moving
        // the item in work.
        const int32_t cash = GetPlayer(2)->cash;
        // Reset so that a 7 found after the release must have been set by it.
        ship->navigator->requestedKind = 0;
        SpacedockReleaseShip(dock, force);
        EXPECT_EQ(dock->dockedShip, nullptr);
        EXPECT_EQ(dock->paidCost, 0);
        EXPECT_EQ(GetPlayer(2)->cash, cash);
        if (force) {
            EXPECT_EQ(ship->navigator->requestedKind, 0);
            continue;
        }
        EXPECT_EQ(ship->navigator->requestedKind, 7);
        int32_t x = 0, y = 0, distance = 0;
        dock->GetPosition(&x, &y);
        const Destination& away = ship->navigator->requested;
        GetDirectionDistance(x, y, away.x, away.y, &distance);
        // The ship is sent to some point at a distance from the dock, so the test checks limits
        // and the star but no exact place.
        EXPECT_GE(distance, 98);
        EXPECT_LE(distance, 201);
        EXPECT_EQ(away.star, dock->GetStarIndex());
    }
}

}  // namespace
