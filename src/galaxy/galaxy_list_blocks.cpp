#include "galaxy/galaxy_list_blocks.h"

#include "engine/field_io.h"
#include "engine/field_lists.h"

namespace {

constexpr int32_t RelicAges = 4;
constexpr uint32_t RaceProfileBytes = 8;

}  // namespace

// No planet records exist before galaxy generation, so only the four relic lists are written.
void SavePlanetRecords(FieldWriter& io) {
    for (int32_t age = 0; age < RelicAges; ++age) WriteEmptyRun(io);
}

bool LoadPlanetRecords(FieldReader& io) {
    for (int32_t age = 0; age < RelicAges; ++age)
        if (!SkipCountedRun(io, 1)) return false;
    return true;
}

void SaveDebrisList(FieldWriter& io) { WriteEmptyRun(io); }
bool LoadDebrisList(FieldReader& io) { return SkipCountedRun(io, 4); }
void SaveBeaconList(FieldWriter& io) { WriteEmptyRun(io); }
bool LoadBeaconList(FieldReader& io) { return SkipCountedRun(io, 4); }
void RaceProfilesSave(FieldWriter& io) { WriteEmptyRun(io); }
bool RaceProfilesLoad(FieldReader& io) { return SkipCountedRun(io, RaceProfileBytes); }
void SaveWormholeList(FieldWriter& io) { WriteEmptyRun(io); }
bool LoadWormholeList(FieldReader& io) { return SkipCountedRun(io, 4); }
