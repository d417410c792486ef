// WorldGovernor: the commander of a world. It keeps how the world's combat is handled and its
// play style; the governor's building and defence decisions build on it.
#pragma once
#include <cstdint>

#include "command/commander.h"

class WorldGovernor : public Commander {
public:
    // mode 1: the governor handles combat, 0: the human does.
    WorldGovernor(int32_t mode, int32_t style) : combatMode(mode), playStyle(style) {}
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    int32_t combatMode;
    int32_t playStyle;
    // Training targets in percent: Scientists, Engineers, Security, Navy, Unskilled.
    int32_t trainingPercent[5] = {};
};
