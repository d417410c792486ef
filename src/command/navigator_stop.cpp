/*
 * Cancels a unit's order by setting its next place, star and heading to the present ones; a unit
 * being destroyed stays untouched.
 */
#include "command/navigator_stop.h"

#include "command/navigator.h"
#include "galaxy/space_object.h"

void NavigatorStop(Navigator* navigator, const SpaceObject* unit) {
    if (!navigator || !unit || unit->lifeState == LifeBeingDestroyed) return;
    unit->GetPosition(&navigator->nextX, &navigator->nextY);
    navigator->nextStar = unit->GetStarIndex();
    navigator->desiredHeading = navigator->heading;
    navigator->orderKind = NavOrderNone;
    navigator->requestedKind = NavOrderNone;
}
