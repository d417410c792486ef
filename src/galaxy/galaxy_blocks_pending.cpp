// Blocks 2 and 9 for a galaxy that holds no saved objects or star systems yet: written and read
// in their real format for the empty state, until the object section and the star systems save
// themselves.
#include "engine/field_io.h"
#include "engine/field_lists.h"
#include "galaxy/galaxy_blocks.h"
#include "galaxy/race_names.h"

void SaveAllSpaceObjects(FieldWriter& io) {
    uint32_t entries = 1;  // entry 0 only
    io.Field(entries);
    uint8_t replacement[4] = {};
    io.Raw(replacement, sizeof replacement);
    io.As<uint16_t>(RaceNamesCustomised);
    WriteEmptyRun(io);  // removal list
    WriteEmptyRun(io);  // pending-deletion list
}

bool LoadAllSpaceObjects(FieldReader& io) {
    uint32_t entries = 0;
    io.Field(entries);
    // Objects cannot be rebuilt here, so a file that holds some is refused rather than half read.
    if (!io.Check(entries <= 1)) return false;
    uint8_t replacement[4] = {};
    io.Raw(replacement, sizeof replacement);
    uint16_t customised = 0;
    io.Field(customised);
    if (!io.Check(customised <= 1)) return false;
    RaceNamesCustomised = static_cast<uint8_t>(customised);
    return SkipCountedRun(io, 4) && SkipCountedRun(io, 4) && !io.Failed();
}

void SaveStarSystems(FieldWriter& io) {
    uint32_t unrevealed = 0;
    io.Field(unrevealed);
}

bool LoadStarSystems(FieldReader& io) {
    uint32_t unrevealed = 0;
    io.Field(unrevealed);
    return !io.Failed();
}
