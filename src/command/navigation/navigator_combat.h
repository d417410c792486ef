// The combat half of a unit's movement: choosing and flying combat maneuvers and the tactical
// step around a target. The navigator's update starts a maneuver and runs its legs; captains and
// missions give a unit in contact its combat step.
#pragma once
#include <cstdint>

struct Navigator;

// Lays out the legs of the maneuver in the order in hand (preview 0) or of the popup's preview
// (preview 1).
void PlanCombatManeuver(Navigator* navigator, int32_t preview);
// One step of the maneuver in hand; after its last leg the order ends.
void CombatManeuverStep(Navigator* navigator);
