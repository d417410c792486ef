// The mission-target table of a player: for each target its units pursue (by mission kind and
// key), which units pursue it, in 32 buckets of chains. Commanders register their units through
// the player's registration; missions and the war planner read the entries. The join and leave
// rules of Raid, Attack and Capture keep the target system's targeted count and raider mask.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;
struct Destination;

constexpr int32_t MissionTargetBuckets = 32;

struct MissionTargetEntry {
    MissionTargetEntry();
    ~MissionTargetEntry();
    MissionTargetEntry(MissionTargetEntry&& other) noexcept;
    MissionTargetEntry& operator=(MissionTargetEntry&& other) noexcept;
    MissionTargetEntry(const MissionTargetEntry&) = delete;

    int32_t key = -1;
    uint8_t kind = 0;  // mission kind 2..8
    uint32_t assaultDate = 0;
    PtrList units{};  // the units pursuing the target, in the order they joined
};

struct MissionTargetTable {
    // Room for a few entries per bucket from the start, so that targets coming and going in a
    // running game do not grow the chains.
    MissionTargetTable() {
        for (auto& bucket : buckets) bucket.reserve(8);
    }
    // Each bucket's chain, head (newest) first. Entries stay where they are while others come
    // and go, so a found entry may be held across adds and removes.
    std::vector<std::unique_ptr<MissionTargetEntry>> buckets[MissionTargetBuckets];
};

// The key of a target for a kind: Rescue and Wormhole take the target object's serial, the other
// kinds its star index; -1 for a kind that is never registered or a target without one.
int32_t MissionTargetKey(int32_t kind, const Destination& target);
// The bucket of a key: object serials drop their two low bits, star indices are taken whole.
int32_t MissionTargetBucket(int32_t kind, int32_t key);

// Registers the unit on the target (appended, even when it stands there already); a new entry of
// a human's Attack or Capture advises the player unless quiet. Returns the key, -1 for nothing.
int32_t AddMissionTarget(MissionTargetTable* table, int32_t kind, const Destination* target, SpaceObject* unit,
                         int32_t quiet);
// Takes the unit's first registration off the entry; 1 when the entry went with it.
int32_t RemoveMissionTarget(MissionTargetTable* table, int32_t kind, int32_t key, SpaceObject* unit);
// None for key -1 or a (kind, key) without an entry.
MissionTargetEntry* FindMissionTargetEntry(MissionTargetTable* table, int32_t kind, int32_t key);
int32_t MissionTargetUnitCount(const MissionTargetEntry* entry);
SpaceObject* MissionTargetUnit(const MissionTargetEntry* entry, int32_t i);
// The units on the entry other than the given one.
int32_t MissionTargetOtherUnitCount(const MissionTargetEntry* entry, const SpaceObject* unit);
// Every entry goes, without the leave rules, and with them the free entries kept for reuse by
// the tables of every player.
void ClearMissionTargets(MissionTargetTable* table);

// The raid, attack and capture registrations of every player on the star system.
int32_t StarSystemTargetedCount(int32_t star);

void SaveMissionTargets(FieldWriter& io, MissionTargetTable& table);
// Into a fresh, empty table; false refuses the piece: a kind outside 2..8, a star key off the
// star table, an entry in another bucket than its key's or named twice, an entry without units
// or with a unit that is not a starship.
bool LoadMissionTargets(FieldReader& io, MissionTargetTable& table);
