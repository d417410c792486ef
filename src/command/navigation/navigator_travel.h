// Travel between places: cruises with drive burns, jumps through drives, gates and wormholes, the
// choice between them and the orders that set a unit on its way. The navigator's move step runs
// the cruise and jump steps; missions, captains and combat tactics send units with
// ApproachDestination.
#pragma once
#include <cstdint>

#include "command/destination.h"

struct Component;
struct Navigator;

// One step of a cruise from the point (x, y); embedded is the unit's own drive (a freighter's or
// colony ship's), or none.
void CruiseStep(Navigator* navigator, int32_t x, int32_t y, Component* embedded);
// One step of a jump or portal transit.
void JumpStep(Navigator* navigator);
// 0 no way to go, 1 cruise, 2 jump; from (x, y) when both are given, else from the unit's place.
int32_t ChooseDriveMode(Navigator* navigator, const Destination& destination, int32_t* x, int32_t* y);
// The order that starts the unit toward the destination.
void TravelTo(Navigator* navigator, const Destination& destination);
// The order that brings the unit to the destination: a Go to within 512, else the journey.
void ApproachDestination(Navigator* navigator, const Destination& destination);
