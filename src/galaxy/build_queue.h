// BuildQueue: a world's production queue of at most six orders. Entry 0 is being built: once a
// month the world's production is spent on it, and when its work is done the item is installed
// on the world and the entry leaves. Orders whose work fits in one month are installed at once
// without an entry. Holds the record, placing, moving and removing orders with their refunds,
// the monthly advance and completion, the queries other parts ask and the saved form.
#pragma once
#include <cstdint>
#include <cstring>

class SpaceObject;
class TechnologyItem;
class World;
struct BuildQueue;
struct Button;
struct ByteArray;
struct Destination;

constexpr int32_t BuildQueueSize = 6;
// Queue flag bits: tell the owner when the queue runs empty; the owner was just told.
constexpr uint8_t QueueTellWhenEmpty = 1;
constexpr uint8_t QueueOwnerTold = 2;

struct QueueEntry {
    int32_t item = 0;  // serial index of the TechnologyItem
    char name[32] = {};
    char monthsText[8] = {};
    int32_t months = 0;
    int32_t target = 0;  // the item context the order was placed with
    int32_t value = 0;
    int32_t workLeft = 0;
    int32_t inUse = 0;
    BuildQueue* queue = nullptr;  // not saved
};

struct BuildQueue {
    World* world = nullptr;  // the owner, not saved
    QueueEntry entries[BuildQueueSize];
    int8_t count = 0;  // entries 0..count-1 are the queue in order
    uint8_t flags = 0;
    int16_t selected = -1;
};

void BuildQueueInit(BuildQueue* queue, World* world);
void BuildQueueDestroy(BuildQueue* queue);

// The four-character code of an item type ("" for none).
const char* GetTypeCode(const TechnologyItem* item);
// The cost discounts of a world for an item: one each for unit flags 0x2000 and 0x4000, and
// one for 0x8000 on a ship.
int32_t WorldCostDiscounts(const World* world, const TechnologyItem* item);
// Cost less 15% per discount; what an order pays and a removal refunds.
int32_t DiscountedItemCost(const TechnologyItem* item, int32_t discounts);

// Installs the item on the world now: 1 when done, 0 without item, without a component set or
// when the item does not fit the set's free space.
int32_t QueueInstallItem(BuildQueue* queue, const TechnologyItem* item, int32_t target, int32_t value);
// Places an order at position (appended when position >= count; a full queue loses its last
// entry to an insertion). With months 0 the item is installed at once when it fits, and no entry
// is made. A full queue refuses an appended order rather than write a seventh entry.
void QueueInsertItem(BuildQueue* queue, int32_t position, const TechnologyItem* item, int32_t months, int32_t target,
                     int32_t value);
// 1 when entry n was removed; with refund the owner gets the discounted cost back.
int32_t QueueRemoveEntry(BuildQueue* queue, int32_t n, int32_t refund);
// Moves the order at from to to (cut to the last entry); nothing for from outside the queue.
void QueueMoveEntry(BuildQueue* queue, int32_t from, int32_t to);
// Empties the queue without refunds.
void QueueClear(BuildQueue* queue);
// The month's production goes into the entry (all of it with force): 1 when its item was
// completed and installed. An item that does not fit stays with work left 0.
int32_t QueueEntryAdvance(QueueEntry* entry, int32_t force);
// 1 when the first entry was completed and removed.
int32_t WorldBuildItem(World* world, int32_t force);
// Tells a human owner that the world's queue ran empty, naming the item just built (or none).
void ProductionQueueEmptyNews(World* world, const char* name, int32_t important);

int32_t WorldQueueLength(const World* world);
// match 0: every entry of the item; 1: also equal target; 2: also equal value.
int32_t CountQueuedItems(const World* world, const TechnologyItem* item, int32_t match, int32_t target, int32_t value);
int32_t CountQueuedItemsWithCode(const World* world, const char* code);
int32_t QueueHasItemOfClass(const World* world, const char* className);
int32_t QueueTotalSize(const World* world);
// Size of the first entry's item less the free space of the world's set, not below 0.
int32_t QueueHeadSpaceShortfall(const World* world);
// Removes every matching entry with refund.
void RemoveQueuedItemsOfType(World* world, const TechnologyItem* item, int32_t match, int32_t target, int32_t value);
// Every entry of one item type takes another.
void QueueRenameItemType(World* world, const char* fromCode, const char* toCode);
// 1 when a queued route to the star was cancelled; its full cost goes back to the owner.
int32_t CancelQueuedRoute(World* world, int32_t star);
// "Production Queue empty", or the first entry's name.
const char* QueueTitleText(BuildQueue* queue);

// Saved form: six 64-byte entries, then count, flags and selection. A load refuses a count
// outside 0..6, an entry in use outside the count (or free inside it), an item reference that
// names no type, a text without its end and a selection outside -1..5.
template <class Io>
void Fields(Io& io, QueueEntry& e) {
    io.Field(e.item);
    io.Raw(e.name, sizeof e.name);
    io.Raw(e.monthsText, sizeof e.monthsText);
    io.Field(e.months);
    io.Field(e.target);
    io.Field(e.value);
    io.Field(e.workLeft);
    io.Field(e.inUse);
    if constexpr (Io::kReading) {
        // A text that runs past its bytes is refused, not cut: the file is not ours.
        io.Check(std::memchr(e.name, 0, sizeof e.name) != nullptr);
        io.Check(std::memchr(e.monthsText, 0, sizeof e.monthsText) != nullptr);
    }
}

bool QueueItemRefValid(int32_t item);

template <class Io>
void Fields(Io& io, BuildQueue& q) {
    for (QueueEntry& e : q.entries) Fields(io, e);
    io.Field(q.count);
    io.Field(q.flags);
    io.Field(q.selected);
    if constexpr (Io::kReading) {
        if (!io.Check(q.count >= 0 && q.count <= BuildQueueSize)) return;
        if (!io.Check(q.selected >= -1 && q.selected < BuildQueueSize)) return;
        for (int32_t i = 0; i < BuildQueueSize; ++i) {
            QueueEntry& e = q.entries[i];
            e.queue = &q;
            if (!io.Check(e.inUse == (i < q.count ? 1 : 0))) return;
            if (e.inUse && !io.Check(QueueItemRefValid(e.item))) return;
        }
    }
}

// Refusal codes of WorldCanBuild.
constexpr char RefuseNoItem = ' ', RefuseOneOfAKind = '1', RefuseNotHere = '0', RefuseRouteTarget = 'o',
               RefuseMines = 'm', RefuseNoPartner = 'p', RefusePeople = 'c', RefuseMoney = '$';

// How much more space the item of the queue's first entry needs than the world has free; 0 with
// an empty queue or when it fits.
int32_t QueueHeadRemaining(World* world);
// 1 when the world can build the item now. Always gives cost and months (reason on refusal);
// sets the item context for standalone items from the owner's hook.
int32_t WorldCanBuild(World* world, const TechnologyItem* item, int32_t* cost, int32_t* months, char* reason);
// Places the order for code at place as the last entry and pays for it: 1 when placed. reason 0,
// 1 queue full (for an item that takes space), 2 money short.
int32_t WorldQueueItemIfAllowed(World* world, const char* code, const Destination& place, int32_t* reason);
// The governor's and computer players' order: the code when done, else 0 (reason as above).
const char* WorldQueueBuildItem(World* world, const char* code, SpaceObject* unit, int32_t refit, int32_t* reason);
// The cities of the world still standing.
int32_t WorldStandingCityCount(const World* world);
int32_t HasEnoughResearchCenters(const World* world);
int32_t HasEnoughRichesFacilities(const World* world);
int32_t HasEnoughProductionFacilities(const World* world);
// Serial index + 1 of every item the owner may order at the world now, in serial order (bytes,
// read unsigned).
void BuildProductionChoices(World* world, ByteArray* out);
// Refreshes names and months left ("%d", cut to its 8 bytes) for the human player; the count.
int32_t FillQueueView(BuildQueue* queue);
// The popup's queue rows: each row button holds its row index (its user value). Insert and
// remove act at that row; removing refunds.
void QueueInsertAt(BuildQueue* queue, const Button* button, const TechnologyItem* item, int32_t months, int32_t target,
                   int32_t value);
int32_t QueueRemoveAt(BuildQueue* queue, const Button* button);
// The row shows the entry's name and months left in its item's category colour, marked when it
// is the selected row; an empty row is dark grey, blank, and ends a selection on or past it.
void FillQueueEntryView(QueueEntry* entry, Button* button);
// Takes component index off the unit's set (the world's own without unit) and refunds the
// discounted cost to the world's owner; pods and bays hand their people back.
void ScrapComponent(World* world, int32_t index, SpaceObject* unit);
