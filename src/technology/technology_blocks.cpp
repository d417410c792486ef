#include "technology/technology_blocks.h"

#include <utility>
#include <vector>

#include "engine/field_io.h"
#include "shell/calendar.h"
#include "technology/components/power.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"

void SaveComponentGlobalFlag(FieldWriter& io) { io.Field(PowerRecomputeFlag); }

bool LoadComponentGlobalFlag(FieldReader& io) {
    io.Field(PowerRecomputeFlag);
    return !io.Failed();
}

// One stamp per technology of the loaded table, without a count.
void SaveTechDiscoveryStamps(FieldWriter& io) {
    TechDiscoveryStamps.resize(static_cast<size_t>(GetTechnologyCount()), 0);
    for (uint32_t& stamp : TechDiscoveryStamps) io.Field(stamp);
}

// The game date is the saved one by now (block 5): no stamp may lie past its next day.
bool LoadTechDiscoveryStamps(FieldReader& io) {
    std::vector<uint32_t> stamps(static_cast<size_t>(GetTechnologyCount()), 0);
    for (uint32_t& stamp : stamps) io.Field(stamp);
    if (io.Failed() ||
        !io.Check(TechDiscoveryStampsLoadValid(stamps.data(), static_cast<int32_t>(stamps.size()), GetCurrentDate())))
        return false;
    TechDiscoveryStamps = std::move(stamps);
    return true;
}
