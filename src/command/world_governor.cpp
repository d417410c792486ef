#include "command/world_governor.h"

#include "engine/field_io.h"
#include "technology/technology_item.h"

WorldGovernor::WorldGovernor(int32_t mode, int32_t style) : Commander(mode, style) { PtrListInit(&productionList, 8); }

WorldGovernor::~WorldGovernor() { PtrListFree(&productionList); }

void WorldGovernor::Save(FieldWriter& io) {
    for (int32_t i = 0; i < 5; ++i) missionWork[i] = static_cast<uint8_t>(trainingPercent[i]);
    Commander::Save(io);
    SaveTechnologyItemList(io, productionList);
    io.Field(nextPlanningDate);
}

bool WorldGovernor::Load(FieldReader& io) {
    if (!Commander::Load(io) || !LoadTechnologyItemList(io, &productionList)) return false;
    io.Field(nextPlanningDate);
    for (int32_t i = 0; i < 5; ++i) {
        if (!io.Check(missionWork[i] <= 100)) return false;
        trainingPercent[i] = missionWork[i];
    }
    return !io.Failed();
}
