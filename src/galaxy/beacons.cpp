#include "galaxy/beacons.h"

#include "command/navigation/navigator.h"
#include "galaxy/space_object.h"

void JoinBeacon(SpaceObject* unit) {
    if (unit && unit->navigator) unit->navigator->beacon = nullptr;
}

void PruneBeacon(SpaceObject*) {}
