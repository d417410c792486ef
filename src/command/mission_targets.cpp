/*
 * Tracks which units pursue which target, one table per player, hashed into 32 buckets by mission
 * kind and key. AddMissionTarget finds or makes the entry for a target and appends the unit, and
 * RemoveMissionTarget takes it off and retires the entry once no unit is left. Join and Leave
 * mirror these two steps in the target's star system, so every add needs its matching remove for
 * the counts there to balance. Saving swaps object serials for places in the object list and
 * loading swaps them back, so the object list must be filled before a table is loaded.
 */
#include "command/mission_targets.h"

#include <algorithm>
#include <cstdio>

#include "command/commander.h"
#include "command/destination.h"
#include "command/missions.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "engine/pixel_format.h"

namespace {

// Entries that left a table, shared by the tables of every player: a new entry is taken from
// here before one is made, so that starting and ending missions allocates nothing once warm.
std::vector<std::unique_ptr<MissionTargetEntry>> gFreeEntries;

// Home lies below this range, so it is refused by AddMissionTarget and by the loader alike.
constexpr uint8_t FirstTargetKind = MissionRescue;
constexpr uint8_t LastTargetKind = MissionCapture;
// key, kind, padding, assault date and the unit count.
constexpr uint32_t EntryMinimumBytes = 4 + 1 + 3 + 4 + 4;

// Tells the two meanings of a key apart: an object serial for these two kinds, a star index for
// the rest. The same number can occur as both, which is why lookups compare the kind as well as
// the key.
bool KeyedByObject(int32_t kind) { return kind == MissionRescue || kind == MissionWormhole; }

// attackCount counts entries, not units: three ships of one player attacking a star raise it by 1,
// through the first of them. For Rescue and Wormhole the key is a serial, but no branch takes
// those kinds, so the system looked up for them is not touched.
void Join(const MissionTargetEntry& entry, const SpaceObject* unit, bool isNew) {
    StarSystem* const system = GetStarSystem(entry.key);
    if (!system) return;
    if (entry.kind == MissionRaid) {
        if (isNew) ++system->attackCount;
        // Set on every join, as setting a bit twice does no harm. Owner 3 gives the mask 0x8.
        system->attackerMask |= 1u << (unit->owner & 31);
    } else if (entry.kind == MissionAttack || entry.kind == MissionCapture) {
        if (isNew) ++system->attackCount;
    }
}

// Undoes Join. It runs after the unit has been taken off the list, and isLast says whether that
// emptied the entry; the count and the raider bit stay as long as another unit of the player
// remains.
void Leave(const MissionTargetEntry& entry, SpaceObject* unit, bool isLast) {
    StarSystem* const system = GetStarSystem(entry.key);
    if (entry.kind == MissionRaid) {
        if (!isLast || !system) return;
        if (system->attackCount != 0) --system->attackCount;
        system->attackerMask &= ~(1u << (unit->owner & 31));
    } else if (entry.kind == MissionAttack || entry.kind == MissionCapture) {
        if (isLast && system && system->attackCount != 0) --system->attackCount;
        // The mission step restarts with the next attack or capture.
        if (unit && unit->commander) unit->commander->missionMarks[entry.kind == MissionCapture ? 2 : 1] = 0;
    }
}

// A human player starting an attack or a capture is reminded to bring many ships, or his ally.
void AdviseAttack(const SpaceObject* unit, int32_t kind, int32_t key) {
    const Player* const player = GetPlayer(unit->owner);
    if (!player || !player->relations || !player->human || (kind != MissionAttack && kind != MissionCapture)) return;
    const StarSystem* const system = GetStarSystem(key);
    const char* const name = system && system->world ? system->world->GetName() : "";
    const bool ally = GetAllyId(player->relations.get()) != 0;
    const char* format = nullptr;
    if (kind == MissionAttack)
        format = ally ? "%s: Why not ask your ally to join your attack on %s"
                      : "%s: Your attack on %s should involve lots of starships";
    else
        format = ally ? "%s: Why not ask your ally to join in capturing %s"
                      : "%s: Your capture of %s should involve lots of starships";
    char text[EventLineTextSize];
    std::snprintf(text, sizeof text, format, CurrentDateText(), name);
    QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 0, 1, nullptr);
}

// A free entry in the fresh state, or a new one.
std::unique_ptr<MissionTargetEntry> TakeFreeEntry() {
    // The list is filled by RemoveMissionTarget and emptied by ClearMissionTargets; an entry taken
    // from it is owned by the bucket it goes into.
    if (gFreeEntries.empty()) return std::make_unique<MissionTargetEntry>();
    std::unique_ptr<MissionTargetEntry> entry = std::move(gFreeEntries.back());
    gFreeEntries.pop_back();
    // The reset belongs here because an entry is retired with its old key, kind and assault date
    // still in it. A leftover assaultDate would make a new group launch on the date of an old one.
    entry->key = -1;
    entry->kind = 0;
    entry->assaultDate = 0;
    PtrListClear(&entry->units);
    return entry;
}

// A missing table and the key -1 both give null, so find and remove treat them as a target without
// an entry.
std::vector<std::unique_ptr<MissionTargetEntry>>* BucketOf(MissionTargetTable* table, int32_t kind, int32_t key) {
    return table && key != -1 ? &table->buckets[MissionTargetBucket(kind, key)] : nullptr;
}

}  // namespace

MissionTargetEntry::MissionTargetEntry() { PtrListInit(&units, 8); }
MissionTargetEntry::~MissionTargetEntry() { PtrListFree(&units); }
// The list is taken over by copying its struct, so the source must be blanked; otherwise both
// destructors would free the same list.
MissionTargetEntry::MissionTargetEntry(MissionTargetEntry&& other) noexcept
    : key(other.key), kind(other.kind), assaultDate(other.assaultDate), units(other.units) {
    other.units = PtrList{};
}
MissionTargetEntry& MissionTargetEntry::operator=(MissionTargetEntry&& other) noexcept {
    // Without this test a self-move would free the list and then blank it, losing the units.
    if (this == &other) return *this;
    PtrListFree(&units);
    key = other.key;
    kind = other.kind;
    assaultDate = other.assaultDate;
    units = other.units;
    other.units = PtrList{};
    return *this;
}

// The star passes through int16_t, so a star of -1 comes out as the key -1, which callers read as
// nothing to register.
int32_t MissionTargetKey(int32_t kind, const Destination& target) {
    if (KeyedByObject(kind)) return target.object ? static_cast<int32_t>(target.object->serial) : -1;
    if (kind >= MissionExplore && kind <= MissionCapture) return static_cast<int16_t>(target.star);
    return -1;
}

// The mask works as a remainder because the bucket count is a power of two, and the unsigned cast
// keeps the result within 0..31 for a negative key too. Star 37 gives 37 & 31 = 5; serial 150
// gives 150 >> 2 = 37, then also 5.
int32_t MissionTargetBucket(int32_t kind, int32_t key) {
    const uint32_t hash = KeyedByObject(kind) ? static_cast<uint32_t>(key) >> 2 : static_cast<uint32_t>(key);
    return static_cast<int32_t>(hash & (MissionTargetBuckets - 1));
}

int32_t AddMissionTarget(MissionTargetTable* table, int32_t kind, const Destination* target, SpaceObject* unit,
                         int32_t quiet) {
    if (!table || !target || kind < FirstTargetKind || kind > LastTargetKind) return -1;
    const int32_t key = MissionTargetKey(kind, *target);
    if (key == -1) return -1;
    // At most one entry exists per kind and key: a unit with the same target joins the entry found
    // here, and Join gets false so that the system's count stays put.
    if (MissionTargetEntry* const entry = FindMissionTargetEntry(table, kind, key)) {
        PtrListAppendPtr(&entry->units, unit);
        Join(*entry, unit, false);
        return key;
    }
    std::vector<std::unique_ptr<MissionTargetEntry>>& bucket = *BucketOf(table, kind, key);
    // Inserting at the front moves the owning pointers but not the entries, so pointers handed out
    // by FindMissionTargetEntry stay good.
    bucket.insert(bucket.begin(), TakeFreeEntry());
    MissionTargetEntry& entry = *bucket.front();
    // Kind and key must be set before Join, which reads both to find the system and the rule to
    // apply.
    entry.kind = static_cast<uint8_t>(kind);
    entry.key = key;
    PtrListAppendPtr(&entry.units, unit);
    Join(entry, unit, true);
    if (!quiet && unit) AdviseAttack(unit, kind, key);
    return key;
}

// Returns 1 just when the entry itself was retired, and 0 both for an entry that still has units
// and for one that was not found.
int32_t RemoveMissionTarget(MissionTargetTable* table, int32_t kind, int32_t key, SpaceObject* unit) {
    std::vector<std::unique_ptr<MissionTargetEntry>>* const bucket = BucketOf(table, kind, key);
    if (!bucket) return 0;
    for (auto it = bucket->begin(); it != bucket->end(); ++it) {
        MissionTargetEntry& entry = **it;
        if (entry.kind != kind || entry.key != key) continue;
        PtrListRemoveValue(&entry.units, reinterpret_cast<uintptr_t>(unit));
        // Counted after the removal, so 0 here means the leaving unit was the last one.
        if (PtrListCount(&entry.units) > 0) {
            Leave(entry, unit, false);
            return 0;
        }
        Leave(entry, unit, true);
        // The move leaves a null pointer in the chain, which the loop in FindMissionTargetEntry
        // would dereference, so the slot is erased at once. The erase also ends the use of the
        // iterator, hence the return.
        gFreeEntries.push_back(std::move(*it));
        bucket->erase(it);
        return 1;
    }
    return 0;
}

MissionTargetEntry* FindMissionTargetEntry(MissionTargetTable* table, int32_t kind, int32_t key) {
    std::vector<std::unique_ptr<MissionTargetEntry>>* const bucket = BucketOf(table, kind, key);
    if (!bucket) return nullptr;
    // Different kinds can share a bucket and a key: a raid and an attack on star 5 both sit in
    // bucket 5, told apart by kind alone.
    for (const std::unique_ptr<MissionTargetEntry>& entry : *bucket)
        if (entry->kind == kind && entry->key == key) return entry.get();
    return nullptr;
}

int32_t MissionTargetUnitCount(const MissionTargetEntry* entry) { return entry ? PtrListCount(&entry->units) : 0; }

SpaceObject* MissionTargetUnit(const MissionTargetEntry* entry, int32_t i) {
    return entry ? PtrListGetPtr<SpaceObject>(&entry->units, i) : nullptr;
}

int32_t MissionTargetOtherUnitCount(const MissionTargetEntry* entry, const SpaceObject* unit) {
    if (!entry) return 0;
    const int32_t n = PtrListCount(&entry->units);
    return PtrListIndexOf(&entry->units, reinterpret_cast<uintptr_t>(unit)) ? n - 1 : n;
}

void ClearMissionTargets(MissionTargetTable* table) {
    if (!table) return;
    for (auto& bucket : table->buckets) bucket.clear();
    gFreeEntries.clear();
}

void SaveMissionTargets(FieldWriter& io, MissionTargetTable& table) {
    // An object key is saved as its target's place in the object list, and filed under the bucket
    // of that number rather than of the running serial: a load gives every object a new serial,
    // and the game saved after the load must write the same bytes. Within a bucket the star keys
    // keep their chain order and the object keys follow by saved place.
    struct ObjectKeyed {
        // The bucket worked out from the saved place, which can differ from the one the entry sits
        // in while the game runs.
        int32_t bucket;
        uint32_t index;
        const MissionTargetEntry* entry;
    };
    std::vector<ObjectKeyed> objectKeyed;
    for (const auto& bucket : table.buckets)
        for (const std::unique_ptr<MissionTargetEntry>& held : bucket)
            if (KeyedByObject(held->kind)) {
                const uint32_t index = ObjectRefIndex(ObjectBySerial(static_cast<uint32_t>(held->key)));
                objectKeyed.push_back({MissionTargetBucket(held->kind, static_cast<int32_t>(index)), index, held.get()});
            }
    // Sorting by bucket first lets the write loop pass over the list once with a single cursor.
    // The kind breaks the tie when a rescue and a wormhole mission name the same object, so the
    // order does not depend on the running serials.
    std::sort(objectKeyed.begin(), objectKeyed.end(), [](const ObjectKeyed& a, const ObjectKeyed& b) {
        if (a.bucket != b.bucket) return a.bucket < b.bucket;
        if (a.index != b.index) return a.index < b.index;
        return a.entry->kind < b.entry->kind;
    });
    size_t next = 0;
    for (int32_t b = 0; b < MissionTargetBuckets; ++b) {
        const auto& bucket = table.buckets[b];
        uint32_t count = 0;
        // The count goes out ahead of the entries, so star keys are counted from the chain and
        // object keys from the sorted list before anything is written.
        for (const std::unique_ptr<MissionTargetEntry>& held : bucket) count += KeyedByObject(held->kind) ? 0 : 1;
        // The range from first to next holds this bucket's object entries. With sorted buckets 0,
        // 0, 3 it is 0..2 for bucket 0, empty for 1 and 2, and 2..3 for bucket 3.
        const size_t first = next;
        while (next < objectKeyed.size() && objectKeyed[next].bucket == b) ++next;
        count += static_cast<uint32_t>(next - first);
        io.Field(count);
        // The field order and the three padding bytes must match LoadKey and LoadMissionTargets
        // exactly.
        auto write = [&io](const MissionTargetEntry& entry, int32_t key) {
            io.Field(key);
            uint8_t kind = entry.kind;
            io.Field(kind);
            uint8_t padding[3] = {};
            io.Raw(padding, sizeof padding);
            uint32_t assaultDate = entry.assaultDate;
            io.Field(assaultDate);
            SaveObjectRefList(io, &entry.units);
        };
        for (const std::unique_ptr<MissionTargetEntry>& held : bucket)
            if (!KeyedByObject(held->kind)) write(*held, held->key);
        for (size_t i = first; i < next; ++i) write(*objectKeyed[i].entry, static_cast<int32_t>(objectKeyed[i].index));
    }
}

namespace {

// An entry in a running table goes with its last unit, so an empty list in a saved one is refused
// rather than left as an entry that no removal would retire.
bool UnitsAreStarships(const PtrList& units) {
    if (PtrListCount(&units) == 0) return false;
    for (int32_t i = 0; i < PtrListCount(&units); ++i) {
        const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&units, i);
        if (!unit || !(unit->kindFlags & KindStarship)) return false;
    }
    return true;
}

// An object key comes back as the serial of the object saved there (0: none, matching no
// live target).
bool LoadKey(FieldReader& io, MissionTargetEntry& entry) {
    io.Field(entry.key);
    io.Field(entry.kind);
    // The kind is checked before the key, because it decides whether the key is a star index or a
    // place in the object list.
    if (!io.Check(entry.kind >= FirstTargetKind && entry.kind <= LastTargetKind)) return false;
    if (!KeyedByObject(entry.kind)) return io.Check(entry.key >= 0 && entry.key < GetStarTableCount());
    if (!io.Check(entry.key >= 0 && entry.key < PtrListCount(&SpaceObjectList))) return false;
    const SpaceObject* const target = PtrListGetPtr<SpaceObject>(&SpaceObjectList, entry.key);
    entry.key = target ? static_cast<int32_t>(target->serial) : 0;
    return true;
}

}  // namespace

// Entries read before a failure stay in the table, so a false return leaves it partly filled. Join
// is not run here: the systems' attackCount and attackerMask are left as they are.
bool LoadMissionTargets(FieldReader& io, MissionTargetTable& table) {
    for (int32_t b = 0; b < MissionTargetBuckets; ++b) {
        uint32_t count = 0;
        io.Field(count);
        // Each entry takes at least 16 bytes, so a count the remaining data cannot hold is refused
        // before anything is allocated. The product is 64 bits wide: a count of 0x10000000 times
        // 16 would wrap to 0 in 32 bits and pass.
        if (!io.Check(io.Has(static_cast<uint64_t>(count) * EntryMinimumBytes))) return false;
        for (uint32_t i = 0; i < count; ++i) {
            auto held = std::make_unique<MissionTargetEntry>();
            MissionTargetEntry& entry = *held;
            if (!LoadKey(io, entry)) return false;
            uint8_t padding[3] = {};
            io.Raw(padding, sizeof padding);
            io.Field(entry.assaultDate);
            if (!LoadObjectRefList(io, &entry.units) || !io.Check(UnitsAreStarships(entry.units))) return false;
            // Star keys stay in their saved bucket; object keys follow their new serial.
            if (!KeyedByObject(entry.kind) && !io.Check(MissionTargetBucket(entry.kind, entry.key) == b))
                return false;
            if (!io.Check(FindMissionTargetEntry(&table, entry.kind, entry.key) == nullptr)) return false;
            // Appending keeps the saved chain order; inserting at the front, as AddMissionTarget
            // does, would reverse it with each load.
            table.buckets[MissionTargetBucket(entry.kind, entry.key)].push_back(std::move(held));
        }
    }
    return !io.Failed();
}

// Counts entries, not units, so one player adds from 0 to 3: five ships raiding a star add 1, and
// an attack by the same player on that star adds another.
int32_t StarSystemTargetedCount(int32_t star) {
    int32_t n = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const player = GetPlayer(id);
        if (!player || !player->missionTargets) continue;
        for (const int32_t kind : {static_cast<int32_t>(MissionRaid), static_cast<int32_t>(MissionAttack),
                                   static_cast<int32_t>(MissionCapture)})
            n += FindMissionTargetEntry(player->missionTargets.get(), kind, star) != nullptr;
    }
    return n;
}
