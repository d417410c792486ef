/*
 * A unit on such a mission first finishes its current navigation order and is handed back
 * afterwards; its description stays empty and points at no star (-1).
 */
#include "command/missions/closed_mission.h"

#include "command/mission_routines.h"

void ClosedMission::Execute(SpaceObject* unit) {
    if (!HasNavOrder(unit)) HandBack(unit);
}

const char* ClosedMission::Describe(SpaceObject*, const Destination*, int32_t, int32_t* outStar) {
    if (outStar) *outStar = -1;
    return "";
}
