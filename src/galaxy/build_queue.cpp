/*
 * Works one world's orders as a packed array: entries 0 to count - 1 are live in build order and
 * the slots behind them are freed. Placing, moving and removing shift whole records with
 * CopyOrder, so each slot keeps its own pointer back to the queue. An order is not charged here,
 * but refunds go straight to the owner's cash. QueueEntryAdvance spends production on an entry and
 * installs its item; WorldBuildItem then takes the finished head off and gives the news. The item
 * context is shared state, so steps that need an order's own name, cost or size set it from the
 * entry first.
 */
#include "galaxy/build_queue.h"

#include <cstdio>
#include <cstring>

#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/technology_item.h"
#include "technology/unit_installs.h"

namespace {

constexpr uint32_t DiscountNano = 0x2000, DiscountReplicators = 0x4000, DiscountHolo = 0x8000;
constexpr int32_t RouteTip = 105;

// Null without a queue, a world or a player behind the owner number, so callers have one pointer
// to test.
Player* OwnerOf(const BuildQueue* queue) { return queue && queue->world ? GetPlayer(queue->world->owner) : nullptr; }

// The entry holds an index rather than a pointer, which lets it be saved as it is. The lookup can
// give null.
const TechnologyItem* EntryItem(const QueueEntry& e) { return TechnologyItemByIndex(e.item); }

// Loads the order's stored target and value into the shared context, so the figures asked of the
// item next are those of this order.
void SetEntryContext(const QueueEntry& e) { SetItemContext(EntryItem(e), e.target, e.value); }

// A null text becomes an empty one, and a long one is cut with its end mark kept: a 32-byte name
// holds 31 characters.
void CopyName(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// An entry whose item is not found keeps the name it had.
void RefreshName(QueueEntry& e) {
    const TechnologyItem* const item = EntryItem(e);
    if (!item) return;
    SetEntryContext(e);
    CopyName(e.name, sizeof e.name, item->Name(-1));
}

// The bounds test turns a stored star such as -1, the mark of a refused route, into null instead
// of a bad table index.
StarSystem* RouteSystem(int32_t star) {
    return star >= 0 && star < GetStarTableCount() ? GetStarSystem(star) : nullptr;
}
Star* RouteStar(int32_t star) { return star >= 0 && star < GetStarTableCount() ? GetStarObject(star) : nullptr; }

// A queued route claims its target star for the owner while the system is free and known.
void ClaimRouteStar(int32_t owner, int32_t star) {
    Star* const s = RouteStar(star);
    StarSystem* const system = RouteSystem(star);
    // An existing claim stays with whoever holds it; a second order for the same star changes
    // nothing.
    if (!s || !system || s->claimed) return;
    if (!StarSystemExploredBy(system, owner, -99) || !StarSystemKnownTo(system, owner)) return;
    if (StarSystemTimeLeft(system) || StarSystemOwner(system)) return;
    StarSetOwner(s, owner, 1);
}

// Undoes ClaimRouteStar by giving the star to owner 0. The claimed test leaves a star without a
// claim as it is, whoever owns it.
void ReleaseRouteStar(int32_t star) {
    Star* const s = RouteStar(star);
    if (s && s->claimed) StarSetOwner(s, 0, 0);
}

// The sound is looked up by name, so its place in the table may change; without a "build" entry
// nothing plays.
void PlayBuildSound() {
    for (int32_t i = 0; i < GameSoundCount; ++i)
        if (SoundNames[i] && std::strcmp(SoundNames[i], "build") == 0) {
            PlayGameSound(i);
            return;
        }
}

// The caller sets the item context first, since the name and the durability are read here. Work
// left starts at the full durability, while months is just the caller's estimate. The queue
// pointer is not touched.
void WriteEntry(QueueEntry& e, const TechnologyItem* item, int32_t months, int32_t target, int32_t value) {
    e.item = item->serial;
    CopyName(e.name, sizeof e.name, item->Name(-1));
    e.monthsText[0] = 0;
    e.months = months;
    // Only a standalone item's context means anything; any other order would keep whatever the
    // last caller left there, which no saved game holds.
    const bool standalone = item->IsStandalone() != 0;
    e.target = standalone ? target : 0;
    e.value = standalone ? value : 0;
    e.workLeft = item->Durability();
    e.inUse = 1;
}

// Plain assignment would bring the source's queue pointer along. The slot keeps its own, because
// QueueEntryAdvance finds the world through it.
void CopyOrder(QueueEntry& to, const QueueEntry& from) {
    BuildQueue* const queue = to.queue;
    to = from;
    to.queue = queue;
}

// Back to default values with the queue pointer kept, ready for reuse. inUse becomes 0, which a
// load demands of each slot past the count.
void FreeEntry(QueueEntry& e) {
    BuildQueue* const queue = e.queue;
    e = QueueEntry{};
    e.queue = queue;
}

// The levels add up: match 2 passes the target test as well as the value test.
bool Matches(const QueueEntry& e, const TechnologyItem* item, int32_t match, int32_t target, int32_t value) {
    if (e.item != item->serial) return false;
    if (match >= 1 && e.target != target) return false;
    if (match >= 2 && e.value != value) return false;
    return true;
}

const BuildQueue* QueueOf(const World* world) { return world ? &world->productionQueue : nullptr; }

}  // namespace

// The back pointers are set after the assignment, which clears them. They hold this queue's own
// address, so a queue copied elsewhere as a whole would still point here.
void BuildQueueInit(BuildQueue* queue, World* world) {
    *queue = BuildQueue{};
    queue->world = world;
    for (QueueEntry& e : queue->entries) e.queue = queue;
}

// Only resets the record; no refund is paid. The world pointer is passed by value, so it outlives
// the reset.
void BuildQueueDestroy(BuildQueue* queue) {
    if (queue) BuildQueueInit(queue, queue->world);
}

const char* GetTypeCode(const TechnologyItem* item) { return item ? item->Code() : ""; }

int32_t WorldCostDiscounts(const World* world, const TechnologyItem* item) {
    if (!world) return 0;
    int32_t discounts =
        (HasUnitFlags(world, DiscountNano) ? 1 : 0) + (HasUnitFlags(world, DiscountReplicators) ? 1 : 0);
    if (IsCategory(item, "Ship") && HasUnitFlags(world, DiscountHolo)) ++discounts;
    return discounts;
}

// The division cuts the discount down, so the price rounds in favour of the higher figure. Cost 99
// with one discount: 1485 / 100 gives 14, price 85. Three discounts take 45% off.
int32_t DiscountedItemCost(const TechnologyItem* item, int32_t discounts) {
    if (!item) return 0;
    const int32_t cost = item->Cost();
    return cost - cost * discounts * 15 / 100;
}

// Both an instant order and a finished entry end here, so the free space is tested when the item
// goes in, not when it is queued.
int32_t QueueInstallItem(BuildQueue* queue, const TechnologyItem* item, int32_t target, int32_t value) {
    World* const world = queue ? queue->world : nullptr;
    if (!item || !world || !world->componentSet) return 0;
    SetItemContext(item, target, value);
    // An item exactly as large as the free space still fits.
    if (item->Size() > GetFreeSpace(world->componentSet.get())) return 0;
    InstallOnUnit(item, world);
    return 1;
}

void QueueInsertItem(BuildQueue* queue, int32_t position, const TechnologyItem* item, int32_t months, int32_t target,
                     int32_t value) {
    if (!queue || !item) return;
    // An item of 0 months that cannot be installed now goes on below and becomes an ordinary
    // entry.
    if (months == 0 && QueueInstallItem(queue, item, target, value)) return;
    if (position < 0) position = 0;
    if (position >= queue->count && queue->count >= BuildQueueSize) return;
    if (position < queue->count && queue->count >= BuildQueueSize) {
        // A full queue pushes its last entry out: what was paid for it goes back, its claim too.
        const QueueEntry& dropped = queue->entries[queue->count - 1];
        const TechnologyItem* const lost = EntryItem(dropped);
        // Discounts and refund are worked out in the dropped order's context. All that is needed
        // of it must be read before FreeEntry, as dropped refers to the slot itself.
        SetEntryContext(dropped);
        const int32_t refund = DiscountedItemCost(lost, WorldCostDiscounts(queue->world, lost));
        if (IsCategory(lost, "Route")) ReleaseRouteStar(dropped.target);
        if (Player* const owner = OwnerOf(queue)) owner->cash += refund;
        FreeEntry(queue->entries[queue->count - 1]);
        --queue->count;
    }
    // Set again because the refund above may have left the dropped order's context behind, and
    // WriteEntry reads from the new item.
    SetItemContext(item, target, value);
    // The claim comes after the refusals and the instant install, so a star is claimed only when
    // an entry is really made.
    if (IsCategory(item, "Route") && queue->world) ClaimRouteStar(queue->world->owner, target);
    if (position < queue->count) {
        // Shifting runs from the new last slot down so that no order is overwritten before it is
        // copied. Position 1 of 3 orders: slot 2 goes to 3, slot 1 to 2, then slot 1 is written.
        ++queue->count;
        for (int32_t i = queue->count - 1; i > position; --i) CopyOrder(queue->entries[i], queue->entries[i - 1]);
        WriteEntry(queue->entries[position], item, months, target, value);
        return;
    }
    WriteEntry(queue->entries[queue->count], item, months, target, value);
    ++queue->count;
}

namespace {

// announce: a human owner hears of an emptied queue at once; completion gives its own news.
int32_t RemoveEntry(BuildQueue* queue, int32_t n, int32_t refund, bool announce) {
    Player* const owner = OwnerOf(queue);
    if (!owner || n < 0 || n >= queue->count || !queue->entries[n].inUse) return 0;
    // A copy, because the shift below overwrites slot n while the item and target are still
    // needed.
    const QueueEntry removed = queue->entries[n];
    const TechnologyItem* const item = EntryItem(removed);
    int32_t discounts = 0;
    // The entry keeps no record of the price paid, so the refund follows the discounts the world
    // has at this moment.
    if (refund) {
        SetEntryContext(removed);
        discounts = WorldCostDiscounts(queue->world, item);
    }
    // Runs on completion as well as on cancelling, since WorldBuildItem also removes its head
    // through here.
    if (IsCategory(item, "Route")) ReleaseRouteStar(removed.target);
    // Closes the gap from n upwards. Afterwards the old last slot is a duplicate, which is freed
    // once count has dropped.
    for (int32_t i = n; i + 1 < queue->count; ++i) CopyOrder(queue->entries[i], queue->entries[i + 1]);
    --queue->count;
    FreeEntry(queue->entries[queue->count]);
    if (refund) owner->cash += DiscountedItemCost(item, discounts);
    // Must follow the count change: ProductionQueueEmptyNews stays silent while the count is not
    // 0.
    if (queue->count == 0) {
        if (owner->research) ComputeResearchPoints(owner->research.get());
        if (owner->human && announce) ProductionQueueEmptyNews(queue->world, nullptr, 0);
    }
    return 1;
}

}  // namespace

int32_t QueueRemoveEntry(BuildQueue* queue, int32_t n, int32_t refund) { return RemoveEntry(queue, n, refund, true); }

// A target past the end is cut to the last entry, a negative one is refused. Moving 0 to 2 in A,
// B, C gives B, C, A. The work left travels with the order, so a displaced head keeps its
// progress.
void QueueMoveEntry(BuildQueue* queue, int32_t from, int32_t to) {
    if (!queue || from < 0 || from >= queue->count) return;
    if (to > queue->count - 1) to = queue->count - 1;
    if (to < 0 || to == from) return;
    const QueueEntry kept = queue->entries[from];
    if (from < to)
        for (int32_t i = from; i < to; ++i) CopyOrder(queue->entries[i], queue->entries[i + 1]);
    else
        for (int32_t i = from; i > to; --i) CopyOrder(queue->entries[i], queue->entries[i - 1]);
    CopyOrder(queue->entries[to], kept);
}

// The flags are left alone, so a wish to be told of an empty queue survives the clearing.
void QueueClear(BuildQueue* queue) {
    if (!queue) return;
    for (QueueEntry& e : queue->entries) FreeEntry(e);
    queue->count = 0;
    queue->selected = -1;
}

int32_t QueueEntryAdvance(QueueEntry* entry, int32_t force) {
    BuildQueue* const queue = entry ? entry->queue : nullptr;
    if (!queue || !queue->world || queue->count == 0) return 0;
    const int32_t prod = WorldProductionOutput(queue->world, 0);
    // -1 lies below a production of 0 too, so force completes the entry even on a world that
    // produces nothing.
    if (force) entry->workLeft = -1;
    else entry->workLeft -= prod;
    // Done as soon as less than another month's work remains, which matches months = durability /
    // production. Work 250 at 100 a month: 150 goes on, 50 is done, two months.
    if (entry->workLeft >= prod) return 0;
    // An item that does not fit waits at 0 and is tried again at the next advance.
    entry->workLeft = 0;
    const TechnologyItem* const item = EntryItem(*entry);
    const int32_t installed = QueueInstallItem(queue, item, entry->target, entry->value);
    // For a "Fed" order the target is the partner's player id. A human partner is told in the
    // colour of their own side.
    if (installed && IsCategory(item, "Fed")) {
        const Player* const partner = GetPlayer(entry->target);
        const Player* const owner = OwnerOf(queue);
        if (partner && owner && partner->human) {
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: %s pass %s", CurrentDateText(), PlayerRaceName(owner, 1),
                          entry->name);
            QueueEventMessage(text, PlayerColour(partner->id, -1), UiColours[Grey], 0, 1, nullptr);
            PlayBuildSound();
        }
    }
    return installed;
}

int32_t WorldBuildItem(World* world, int32_t force) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return 0;
    BuildQueue* const queue = &world->productionQueue;
    if (queue->count == 0) return 0;
    QueueEntry& head = queue->entries[0];
    // Without force the head is taken as already finished and installed: the caller must have had
    // 1 from QueueEntryAdvance for it.
    if (force && !QueueEntryAdvance(&head, 1)) return 0;
    const TechnologyItem* const item = EntryItem(head);
    // Copied out because RemoveEntry overwrites or frees the slot before the news is written.
    char name[sizeof head.name];
    CopyName(name, sizeof name, head.name);
    bool tell = false, important = false;
    // With one entry left, its removal is what empties the queue. Items of the listed classes make
    // news even when the owner did not ask to be told.
    if (queue->count == 1 && owner->human) {
        tell = true;
        static const char* const ImportantClasses[] = {"Bomb", "Gate", "Port", "City", "Terra", "Wonder", "Fed"};
        for (const char* c : ImportantClasses)
            if (IsClass(item, c)) important = true;
    }
    if (owner->human && AreTipsOn() && HasCode(item, "Rout") && PtrListCount(&world->controlledStars) == 0)
        QueueTip(RouteTip, 1);
    // No refund, since the item was built, and no announcement, since the news below names it.
    RemoveEntry(queue, 0, 0, false);
    if (tell) ProductionQueueEmptyNews(world, name, important ? 1 : 0);
    return 1;
}

void ProductionQueueEmptyNews(World* world, const char* name, int32_t important) {
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner || !owner->human || world->servedUnit || world->productionQueue.count) return;
    BuildQueue& queue = world->productionQueue;
    if (!important && !(queue.flags & QueueTellWhenEmpty)) return;
    char text[EventLineTextSize];
    if (name && *name)
        std::snprintf(text, sizeof text, "%s: %s builds %s, production queue empty", CurrentDateText(),
                      world->GetName(), name);
    else std::snprintf(text, sizeof text, "%s: %s production queue empty", CurrentDateText(), world->GetName());
    QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
    PlayBuildSound();
    // The request works once: it is swapped for the told mark, and later ordinary completions stay
    // silent until the flag is set again.
    if (queue.flags & QueueTellWhenEmpty) {
        queue.flags |= QueueOwnerTold;
        queue.flags &= static_cast<uint8_t>(~QueueTellWhenEmpty);
    }
}

int32_t WorldQueueLength(const World* world) { return world ? world->productionQueue.count : 0; }

int32_t CountQueuedItems(const World* world, const TechnologyItem* item, int32_t match, int32_t target, int32_t value) {
    const BuildQueue* const queue = QueueOf(world);
    if (!queue || !item) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < queue->count; ++i)
        if (Matches(queue->entries[i], item, match, target, value)) ++n;
    return n;
}

int32_t CountQueuedItemsWithCode(const World* world, const char* code) {
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    return CountQueuedItems(world, item, 0, 0, 0);
}

int32_t QueueHasItemOfClass(const World* world, const char* className) {
    const BuildQueue* const queue = QueueOf(world);
    if (!queue || !className) return 0;
    for (int32_t i = 0; i < queue->count; ++i)
        if (IsClass(EntryItem(queue->entries[i]), className)) return 1;
    return 0;
}

int32_t QueueTotalSize(const World* world) {
    const BuildQueue* const queue = QueueOf(world);
    if (!queue) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < queue->count; ++i)
        if (const TechnologyItem* const item = EntryItem(queue->entries[i])) total += item->Size();
    return total;
}

// A world without a component set has no free space, so the whole size is short. Size 12 with 5
// free gives 7.
int32_t QueueHeadSpaceShortfall(const World* world) {
    const BuildQueue* const queue = QueueOf(world);
    if (!queue || queue->count == 0) return 0;
    const TechnologyItem* const item = EntryItem(queue->entries[0]);
    if (!item) return 0;
    const int32_t free = world->componentSet ? GetFreeSpace(world->componentSet.get()) : 0;
    return item->Size() > free ? item->Size() - free : 0;
}

void RemoveQueuedItemsOfType(World* world, const TechnologyItem* item, int32_t match, int32_t target, int32_t value) {
    if (!world || !item) return;
    BuildQueue* const queue = &world->productionQueue;
    // Goes from the end down, because a removal moves the later entries forward and an upward loop
    // would skip one.
    for (int32_t i = queue->count - 1; i >= 0; --i)
        if (Matches(queue->entries[i], item, match, target, value)) QueueRemoveEntry(queue, i, 1);
}

// Only the type index changes. Work left, target and value stay, and the shown name follows at the
// next refresh.
void QueueRenameItemType(World* world, const char* fromCode, const char* toCode) {
    const TechnologyItem* const from = fromCode ? FindTechnologyItem(fromCode) : nullptr;
    const TechnologyItem* const to = toCode ? FindTechnologyItem(toCode) : nullptr;
    if (!world || !from || !to) return;
    BuildQueue& queue = world->productionQueue;
    for (int32_t i = 0; i < queue.count; ++i)
        if (queue.entries[i].item == from->serial) queue.entries[i].item = to->serial;
}

int32_t CancelQueuedRoute(World* world, int32_t star) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return 0;
    BuildQueue* const queue = &world->productionQueue;
    for (int32_t i = 0; i < queue->count; ++i) {
        // Copied before the removal, as the context for the cost is set from it afterwards.
        const QueueEntry e = queue->entries[i];
        const TechnologyItem* const item = EntryItem(e);
        if (!HasCode(item, "Rout") || e.target != star) continue;
        // Removed without refund, because that refund would be the discounted one; the full cost
        // is added below instead.
        QueueRemoveEntry(queue, i, 0);
        SetEntryContext(e);
        owner->cash += item->Cost();
        return 1;
    }
    return 0;
}

// The returned text lies inside the queue and changes with its first entry.
const char* QueueTitleText(BuildQueue* queue) {
    if (!queue || queue->count == 0) return "Production Queue empty";
    RefreshName(queue->entries[0]);
    return queue->entries[0].name;
}

bool QueueItemRefValid(int32_t item) { return item >= 0 && TechnologyItemByIndex(item) != nullptr; }
