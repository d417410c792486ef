/*
 * Cancels a unit's movement by making its present position, star and heading the planned ones.
 */
#include "command/navigation/navigator_stop.h"

#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"

void NavigatorStop(Navigator* navigator, const SpaceObject* unit) {
    if (!navigator || !unit || unit->lifeState == LifeBeingDestroyed) return;
    unit->GetPosition(&navigator->nextX, &navigator->nextY);
    navigator->nextStar = unit->GetStarIndex();
    navigator->desiredHeading = navigator->heading;
    navigator->orderKind = NavOrderFullStop;
    navigator->requestedKind = NavOrderFullStop;
}

void NavigatorStopAndTurn(Navigator* navigator, const SpaceObject* unit) {
    if (!navigator) return;
    NavigatorStop(navigator, unit);
    // Headings hold 182 units to the degree: 18200 is 100 degrees, so the result is 168 * 182 =
    // 30576.
    navigator->heading = WrapDegrees(navigator->heading / 182 + 68) * 182;
    navigator->desiredHeading = navigator->heading;
}
