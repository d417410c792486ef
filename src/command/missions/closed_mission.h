// A mission kind whose errand the game does not run yet (Patrol, Rescue, Wormhole, Raid, Attack,
// Capture): it is never offered and refuses every start, and a unit somehow on it is handed back
// to its owner's decision. The type catalogue makes one per such kind.
#pragma once
#include <cstdint>

#include "command/missions.h"

class ClosedMission : public Mission {
public:
    explicit ClosedMission(int32_t missionId) : Mission(missionId) {}
    void Execute(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject*, const Destination*) override { return 0; }
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t IsAvailable(SpaceObject*) override { return 0; }
};

// Whether the unit's capture force has or will have assault troops. Capture never starts yet: no.
inline int32_t UnitCaptureForceHasTroops(const SpaceObject*) { return 0; }
