#include "command/navigation/navigator_travel.h"

#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"

// Cruises and jumps are not flown yet: a cruise order stays in hand and the unit waits.
void CruiseStep(Navigator*, int32_t, int32_t, Component*) {}
void JumpStep(Navigator*) {}

int32_t ChooseDriveMode(Navigator* navigator, const Destination&, int32_t*, int32_t*) {
    return navigator && navigator->speed > 0 ? 1 : 0;
}

void TravelTo(Navigator* navigator, const Destination& destination) {
    SetNavOrder(navigator, NavOrderCruiseTo, destination);
}

void ApproachDestination(Navigator* navigator, const Destination& destination) { TravelTo(navigator, destination); }
