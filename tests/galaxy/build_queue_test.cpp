// A world's production queue over the game's own type table: placing, moving and removing
// orders with their refunds, installing at once, the monthly step, the empty-queue news, the
// callers that look into queues, and the saved form with its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "command/destination.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "screens/message_log.h"
#include "screens/queue_rows.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/button.h"

namespace {

// Gives each test fresh players, planet records and an empty message log, plus short helpers to
// make a world, queue items by code and read the queue back as text.
class BuildQueues : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
        MessageLogReset();
    }
    // The planet records go after the base teardown, since the worlds from Make were set up with
    // their indexes.
    void TearDown() override {
        MessageLogReset();
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    // Each call uses up one of the 16 records made in SetUp, so a test can make at most 16 worlds.
    // The people given here are joined by 30 engineers: 60 becomes 90.
    World* Make(int8_t owner, int32_t people = 60) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = 3;
        record->planetType = 1;
        SetPlanetRecordName(record, "Terra");
        World* const w = Keep(WorldInit(owner, 0, record->index, people, 0));
        PersonnelAdd(&w->population, 1, 30);  // engineers, for production
        // Drops whatever news is waiting, so a test that reads the queue later sees just what it
        // caused itself.
        QueuedTexts();
        return w;
    }
    // A computer's world at skill 0, without advantage, bonus or turmoil, produces what its
    // engineers turn out, on the world's scale.
    static int32_t Production(const World* w) {
        // The formula below holds under these conditions, so a changed default shows up here and
        // not as a puzzling number in a test.
        EXPECT_EQ(GetPlayer(w->owner)->advantage, AdvantageNone);
        EXPECT_EQ(w->productionBonus, 0);
        return w->PeopleOutput(1) * WorldProductionScale;
    }
    static const TechnologyItem* Item(const char* code) {
        const TechnologyItem* const item = FindTechnologyItem(code);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(item, nullptr) << code;
        return item;
    }
    static std::string Codes(const World* w) {
        std::string all;
        // Reads as far as count, so what is left in the slots behind it does not show; an empty
        // queue gives an empty string.
        for (int32_t i = 0; i < w->productionQueue.count; ++i) {
            if (!all.empty()) all += " ";
            all += TechnologyItemByIndex(w->productionQueue.entries[i].item)->Code();
        }
        return all;
    }
    // The default position lies past the last slot and so appends. Five months keeps the order in
    // the queue, where 0 would install it at once.
    static void Queue(World* w, const char* code, int32_t position = BuildQueueSize) {
        QueueInsertItem(&w->productionQueue, position, Item(code), 5, 0, 0);
    }
    static std::string QueuedTexts() { return testnews::TakeQueuedTexts(); }
    int32_t next_ = 0;
};

// Walks one queue through its life, each step starting from the order the step before left behind.
TEST_F(BuildQueues, InsertMoveAndRemoveKeepTheOrderAndTheInUseMarks) {
    World* const w = Make(2);
    BuildQueue* const q = &w->productionQueue;
    EXPECT_STREQ(QueueTitleText(q), "Production Queue empty");
    for (const char* code : {"Lab", "NaFa", "AsPo"}) Queue(w, code);
    EXPECT_EQ(Codes(w), "Lab NaFa AsPo");
    EXPECT_STREQ(QueueTitleText(q), "Laboratory");
    // A new order starts with its item's full durability as the work to do.
    EXPECT_EQ(q->entries[0].workLeft, Item("Lab")->Durability());

    const struct {
        int32_t from, to;
        const char* after;
    } moves[] = {
        {0, 9, "NaFa AsPo Lab"},  // cut to the last entry
        {2, 0, "Lab NaFa AsPo"},  {1, 1, "Lab NaFa AsPo"},
        {1, -1, "Lab NaFa AsPo"}, {3, 0, "Lab NaFa AsPo"},  // from past the queue: nothing moves
        {-1, 2, "Lab NaFa AsPo"},
    };
    // The rows depend on each other: 0 to 9 is cut to 0 to 2 and sends Lab to the end, and the
    // next row, 2 to 0, brings it back for the rest.
    for (const auto& m : moves) {
        QueueMoveEntry(q, m.from, m.to);
        EXPECT_EQ(Codes(w), m.after) << m.from << "->" << m.to;
    }

    // Inserting into a full queue drops the last order; appending to it does nothing.
    for (const char* code : {"Lab", "NaFa", "AsPo"}) Queue(w, code);
    ASSERT_EQ(q->count, 6);
    // Position 1 pushes the others back by one, and the AsPo in the sixth slot falls out.
    Queue(w, "ReCe", 1);
    EXPECT_EQ(Codes(w), "Lab ReCe NaFa AsPo Lab NaFa");
    Queue(w, "ReCe");
    EXPECT_EQ(q->count, 6);
    EXPECT_EQ(CountQueuedItemsWithCode(w, "Lab"), 2);
    EXPECT_EQ(CountQueuedItemsWithCode(w, "SiWo"), 0);
    EXPECT_EQ(QueueHasItemOfClass(w, "Assault"), 1);

    // With six orders the valid places are 0 to 5, so 6 is the first one past the end.
    for (int32_t bad : {-1, 6, 9}) EXPECT_EQ(QueueRemoveEntry(q, bad, 1), 0) << bad;
    EXPECT_EQ(QueueRemoveEntry(q, 1, 0), 1);
    EXPECT_EQ(Codes(w), "Lab NaFa AsPo Lab NaFa");
    // Five orders remain after the removal, so the slot behind them must be marked free as well as
    // left out of the count.
    EXPECT_EQ(q->entries[5].inUse, 0);
    EXPECT_EQ(QueueRemoveEntry(q, 5, 1), 0);  // beyond the count
    QueueClear(q);
    EXPECT_EQ(q->count, 0);
    // -1 stands for no selection.
    EXPECT_EQ(q->selected, -1);
    for (const QueueEntry& e : q->entries) EXPECT_EQ(e.inUse, 0);
}

// Each of the first two flags takes 15 percent off, so Lab at 100 refunds 100 - 30 = 70; the third
// counts for the ship alone, where 45 percent off 500 leaves 275.
TEST_F(BuildQueues, RefundsTakeFifteenPercentPerDiscountAndRoutesRefundInFull) {
    const struct {
        uint32_t flags;
        const char* code;
        int32_t refund;
    } cases[] = {
        {0, "Lab", 100},
        {0x2000 | 0x4000, "Lab", 70},
        {0x2000 | 0x4000 | 0x8000, "Lab", 70},    // Holospheres only help ships
        {0x2000 | 0x4000 | 0x8000, "ScSh", 275},  // 55% of 500
    };
    for (const auto& c : cases) {
        World* const w = Make(2);
        w->unitFlags = c.flags;
        QueueInsertItem(&w->productionQueue, 6, Item(c.code), 5, computer->id, 0);
        // Starting from zero makes the cash afterwards equal to the refund.
        computer->cash = 0;
        EXPECT_EQ(QueueRemoveEntry(&w->productionQueue, 0, 1), 1);
        EXPECT_EQ(computer->cash, c.refund) << c.code << " " << c.flags;
    }

    // A cancelled route gives back its whole cost (its value) whatever the discounts.
    World* const w = Make(2);
    w->unitFlags = 0x2000 | 0x4000;
    QueueInsertItem(&w->productionQueue, 6, Item("Lab"), 5, 0, 0);
    // The route's target is 3 and its value 40; the cancel below finds it by the target and pays
    // back the value.
    QueueInsertItem(&w->productionQueue, 6, Item("Rout"), 5, 3, 40);
    computer->cash = 0;
    // No queued route has target 4, so nothing is removed and no money moves.
    EXPECT_EQ(CancelQueuedRoute(w, 4), 0);
    EXPECT_EQ(CancelQueuedRoute(w, 3), 1);
    EXPECT_EQ(computer->cash, 40);
    EXPECT_EQ(Codes(w), "Lab");
    RemoveQueuedItemsOfType(w, Item("Lab"), 0, 0, 0);
    // The 40 from the route is still there, and Lab adds its discounted 70.
    EXPECT_EQ(computer->cash, 40 + 70);
    EXPECT_EQ(w->productionQueue.count, 0);
}

// An order of 0 months skips the queue and takes its space in the component set straight away.
TEST_F(BuildQueues, QuickItemsInstallAtOnceAndTheHeadWaitsForSpace) {
    World* const w = Make(2);
    ComponentSet* const set = w->componentSet.get();
    const int32_t free = GetFreeSpace(set);
    QueueInsertItem(&w->productionQueue, 6, Item("Lab"), 0, 0, 0);
    EXPECT_EQ(w->productionQueue.count, 0);
    EXPECT_EQ(GetFreeSpace(set), free - Item("Lab")->Size());
    // Nothing is refunded later for it.
    computer->cash = 0;
    // The queue is empty, so there is no order to remove and nothing to pay back.
    EXPECT_EQ(QueueRemoveEntry(&w->productionQueue, 0, 1), 0);
    EXPECT_EQ(computer->cash, 0);

    // Fill the set: a finished order that does not fit stays at the head with no work left.
    while (GetFreeSpace(set) >= Item("Lab")->Size()) QueueInsertItem(&w->productionQueue, 6, Item("Lab"), 0, 0, 0);
    Queue(w, "Lab");
    // The loop above stopped when less than one Lab's space was free, so the shortfall is above
    // zero.
    EXPECT_EQ(QueueHeadSpaceShortfall(w), Item("Lab")->Size() - GetFreeSpace(set));
    // The build fails for want of space but uses up the work; the order stays at the head, ready
    // to be fitted.
    EXPECT_EQ(WorldBuildItem(w, 1), 0);
    EXPECT_EQ(w->productionQueue.count, 1);
    EXPECT_EQ(w->productionQueue.entries[0].workLeft, 0);
}

TEST_F(BuildQueues, TheMonthStepSpendsProductionAndCompletesTheHead) {
    World* const w = Make(2);
    const int32_t prod = Production(w);
    // With no production the work below would never shrink, and the month counts would prove
    // nothing.
    ASSERT_GT(prod, 0);
    Queue(w, "Lab");
    Queue(w, "NaFa");
    // Points at the first slot and not at the order, so once Lab is done the same pointer shows
    // NaFa.
    QueueEntry* const head = &w->productionQueue.entries[0];
    // Two months and one unit of work. With a production of 10 it goes 21, 11, 1; the last unit is
    // under a month's work, so Lab is done in the second step.
    head->workLeft = 2 * prod + 1;
    const int32_t free = GetFreeSpace(w->componentSet.get());
    const auto month = [&] {
        // Sets the calendar beyond the world's own month date, so that each Tick counts as a new
        // month.
        CurrentDate.nextMonthDate = w->nextMonthDate + 5;
        w->Tick();
    };
    month();
    EXPECT_EQ(head->workLeft, prod + 1);
    EXPECT_EQ(Codes(w), "Lab NaFa");
    month();  // less than a month's work left: done
    EXPECT_EQ(Codes(w), "NaFa");
    EXPECT_EQ(GetFreeSpace(w->componentSet.get()), free - Item("Lab")->Size());
    // The next order starts with its whole work: none of the month's production is carried over to
    // it.
    EXPECT_EQ(head->workLeft, Item("NaFa")->Durability());
}

// Covers the two ways a queue runs dry, by removal and by completion, for a world owned by the
// human player.
TEST_F(BuildQueues, AHumanHearsOfAnEmptyQueueWhenAskedOrForImportantItems) {
    const struct {
        bool remove;  // else completed
        uint8_t flags;
        const char* code;
        const char* news;  // after "date: world"
    } cases[] = {
        {true, 0, "Lab", nullptr},
        {true, QueueTellWhenEmpty, "Lab", " production queue empty"},
        {false, 0, "Lab", nullptr},
        {false, QueueTellWhenEmpty, "Lab", " builds Laboratory, production queue empty"},
        {false, 0, "FuWo", " builds Fusion Age Laboratory, production queue empty"},
    };
    for (const auto& c : cases) {
        World* const w = Make(1);
        // No expected news means an empty string, which also fails the test if an unwanted text
        // turns up.
        const std::string news =
            c.news ? std::string(CurrentDateText()) + ": " + w->GetName() + c.news + "\n" : std::string();
        w->productionQueue.flags = c.flags;
        Queue(w, c.code);
        // The last argument is 0 here, so the order is removed without a refund.
        if (c.remove) QueueRemoveEntry(&w->productionQueue, 0, 0);
        else EXPECT_EQ(WorldBuildItem(w, 1), 1);
        EXPECT_EQ(QueuedTexts(), news) << c.code << " " << int(c.flags) << c.remove;
        // Telling the owner replaces the request with the mark that it was done.
        if (c.flags) EXPECT_EQ(w->productionQueue.flags, QueueOwnerTold);
    }
    // A computer owner is never told.
    World* const w = Make(2);
    // Both reasons for news are present, the request and an item that is told of without one, so
    // the silence comes from the owner being a computer.
    w->productionQueue.flags = QueueTellWhenEmpty;
    Queue(w, "FuWo");
    WorldBuildItem(w, 1);
    EXPECT_EQ(QueuedTexts(), "");
}

// Two separate rules on what is already queued: a new ability rewrites matching orders, and a
// queued laboratory closes the choice of another.
TEST_F(BuildQueues, TeleportersSwapQueuedPodsAndALaboratoryOnOrderBlocksAnother) {
    World* const w = Make(2);
    Queue(w, "AsPo");
    Queue(w, "Lab");
    Queue(w, "AsPo");
    // Both AsPo orders become TAPo in their own places, and the Lab between them is untouched.
    ApplyAbilityTech(computer, "Tele", nullptr);
    EXPECT_EQ(Codes(w), "TAPo Lab TAPo");

    ResearchState* const r = computer->research.get();
    r->wisdomBase = 100;
    r->wisdom = 30000;
    r->itemStates[Item(NextAgeLaboratoryCode(r))->serial] = ItemKnown;
    // Must hold first, or the 0 after queueing could come from missing knowledge and not from the
    // order itself.
    ASSERT_EQ(CanBuildAgeLaboratory(r), 1);
    Queue(w, NextAgeLaboratoryCode(r));
    EXPECT_EQ(CanBuildAgeLaboratory(r), 0);
}

// Saves a queue, reads it into another world, then damages the good bytes in one place at a time
// to see each check refuse.
TEST_F(BuildQueues, SavedFormRoundTripsAndRefusesBadQueues) {
    World* const w = Make(2);
    QueueInsertItem(&w->productionQueue, 6, Item("Lab"), 7, 0, 0);
    w->productionQueue.entries[0].target = 3;
    w->productionQueue.entries[0].value = 4;
    Queue(w, "AsPo");
    w->productionQueue.flags = QueueTellWhenEmpty;
    w->productionQueue.selected = 1;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    Fields(out, w->productionQueue);
    // Six entries of 64 bytes and 4 bytes for the queue's own fields make 388. Free slots are
    // written too, so the size does not depend on the count.
    ASSERT_EQ(bytes.size(), 6u * 64 + 4);

    World* const other = Make(2);
    FieldReader in(bytes);
    Fields(in, other->productionQueue);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(Codes(other), "Lab AsPo");
    const QueueEntry& e = other->productionQueue.entries[0];
    EXPECT_EQ(e.target, 3);
    EXPECT_EQ(e.value, 4);
    EXPECT_EQ(e.months, 7);
    EXPECT_STREQ(e.name, "Laboratory");
    // The link back must name the queue that was read into, not the one that was saved.
    EXPECT_EQ(e.queue, &other->productionQueue);
    EXPECT_EQ(other->productionQueue.flags, QueueTellWhenEmpty);
    EXPECT_EQ(other->productionQueue.selected, 1);

    // Offsets into the saved form: the count follows the six entries at 384, and the in-use mark
    // of entry 1 is at 64 + 60 = 124.
    const size_t countAt = 6 * 64, inUse1 = 64 + 60, item0 = 0;
    const struct {
        const char* what;
        size_t at;
        uint8_t byte;
    } bad[] = {
        {"count 7", countAt, 7},
        {"count -1", countAt, 0xFF},
        {"count below the entries in use", countAt, 1},
        {"a free entry inside the count", inUse1, 0},
        {"an unknown item", item0 + 3, 0x7F},
        {"a selection past the queue", countAt + 3, 0x01},
    };
    for (const auto& b : bad) {
        // A fresh copy each round, so one damaged byte is the sole difference from a form that
        // loads.
        std::vector<uint8_t> broken = bytes;
        broken[b.at] = b.byte;
        FieldReader r(broken);
        BuildQueue q;
        // The local queue gets a world as its owner before it is read.
        BuildQueueInit(&q, other);
        Fields(r, q);
        EXPECT_TRUE(r.Failed()) << b.what;
    }
    // Texts must end inside their bytes.
    for (const size_t at : {size_t{4}, size_t{36}}) {
        std::vector<uint8_t> broken = bytes;
        // Fills the 32 bytes from 4 or the 8 bytes from 36 with letters, so that no terminator is
        // left in that text.
        std::fill(broken.begin() + at, broken.begin() + at + (at == 4 ? 32 : 8), 'x');
        FieldReader r(broken);
        BuildQueue q;
        BuildQueueInit(&q, other);
        Fields(r, q);
        EXPECT_TRUE(r.Failed()) << at;
    }
    // Two bytes short, so the data ends inside the queue's own fields.
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 2);
    FieldReader r(shortFile);
    BuildQueue q;
    Fields(r, q);
    EXPECT_TRUE(r.Failed());
}

// The same discounts as for refunds, now seen in the price, with a floor of 1.
TEST_F(BuildQueues, TheBuildCheckPricesWithDiscountsAndNeverBelowOne) {
    const struct {
        uint32_t flags;
        const char* code;
        int32_t cost;
    } cases[] = {
        {0, "Lab", 100},
        {0x2000 | 0x4000, "Lab", 70},
        {0x2000 | 0x4000 | 0x8000, "ScSh", 275},  // 55% of 500 for a ship
        {0x2000 | 0x4000 | 0x8000, "Rout", 1},    // a free order still costs 1
    };
    for (const auto& c : cases) {
        World* const w = Make(2);
        w->unitFlags = c.flags;
        computer->cash = 100000;
        int32_t cost = -1, months = -1;
        char reason = 0;
        // The result is not looked at: cost and months are filled in even where the order is
        // refused, as for the route without a target.
        WorldCanBuild(w, Item(c.code), &cost, &months, &reason);
        EXPECT_EQ(cost, c.cost) << c.code << " " << c.flags;
        // Whole division, so a started month is not counted.
        EXPECT_EQ(months, Item(c.code)->Durability() / Production(w)) << c.code;
    }
}

// Each row changes one thing that blocks an order and expects the code for it.
TEST_F(BuildQueues, TheBuildCheckRefusesWithItsCodes) {
    const struct {
        const char* what;
        const char* code;  // none: no item
        int32_t people;
        int32_t cash;
        char reason;
    } cases[] = {
        {"no item", nullptr, 60, 100000, ' '},
        {"a gate already queued", "JuGa", 60, 100000, '1'},
        {"a city level out of turn", "Cit1", 60, 100000, '1'},
        {"freighters", "Fr0", 60, 100000, '0'},
        {"a route without a target", "Rout", 60, 100000, 'o'},
        {"a Federation law without a partner", "Fed", 60, 100000, 'p'},
        {"a colony ship from a small world", "Col0", 20, 100000, 'c'},  // 50 with the engineers
        {"a colony ship without a planet", "Col0", 60, 100000, '0'},
        {"too little money", "Lab", 60, 10, '$'},
    };
    for (const auto& c : cases) {
        // Make adds 30 engineers, so the small world ends up with 50 people.
        World* const w = Make(2, c.people);
        if (c.code && std::string(c.code) == "JuGa") Queue(w, "JuGa");
        computer->cash = c.cash;
        // Clears the player's destination, which would otherwise give the route and the colony
        // ship a target.
        computer->hook = Destination{};
        int32_t cost = 0, months = 0;
        // A starting value that no row expects, so a check that fails to write its code is
        // noticed.
        char reason = 'x';
        EXPECT_EQ(WorldCanBuild(w, c.code ? Item(c.code) : nullptr, &cost, &months, &reason), 0) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        // Asking is free: the check must not take money.
        EXPECT_EQ(computer->cash, c.cash) << c.what;
    }
    // The next city level is open.
    World* const w = Make(2);
    computer->cash = 100000;
    int32_t cost = 0, months = 0;
    char reason = 0;
    EXPECT_EQ(WorldCanBuild(w, Item("Cit2"), &cost, &months, &reason), 1);
}

// A city level built through the queue becomes the world's: the same level is refused after it,
// the next one is open, and no component is fitted for it.
TEST_F(BuildQueues, ABuiltCityLevelRaisesTheWorldsCities) {
    World* const w = Make(2);
    computer->cash = 100000;
    ASSERT_EQ(w->cityLevel, 0);
    // Counted before the order, to show that a city level adds no component.
    const int32_t fitted = GetComponentCount(w->componentSet.get());
    int32_t reason = -1;
    ASSERT_EQ(WorldQueueItemIfAllowed(w, "Cit2", Destination{}, &reason), 1) << reason;
    // Finishes the head at once, without the months of work it was queued with.
    ASSERT_EQ(WorldBuildItem(w, 1), 1);
    EXPECT_EQ(w->cityLevel, 1);
    EXPECT_EQ(GetComponentCount(w->componentSet.get()), fitted);
    int32_t cost = 0, months = 0;
    char refusal = 0;
    EXPECT_EQ(WorldCanBuild(w, Item("Cit2"), &cost, &months, &refusal), 0);
    EXPECT_EQ(refusal, RefuseOneOfAKind);
    EXPECT_EQ(WorldCanBuild(w, Item("Cit3"), &cost, &months, &refusal), 1);
}

// Follows the money and the return codes of placing an order, then the special cases of a full
// queue, left-over context and the governor's pending item.
TEST_F(BuildQueues, PlacedOrdersArePaidAndAFullQueueTakesOnlyASizeFreeItem) {
    World* const w = Make(2);
    BuildQueue* const q = &w->productionQueue;
    computer->cash = 1000;
    int32_t reason = -1;
    EXPECT_EQ(WorldQueueItemIfAllowed(w, "Lab", Destination{}, &reason), 1);
    EXPECT_EQ(reason, 0);
    // Lab costs 100 without discounts, and the price is taken on placing, not on completion.
    EXPECT_EQ(computer->cash, 900);
    EXPECT_EQ(Codes(w), "Lab");
    computer->cash = 10;
    EXPECT_EQ(WorldQueueItemIfAllowed(w, "NaFa", Destination{}, &reason), 0);
    // 2 stands for too little money here and 1, below, for a full queue.
    EXPECT_EQ(reason, 2);
    // A refused order leaves the cash as it was.
    EXPECT_EQ(computer->cash, 10);

    // Queue goes round the price check, so filling the other five places costs nothing.
    for (const char* code : {"NaFa", "AsPo", "Lab", "NaFa", "AsPo"}) Queue(w, code);
    ASSERT_EQ(q->count, 6);
    computer->cash = 100000;
    EXPECT_EQ(WorldQueueItemIfAllowed(w, "Lab", Destination{}, &reason), 0);
    EXPECT_EQ(reason, 1);
    EXPECT_EQ(Codes(w), "Lab NaFa AsPo Lab NaFa AsPo");
    ASSERT_EQ(Item("Cit2")->Size(), 0);
    // Cit2 needs no space and is accepted, but there are still six places: it replaces the last
    // order, AsPo.
    EXPECT_EQ(WorldQueueItemIfAllowed(w, "Cit2", Destination{}, &reason), 1);
    EXPECT_EQ(Codes(w), "Lab NaFa AsPo Lab NaFa Cit2");
    // Appending to a full queue writes no seventh entry.
    QueueInsertItem(q, 6, Item("Lab"), 5, 0, 0);
    EXPECT_EQ(Codes(w), "Lab NaFa AsPo Lab NaFa Cit2");

    // An item that is not standalone takes no context: what the last caller left there would
    // go into the saved queue, and a loaded game has none of it.
    World* const c = Make(2);
    // Leaves values behind in the two globals on purpose; both must be missing from the new order.
    ItemContextArg = 7;
    ItemContextValue = 9;
    EXPECT_EQ(WorldQueueItemIfAllowed(c, "Lab", Destination{}, &reason), 1);
    EXPECT_EQ(c->productionQueue.entries[0].target, 0);
    EXPECT_EQ(c->productionQueue.entries[0].value, 0);

    // The governor's entry point places the pending item at its own place and clears it.
    World* const g = Make(2);
    // The world's pending item is the one being placed, so success must also clear it.
    g->pendingItem = "Lab";
    EXPECT_STREQ(WorldQueueBuildItem(g, "Lab", nullptr, 0, &reason), "Lab");
    EXPECT_EQ(g->pendingItem, nullptr);
    EXPECT_EQ(Codes(g), "Lab");
}

// Two views of the queue: the month texts shown for its orders, and its effect on the list of
// items on offer.
TEST_F(BuildQueues, TheViewCutsTheMonthsToTheirBytesAndChoicesLeaveOutBlockedItems) {
    World* const w = Make(2);
    Queue(w, "Lab");
    Queue(w, "NaFa");
    const int32_t prod = Production(w);
    w->productionQueue.entries[0].workLeft = 3 * prod;
    // So much work that its months have too many digits for the text; the first seven are kept.
    w->productionQueue.entries[1].workLeft = 2000000000;
    EXPECT_EQ(FillQueueView(&w->productionQueue), 2);
    EXPECT_STREQ(w->productionQueue.entries[0].monthsText, "3");
    EXPECT_EQ(std::string(w->productionQueue.entries[1].monthsText), std::to_string(2000000000 / prod).substr(0, 7));

    ResearchState* const r = computer->research.get();
    // The items must be known first, so that a missing one is left out for another reason than
    // ignorance.
    for (const char* code : {"JuGa", "Fr0", "Lab"}) r->itemStates[Item(code)->serial] = ItemKnown;
    const auto offered = [&](const char* code) {
        ByteArray list{};
        ByteArrayInit(&list, 8);
        BuildProductionChoices(w, &list);
        bool found = false;
        // The list holds serials raised by one in bytes; the cast keeps values over 127 from
        // turning negative.
        for (int32_t i = 0; i < list.count; ++i)
            if (static_cast<uint8_t>(list.data[i]) == Item(code)->serial + 1) found = true;
        ByteArrayFree(&list);
        return found;
    };
    EXPECT_TRUE(offered("JuGa"));
    // Freighters stay off the list even when known.
    EXPECT_FALSE(offered("Fr0"));
    Queue(w, "JuGa");
    // JuGa was on offer a moment ago, so its own order in the queue is what takes it off.
    EXPECT_FALSE(offered("JuGa"));
}

// The popup's rows: each button holds its row; the row pieces act on that entry.
TEST_F(BuildQueues, PopupRowsActAtTheirRowAndShowTheirEntry) {
    World* const w = Make(1);
    BuildQueue* const q = &w->productionQueue;
    Button rows[BuildQueueSize];
    // The row pieces learn from userValue which entry they act on, so it must be set before the
    // first call.
    for (int32_t i = 0; i < BuildQueueSize; ++i) rows[i].userValue = i;
    Queue(w, "Lab");
    Queue(w, "NaFa");
    // Row 1 means position 1: AsPo goes between the two orders and pushes NaFa back.
    QueueInsertAt(q, &rows[1], Item("AsPo"), 5, 0, 0);
    EXPECT_EQ(Codes(w), "Lab AsPo NaFa");
    const int32_t cash = human->cash;
    EXPECT_EQ(QueueRemoveAt(q, &rows[0]), 1);
    EXPECT_EQ(Codes(w), "AsPo NaFa");
    // Removing through a row pays back the discounted price to the world's owner, here the human
    // player.
    EXPECT_EQ(human->cash, cash + DiscountedItemCost(Item("Lab"), WorldCostDiscounts(w, Item("Lab"))));
    // Two orders are left, so row 4 has no entry and the call does nothing.
    EXPECT_EQ(QueueRemoveAt(q, &rows[4]), 0);

    FillQueueView(q);
    // Clicks select a row in use and a second click lets it go; an empty row takes none.
    EXPECT_EQ(QueueEntryOnEvent(&q->entries[1], &rows[1], EventLeftClick), 0u);
    EXPECT_EQ(q->selected, 1);
    // Entry 3 is free, and clicking it neither selects it nor drops the selection on row 1.
    QueueEntryOnEvent(&q->entries[3], &rows[3], EventLeftClick);
    EXPECT_EQ(q->selected, 1);
    // Filling a row copies its entry's name, months, colour and selection into the button; row 2
    // has no order and gets an empty name and dark grey.
    for (int32_t i = 0; i < BuildQueueSize; ++i) FillQueueEntryView(&q->entries[i], &rows[i]);
    EXPECT_STREQ(rows[0].labels[0].text, Item("AsPo")->Name(-1));
    EXPECT_STREQ(rows[1].labels[1].text, q->entries[1].monthsText);
    EXPECT_EQ(rows[0].colours[2], CategoryColour(Item("AsPo")->CategoryName()));
    EXPECT_EQ(rows[1].selected, 1);
    EXPECT_EQ(rows[0].selected, 0);
    EXPECT_EQ(rows[2].colours[0], UiColours[DarkGrey]);
    EXPECT_STREQ(rows[2].labels[0].text, "");
    EXPECT_EQ(q->selected, 1);
    // A second click on the selected row brings the selection back to -1.
    QueueEntryOnEvent(&q->entries[1], &rows[1], EventLeftClick);
    EXPECT_EQ(q->selected, -1);
    // A selection left past the last entry goes when the rows are shown.
    q->selected = 4;
    // Two orders remain, so entry 4 cannot stay selected, and showing the rows resets the queue's
    // own field.
    for (int32_t i = 0; i < BuildQueueSize; ++i) FillQueueEntryView(&q->entries[i], &rows[i]);
    EXPECT_EQ(q->selected, -1);
}

}  // namespace
