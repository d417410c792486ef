#include "technology/technology_blocks.h"

#include "engine/field_io.h"

namespace {
uint32_t gPowerRecomputeFlag = 0;
}  // namespace

void SaveComponentGlobalFlag(FieldWriter& io) { io.Field(gPowerRecomputeFlag); }

bool LoadComponentGlobalFlag(FieldReader& io) {
    io.Field(gPowerRecomputeFlag);
    return !io.Failed();
}

// One stamp per technology of the loaded table, without a count; no table is loaded yet, so the
// block is empty.
void SaveTechDiscoveryStamps(FieldWriter&) {}
bool LoadTechDiscoveryStamps(FieldReader& io) { return !io.Failed(); }
