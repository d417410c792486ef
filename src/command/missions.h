// Missions: the eight kinds of errand a starship can be sent on, one stateless object per kind,
// found by its id (1 Home .. 8 Capture). The type catalogue makes them; commanders, the unit
// decision, the mission menu and the mission-target table look them up. The kinds live in
// command/missions/.
#pragma once
#include <cstdint>

class SpaceObject;
struct Destination;

enum MissionKind : int32_t {
    MissionNone = 0,
    MissionHome = 1,
    MissionRescue = 2,
    MissionWormhole = 3,
    MissionExplore = 4,
    MissionPatrol = 5,
    MissionRaid = 6,
    MissionAttack = 7,
    MissionCapture = 8,
};

constexpr int32_t MissionKindCount = 8;

class Mission {
public:
    // Registers the mission under its id; the highest id so far grows to it.
    explicit Mission(int32_t missionId);
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    // One step of the mission for the unit, run while its navigator is idle.
    virtual void Execute(SpaceObject*) {}
    virtual const char* Name() const;
    // Starts the mission for the target in the owner's hook.
    virtual void Begin(SpaceObject*) {}
    virtual int32_t IsTargetValid(SpaceObject*, const Destination*) { return 1; }
    // The mission's text (DescribeMission's modes); an empty text when there is nothing to say.
    virtual const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar);
    // Whether the mission menu offers the kind to the unit at all.
    virtual int32_t IsAvailable(SpaceObject*) { return 1; }
    // A computer-run unit's best target of this kind and its weight (0: none; 999999: at once).
    virtual int32_t ChooseTarget(SpaceObject*, Destination*, int32_t* outAreaWeight) {
        if (outAreaWeight) *outAreaWeight = 0;
        return 0;
    }
    // The priority of the player's ships for this kind of mission to the star, against the opponent.
    virtual int32_t ScoreTarget(int32_t /*player*/, int32_t /*opponent*/, int32_t /*star*/) { return 0; }

    const int32_t id;
};

// Makes the eight missions, in the order Explore, Wormhole, Patrol, Rescue, Home, Raid, Attack,
// Capture.
void CreateMissions();
// The mission of an id, or none for an id with no mission.
Mission* GetMission(int32_t id);
// The highest id registered so far.
int32_t GetMissionIdLimit();
