/*
 * Builds the short text that says what a mission is doing or is asked to do. WordingOf gives the
 * verb for the mission id, the describing functions join it with a star or object name, and Finish
 * adds the mode's suffix and reports the star. The text stays in one static buffer, so a caller
 * must use or copy it before asking for another.
 */
#include "command/mission_texts.h"

#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"

namespace {

constexpr size_t MissionTextSize = 64;
char gMissionText[MissionTextSize];
// Kept apart from the text buffer, so an empty answer does not wipe the text given out before.
char gEmpty[1];

struct Wording {
    const char* now;   // mode 0
    const char* verb;  // the other modes
    bool system;       // "%s %s system" with the star's name, else the object's name
};

const Wording* WordingOf(int32_t id) {
    // By id: Home, Rescue, Wormhole, Explore, Patrol, Raid, Attack, Capture.
    static const Wording wordings[8] = {
        {"Returning to", "Return to", false}, {"Rescuing", "Rescue", false},  {"Exploring", "Explore", false},
        {"Exploring", "Explore", true},       {"Patrolling", "Patrol", true}, {"Raiding", "Raid", true},
        {"Attacking", "Attack", true},        {"Capturing", "Capture", true},
    };
    return id >= 1 && id <= 8 ? &wordings[id - 1] : nullptr;
}

}  // namespace

namespace {

// Appends to what the caller has just put in the buffer. At least one byte is left for the
// terminator, so a very long name costs the suffix, not the bounds.
const char* Finish(int32_t mode, int32_t star, int32_t* outStar) {
    const char* const suffix = mode == 2 ? " requested" : mode == 3 ? " req" : "";
    const size_t used = std::strlen(gMissionText);
    std::snprintf(gMissionText + used, sizeof gMissionText - used, "%s", suffix);
    if (outStar) *outStar = star;
    return gMissionText;
}

}  // namespace

const char* DescribeSubject(int32_t missionId, const SpaceObject* subject, int32_t mode, int32_t* outStar) {
    if (outStar) *outStar = -1;
    gEmpty[0] = 0;
    const Wording* const wording = WordingOf(missionId);
    if (!wording || !subject) return gEmpty;
    std::snprintf(gMissionText, sizeof gMissionText, "%s %s", mode == 0 ? wording->now : wording->verb,
                  subject->GetName());
    return Finish(mode, subject->GetStarIndex(), outStar);
}

const char* DescribeMission(int32_t missionId, SpaceObject* unit, const Destination* target, int32_t mode,
                            int32_t* outStar) {
    if (outStar) *outStar = -1;
    gEmpty[0] = 0;
    const Wording* const wording = WordingOf(missionId);
    const Commander* const commander = unit ? unit->commander.get() : nullptr;
    if (!wording || !commander) return gEmpty;
    const Destination* subject = &commander->destination;
    // A given target wins in every mode but 0. Without one, mode 1 stays with the current
    // destination and modes 2 and 3 take the pending one.
    if (mode != 0 && target) subject = target;
    else if (mode == 2 || mode == 3) subject = &commander->pendingTarget;
    const char* const verb = mode == 0 ? wording->now : wording->verb;
    int32_t star = subject->star;
    if (wording->system) {
        const char* const name = GetStarName(star);
        if (star < 0 || !name || !*name) return gEmpty;
        std::snprintf(gMissionText, sizeof gMissionText, "%s %s system", verb, name);
    } else {
        if (!subject->object) return gEmpty;
        // The star reported is the one the object is at now, not the one stored in the
        // destination.
        star = subject->object->GetStarIndex();
        std::snprintf(gMissionText, sizeof gMissionText, "%s %s", verb, subject->object->GetName());
    }
    return Finish(mode, star, outStar);
}
