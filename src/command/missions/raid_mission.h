// The Raid mission: a starship preys on another civilization's world-less star system, hunting
// its freighters and starships there and otherwise touring the planets, carrying off the value
// each has built up. A raid at war tours on; one at peace ends after one tour; two freighters
// slipping away end it too. Its priority is the mission flag the war planner compares.
#pragma once
#include <cstdint>

#include "command/missions.h"

class RaidMission : public Mission {
public:
    RaidMission() : Mission(MissionRaid) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
    int32_t ScoreTarget(int32_t raider, int32_t victim, int32_t star) override;
};

// The object the raider should chase in its raided system, or none.
SpaceObject* ChooseRaidVictim(SpaceObject* unit);

// The mission work: the route (planet records, -1 for the star), the position on it, its length
// and the date units still to stay at the point. Marks: 0 the raided player, 1 the freighters
// seen leaving, 2 whether the raid began at war.
constexpr int32_t RaidRouteAt = 0;
constexpr int32_t RaidRouteSlots = 5;
constexpr int32_t RaidPositionAt = 20;
constexpr int32_t RaidLengthAt = 24;
constexpr int32_t RaidDwellAt = 28;
constexpr int32_t RaidOwnerMark = 0;
constexpr int32_t RaidStepMark = 1;
constexpr int32_t RaidAtWarMark = 2;
