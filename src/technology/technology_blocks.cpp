#include "technology/technology_blocks.h"

#include "engine/field_io.h"
#include "technology/technology.h"

namespace {
uint32_t gPowerRecomputeFlag = 0;
}  // namespace

void SaveComponentGlobalFlag(FieldWriter& io) { io.Field(gPowerRecomputeFlag); }

bool LoadComponentGlobalFlag(FieldReader& io) {
    io.Field(gPowerRecomputeFlag);
    return !io.Failed();
}

std::vector<uint32_t> TechDiscoveryStamps;

// One stamp per technology of the loaded table, without a count.
void SaveTechDiscoveryStamps(FieldWriter& io) {
    TechDiscoveryStamps.resize(static_cast<size_t>(GetTechnologyCount()), 0);
    for (uint32_t& stamp : TechDiscoveryStamps) io.Field(stamp);
}

bool LoadTechDiscoveryStamps(FieldReader& io) {
    TechDiscoveryStamps.assign(static_cast<size_t>(GetTechnologyCount()), 0);
    for (uint32_t& stamp : TechDiscoveryStamps) io.Field(stamp);
    return !io.Failed();
}
