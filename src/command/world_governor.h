// WorldGovernor: the commander of a world. Beside the commander record it keeps the production
// list (kept and saved, read by no decision), the date it last opened a planning month and the
// world's training targets; the governor's building and defence decisions build on it.
#pragma once
#include <cstdint>

#include "command/commander.h"

class WorldGovernor : public Commander {
public:
    // mode 1: the governor handles combat, 0: the human does.
    WorldGovernor(int32_t mode, int32_t style);
    ~WorldGovernor() override;
    // The commander piece, then the production list (u32 count, four code bytes each) and the
    // next planning date. A world has no missions, so its training targets travel in the
    // mission work, one byte each.
    void Save(FieldWriter& io) override;
    // False also for a training target above 100.
    bool Load(FieldReader& io) override;
    void OnUnitDestroyed(SpaceObject* unit) override;

    PtrList productionList{};  // item type codes, or none for a code that named nothing
    uint32_t nextPlanningDate = 0;
    // Training targets in percent: Scientists, Engineers, Security, Navy, Unskilled.
    int32_t trainingPercent[5] = {};
    // Dates since a component of the world was last hit; not saved.
    uint16_t idleCounter = 0;
};

class World;
// A world whose last attack left it without people or components is destroyed: its cities go,
// a human owner hears of it and a civilization without other worlds has lost.
void GovernorOnUnitDestroyed(World* world);
// A hit on one of the world's components: the governor is no longer idle.
void GovernorComponentHit(World* world);
