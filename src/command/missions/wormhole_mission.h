// The Wormhole mission: a starship with a Wormhole Tap flies to a wormhole whose far end its
// owner has not learned, passes it (the jump teaches the owner where it leads) and is handed back
// once it stands on the partner end.
#pragma once
#include <cstdint>

#include "command/missions.h"

class WormholeMission : public Mission {
public:
    WormholeMission() : Mission(MissionWormhole) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    // The subject is found again: the current target, the hooked wormhole or the one where the
    // unit stands.
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t IsAvailable(SpaceObject* unit) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
};

// The unit flag of a Wormhole Tap.
constexpr uint32_t WormholeTapFlag = 2048;
