// Navigator: the movement part of a moving unit. This holds what the unit's own date-unit step
// and battle step use of it (the pending target, the drift of a disruption, the enemy-near mark,
// the order state) and the move the navigation code plans for the next tick.
#pragma once
#include <cstdint>

#include "command/destination.h"

class FieldReader;
class FieldWriter;
class SpaceObject;

// Order kinds the unit's base step and the prompt cycle ask about.
constexpr int32_t NavOrderNone = 0;
constexpr int32_t NavOrderCombatManeuver = 5;
constexpr int32_t NavOrderDrift = 8;
// Order state of a unit whose orders are on hold.
constexpr uint8_t NavOrderStateHeld = 2;

struct Navigator {
    SpaceObject* target = nullptr;  // pending target object, not owned
    Destination destination;
    int32_t orderKind = 0;
    uint8_t orderState = 0;
    uint8_t enemyNear = 0;  // an enemy vessel is within the battle step's range
    int32_t driftX = 0, driftY = 0;
    int32_t driftSpeed = 0;
    // The position the navigation code planned for the next tick.
    uint8_t movePlanned = 0;
    int32_t nextX = 0, nextY = 0, nextStar = -1;
    int16_t nextHeading = 0;
    // In 1/182 degree.
    int32_t heading = 0;
    int32_t desiredHeading = 0;
    // What the drives give: the sum of the active drives' speeds and the best second value.
    int32_t speed = 0;
    int32_t secondDriveValue = 0;
    int16_t normalDrives = 0;
    int16_t jumpDrives = 0;
    int16_t jumpCounter = 0;
    int16_t pendingJumps = 0;
    uint8_t jumping = 0;
    // The stranded test is made once per date.
    uint32_t strandedDate = UINT32_MAX;
    uint8_t stranded = 0;
    // Towing: the order kind asked for (orderKind is the one in hand), the two tow words a tow in
    // motion keeps, and the counter raised each time a tow lets the unit go.
    int32_t requestedOrderKind = 0;
    int32_t towWords[2] = {};
    int16_t orderCounter = 0;
};

// Applies the planned move to the unit: its position, its heading, and its star system when the
// move crossed into another one.
void NavigatorCommitMove(Navigator* navigator, SpaceObject* unit);
// Sets the unit drifting along direction (degrees) at speed; the sine tables are x128.
void NavigatorDisrupt(Navigator* navigator, int32_t direction, int32_t speed);
// One step of a disrupted unit's drift slowing down: the drift loses a quarter of its speed.
void NavigatorSlowDown(Navigator* navigator);
void SaveNavigator(FieldWriter& io, Navigator& navigator);
// The prompt cycle's step for a unit without a commander: a human's unit with no order asks for one.
void NavigatorUpdate(SpaceObject* unit);
bool LoadNavigator(FieldReader& io, Navigator& navigator);

// Speed = the sum of the active drives' speeds; the second value = the best of the drives not
// destroyed, 5% less per hull class on a starship.
void NavigatorUpdateDriveValues(Navigator* navigator, SpaceObject* unit);
// Whether the navigator's unit cannot move on; asked once per date.
int32_t IsOwnerStranded(SpaceObject* unit);
void ResetStrandedCache(SpaceObject* unit);
