// The mission-target table of a player: for each target its units pursue (by mission kind and
// key), which units pursue it, in 32 buckets of chains. Missions and the war planner read it; the
// table and its saved piece live here, the join and leave rules with the missions.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;

constexpr int32_t MissionTargetBuckets = 32;

struct MissionTargetEntry {
    MissionTargetEntry();
    ~MissionTargetEntry();
    MissionTargetEntry(MissionTargetEntry&& other) noexcept;
    MissionTargetEntry& operator=(MissionTargetEntry&&) = delete;
    MissionTargetEntry(const MissionTargetEntry&) = delete;

    int32_t key = -1;
    uint8_t kind = 0;  // mission kind 2..8
    uint32_t assaultDate = 0;
    PtrList units{};  // the units pursuing the target, in the order they joined
};

struct MissionTargetTable {
    // Each bucket's chain, head first.
    std::vector<MissionTargetEntry> buckets[MissionTargetBuckets];
};

void SaveMissionTargets(FieldWriter& io, MissionTargetTable& table);
// Into a fresh, empty table; false refuses the piece (a kind outside 2..8, a key of -1, an entry
// without units).
bool LoadMissionTargets(FieldReader& io, MissionTargetTable& table);
