#include "players/mission_destinations.h"

#include "galaxy/debris.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/game.h"

uint32_t DestinationChangeStamp = 1;

namespace {

int32_t gDestinationCount = 0;

}  // namespace

void TouchDestinationList() { ++DestinationChangeStamp; }

int32_t BuildDestinationList() {
    gDestinationCount = 0;
    if (!GetPlayer(HumanPlayerId)) return 0;
    for (int32_t i = 0; i < PtrListCount(&DebrisList); ++i) {
        const Debris* const debris = PtrListGetPtr<Debris>(&DebrisList, i);
        if (debris && IsLiveObject(debris) && debris->SeenBy(HumanPlayerId)) ++gDestinationCount;
    }
    return 1;
}

int32_t DestinationCount() { return gDestinationCount; }
