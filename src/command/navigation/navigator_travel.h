// Travel between places: cruises with drive burns, jumps through drives, gates and wormholes, the
// choice between them and the orders that set a unit on its way. The navigator's move step runs
// the cruise and jump steps; missions, captains and combat tactics send units with
// ApproachDestination.
#pragma once
#include <cstdint>

#include "command/destination.h"

class SpaceObject;
struct Component;
struct Navigator;

// A drive gives at most this many acceleration steps per cruise; its geometry word 0 counts them.
constexpr int32_t BurnsPerDrive = 10;
constexpr int32_t DriveBurnCountWord = 0;
// Beyond this a unit with both kinds of drive jumps rather than cruises.
constexpr int32_t ArrivalDistance = 5632;

// One step of a cruise from the point (x, y); embedded is the unit's own drive (a freighter's or
// colony ship's), or none.
void CruiseStep(Navigator* navigator, int32_t x, int32_t y, Component* embedded);
// A burn of the drive in hand, claiming a charged one when needed; a unit that cannot get one
// and cannot recharge ends its cruise where it stands.
void CruiseAccelerate(Navigator* navigator, Component* embedded);
// Slows down with the drives that accelerated, in the same order, to stop on the destination.
void CruiseBrake(Navigator* navigator, int32_t x, int32_t y, Component* embedded);
// The next point, the step length along the bearing to the destination.
void CruiseAdvance(Navigator* navigator);

// One step of a jump or portal transit.
void JumpStep(Navigator* navigator);
// At the arrival of a drive jump: charged jump drives give up their charge, or drives with a
// limited number of jumps use one up and fail after the last.
void SpendJumpCharge(Navigator* navigator);

// 0 no way to go, 1 cruise, 2 jump; from (x, y) when both are given, else from the unit's place.
int32_t ChooseDriveMode(Navigator* navigator, const Destination& destination, int32_t* x, int32_t* y);
// The order that starts the unit toward the destination.
void TravelTo(Navigator* navigator, const Destination& destination);
// The order that brings the unit to the destination: a Go to when near, a Thrust to a station by
// a planet while fighting monsters or cities, else the journey.
void ApproachDestination(Navigator* navigator, const Destination& destination);
