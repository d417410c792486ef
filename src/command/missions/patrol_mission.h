// The Patrol mission: a starship keeps to one star system of its owner or its ally, fights what
// comes, guards the owner's freighter or world, circles the world or tours the sun and planets,
// and ends after a quiet stay or once the threat is over. It also rates systems for defence
// (its priority is the mission flag), which the war planner and the unit decision read.
#pragma once
#include <cstdint>

#include "command/missions.h"

class Player;

class PatrolMission : public Mission {
public:
    PatrolMission() : Mission(MissionPatrol) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
    int32_t ScoreTarget(int32_t player, int32_t opponent, int32_t star) override;
};

// How urgently player a should defend star against b: 0 (not its side's system) to 7 (an
// attacked system with a weak world).
int32_t PatrolPriority(int32_t a, int32_t b, int32_t star);
// The world-defence search over the worlds of helped (or the unit's owner): 999999 with out set
// for an attack where the unit stands, 1 when it recorded a better candidate, else 0.
int32_t ChooseWorldDefence(SpaceObject* unit, Destination* out, int32_t* priority, const int32_t* hardPressed,
                           int32_t* bestScore, int32_t* bestStar, int32_t* weightOut, Player* helped);

// The mission work while patrolling: five waypoints (the sun as its star index, planets as
// their planet records), the next waypoint, their count, which one is the sun, the date units in
// the system without contacts and the date of the last step. Marks: 0 engaged, 1 in the system.
constexpr int32_t PatrolWaypointsAt = 0;
constexpr int32_t PatrolWaypointSlots = 5;
constexpr int32_t PatrolIndexAt = 20;
constexpr int32_t PatrolCountAt = 24;
constexpr int32_t PatrolSunAt = 28;
constexpr int32_t PatrolTimeAt = 32;
constexpr int32_t PatrolLastDateAt = 36;
constexpr int32_t PatrolEngagedMark = 0;
constexpr int32_t PatrolInSystemMark = 1;
