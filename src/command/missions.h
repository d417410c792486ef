// Missions: the eight kinds of errand a starship can be sent on, one stateless object per kind,
// found by its id (1 Home .. 8 Capture). The type catalogue makes them; commanders, the mission
// menu and the mission-target table look them up.
#pragma once
#include <cstdint>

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
    // Registers the mission under its id.
    explicit Mission(int32_t missionId);
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    virtual const char* Name() const;

    const int32_t id;
};

// Makes the eight missions, in the order Explore, Wormhole, Patrol, Rescue, Home, Raid, Attack,
// Capture.
void CreateMissions();
// The mission of an id, or none for an id with no mission.
Mission* GetMission(int32_t id);
// The highest id registered so far.
int32_t GetMissionIdLimit();
