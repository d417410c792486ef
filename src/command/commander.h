// The decision maker of a unit (starship captain, world governor): its mission, the lists of
// targets it weighs, and the mission step the prompt cycle runs for each unit waiting for orders.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

class SpaceObject;

constexpr int32_t MissionNone = 0;
constexpr int32_t MissionCapture = 8;
constexpr int32_t CommanderTargetLists = 2;

class Commander {
public:
    Commander();
    virtual ~Commander();
    Commander(const Commander&) = delete;
    Commander& operator=(const Commander&) = delete;

    // Pursues the unit's mission; a unit of a human player without one asks for orders.
    virtual void RunMission(SpaceObject* unit);
    void ClearTargetLists();

    int32_t mission = MissionNone;
    int32_t pendingMission = MissionNone;
    uint8_t captureReady = 0;
    PtrList targets[CommanderTargetLists];
};
