// The Explore mission: a starship goes to a star system its owner has not explored (or that holds
// debris), scans its planets one by one for wisdom and artifacts, then picks up debris, meets an
// unmet race's world there or hands itself back to its owner's decision.
#pragma once
#include <cstdint>

#include "command/missions.h"

class ExploreMission : public Mission {
public:
    ExploreMission() : Mission(MissionExplore) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
};

// The mission work while exploring: the planet record being scanned (-1 none) and the approaches
// still to make before its scan completes.
constexpr int32_t ExploreScanPlanetAt = 0;
constexpr int32_t ExploreScanPassesAt = 4;
// Game steps a scan holds before it completes: two date units, as long as its hold, at every
// game speed (counted in frames, a faster game made each scan last more of its time).
constexpr uint32_t ExploreScanSteps = 40;
