#include "command/navigation/navigator_combat.h"

#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"

// Maneuvers are not flown yet: a planned maneuver stands at its end, so the order ends at its
// first step as after the fourth leg.
void PlanCombatManeuver(Navigator* navigator, int32_t preview) {
    if (navigator && preview == 0) navigator->maneuverLeg = ManeuverLegCount;
}

void CombatManeuverStep(Navigator* navigator) {
    if (navigator && navigator->maneuverLeg >= ManeuverLegCount) NavigatorStop(navigator, navigator->owner);
}
