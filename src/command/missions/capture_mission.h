// The Capture mission: a group of starships takes an enemy world by boarding it with assault
// pods, run like an attack (one assault date, arriving together). Its own part: it needs the
// assault pod known, refits its ships for pods, watches whether the group still has pods on the
// scene, and after the capture a ship still carrying pods scraps them over the world.
#pragma once
#include <cstdint>

#include "command/missions.h"

class CaptureMission : public Mission {
public:
    CaptureMission() : Mission(MissionCapture) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
    int32_t ScoreTarget(int32_t attacker, int32_t victim, int32_t star) override;
};

// 1 when the player's capture group of the star has or will have assault pods: a member with
// pods, a computer's member of any hull but the Scout, a human's member whose design lists pods.
int32_t CountAssaultTroops(int32_t player, int32_t star);
// The troops of the capture group the unit's current target belongs to.
int32_t UnitCaptureForceHasTroops(const SpaceObject* unit);
