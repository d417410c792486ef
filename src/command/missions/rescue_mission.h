// The Rescue mission: a starship helps one of its owner's starships that cannot help itself. A
// rescuer with a tractor beam tows a stranded ship to a world of the owner; any other fetches
// assault pods (or has them built), flies to a crewless derelict and, beside it, takes its pods
// off standby so their troops can crew it again.
#pragma once
#include <cstdint>

#include "command/missions.h"

class RescueMission : public Mission {
public:
    RescueMission() : Mission(MissionRescue) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t IsAvailable(SpaceObject* unit) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
};

// The unit flag of a tractor beam.
constexpr uint32_t TractorBeamFlag = 524288;
