// Navigation orders: every order that moves a unit arrives as a kind and a place handed to
// SetNavOrder, which only records the request; the navigator takes it over at its next update.
// Missions, captains, popups and the ship's own departure use it.
#pragma once
#include <cstdint>

#include "command/destination.h"

struct Navigator;

// The order kinds, as saved (16 bits).
enum NavOrderKind : int32_t {
    NavOrderFullStop = 0,
    NavOrderGoTo = 1,
    NavOrderHoldPosition = 2,
    NavOrderHoldPositionTimed = 3,
    NavOrderRotateToNewHeading = 4,
    NavOrderCombatManeuver = 5,
    NavOrderCommanderOrder = 6,
    NavOrderThrustTo = 7,
    NavOrderTractored = 8,
    NavOrderTransferTo = 9,
    NavOrderReturnTo = 10,
    NavOrderAttack = 11,
    NavOrderCruiseTo = 12,
    NavOrderJumpTo = 13,
    NavOrderPortalTo = 14,
    NavOrderKindCount = 15,
};
// Marks an order the human player gave through the navigation popup (a Destination's param).
constexpr int16_t PlayerOrderTag = 999;

// A place whose object is pending deletion is refused; a travel order to a vessel goes to its
// point; a cruise shorter than 512, or than one burn of the unit's strongest drive, becomes a
// Go to. The request carries the order serial + 1.
void SetNavOrder(Navigator* navigator, int32_t kind, const Destination& place);

// The combat maneuver order for choice `maneuver` (of the unit's maneuver buttons): the
// navigator's current place with the choice in x; the variant kept when it is 0, 1 or 2, else 0.
// The navigation popup and the arrow keys give it.
Destination ManeuverOrder(const Navigator* navigator, int32_t maneuver);
