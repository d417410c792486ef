// The combat half of a unit's movement: choosing and flying combat maneuvers and the tactical
// step around a target. The navigator's update starts a maneuver and runs its legs; captains and
// missions give a unit in contact its combat step.
#pragma once
#include <cstdint>

#include "command/navigation/navigator.h"

// The navigation popup's preview of a maneuver: the one it shows and the legs laid out for it.
struct ManeuverPreview {
    int32_t maneuver = -1;  // -1 while none is previewed
    ManeuverLeg legs[ManeuverLegCount];
    int32_t startX = 0, startY = 0;
    int32_t startHeading = 0;  // angle units
};
extern ManeuverPreview ManeuverPreviewStore;

// A ship in contact: a combat maneuver while in battle, else (or while it holds back and lets
// its fighters or standoffs fight monsters) the tactical step.
void NavigatorCombatStep(Navigator* navigator);
// Chooses a maneuver for the unit and orders it: Full Stop for the maneuver count, Rotate to New
// Heading for one more, else Combat Maneuver aimed at the player's hook.
void OrderCombatManeuver(Navigator* navigator);
void RunTacticalStep(Navigator* navigator);
// Lays out the legs of the maneuver in the order in hand (preview 0) or of the popup's preview
// (preview 1), aimed at the owner's player's hook when the order asks for aim.
void PlanCombatManeuver(Navigator* navigator, int32_t preview);
// One step of the maneuver in hand: the next leg, or after the fourth the stop on the unit's point.
void CombatManeuverStep(Navigator* navigator);
