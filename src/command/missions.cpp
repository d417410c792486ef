/*
 * Makes one object per mission kind and finds it by id. CreateMissions builds them, and the base
 * constructor files each in the lookup table, so GetMission gives null for a kind until that has
 * run.
 */
#include "command/missions.h"

#include <memory>
#include <vector>

#include "command/mission_texts.h"
#include "command/missions/attack_mission.h"
#include "command/missions/capture_mission.h"
#include "command/missions/explore_mission.h"
#include "command/missions/home_mission.h"
#include "command/missions/patrol_mission.h"
#include "command/missions/raid_mission.h"
#include "command/missions/rescue_mission.h"
#include "command/missions/wormhole_mission.h"

namespace {

// Owns the missions; the table below holds plain pointers into it, so nothing may be taken out
// while missions are in use.
std::vector<std::unique_ptr<Mission>> gMissions;
// Indexed by id - 1.
Mission* gMissionTypes[MissionKindCount] = {};
int32_t gMissionIdLimit = 0;

const char* const MissionNames[MissionKindCount] = {"Home",   "Rescue", "Wormhole", "Explore",
                                                    "Patrol", "Raid",   "Attack",   "Capture"};

}  // namespace

// An id outside 1..8 leaves the mission unregistered, and a second mission with the same id would
// take the first one's place in the table.
Mission::Mission(int32_t missionId) : id(missionId) {
    if (id < 1 || id > MissionKindCount) return;
    gMissionTypes[id - 1] = this;
    if (id > gMissionIdLimit) gMissionIdLimit = id;
}

const char* Mission::Name() const { return id >= 1 && id <= MissionKindCount ? MissionNames[id - 1] : ""; }

const char* Mission::Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) {
    return DescribeMission(id, unit, target, mode, outStar);
}

void CreateMissions() {
    // A second call changes nothing, so pointers already given out by GetMission stay valid.
    if (!gMissions.empty()) return;
    gMissions.push_back(std::make_unique<ExploreMission>());
    gMissions.push_back(std::make_unique<WormholeMission>());
    gMissions.push_back(std::make_unique<PatrolMission>());
    gMissions.push_back(std::make_unique<RescueMission>());
    gMissions.push_back(std::make_unique<HomeMission>());
    gMissions.push_back(std::make_unique<RaidMission>());
    gMissions.push_back(std::make_unique<AttackMission>());
    gMissions.push_back(std::make_unique<CaptureMission>());
}

Mission* GetMission(int32_t id) { return id >= 1 && id <= MissionKindCount ? gMissionTypes[id - 1] : nullptr; }

int32_t GetMissionIdLimit() { return gMissionIdLimit; }
