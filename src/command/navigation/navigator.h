// Navigator: the movement part of a moving unit. It holds the order in hand and the pending
// request, the motion state (the point the unit stands on after this step, heading, drift), the
// state of the three travel modes (in-system moves, cruises with drive burns, jumps), the combat
// maneuver in progress and a few caches. The unit's own date-unit step and battle step read it,
// and the unit saves it inside its own record.
#pragma once
#include <cstdint>

#include "command/destination.h"
#include "command/navigation/nav_angles.h"
#include "command/navigation/nav_orders.h"
#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;

// Cruise stages: 1 turning, 2 accelerating or coasting, 3 braking. A request waits while the
// cruise is under way (stage 2 or more) until the unit has stopped.
constexpr int8_t CruiseStageTurning = 1;
constexpr int8_t CruiseStageUnderWay = 2;
constexpr int8_t CruiseStageBraking = 3;
constexpr int32_t ManeuverLegCount = 4;

struct ManeuverLeg {
    int32_t dx = 0, dy = 0;  // map units
    int32_t facing = 0;      // angle units
};

struct Navigator {
    explicit Navigator(SpaceObject* ownerUnit = nullptr) : owner(ownerUnit) {}
    // Retires the jump point and frees the maneuver list.
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // The saved run, in this order and these widths.
    int16_t driveSlot = 0;  // position in the drive list of the drive burning for a cruise; -1 none
    uint8_t goToPhase = 0;   // 0 idle, 1 turning, 2 moving, 3 arrived
    int8_t cruiseStage = 0;  // 0 none, 1 turning, 2 accelerating or coasting, 3 braking
    int32_t cruiseSpeed = 0;
    int16_t burnSequence = 0;
    uint8_t active = 1;  // 0: the unit's own step moves it (guarding monsters)
    uint8_t rearAim = 0;
    int32_t distanceLeft = 0;
    int32_t brakingDistance = 0;
    // What the drives give: the sum of the active drives' thrusts, and the best manoeuvre value of
    // the drives not destroyed (5% less per hull class on a starship).
    int32_t speed = 0;
    int32_t manoeuvreSpeed = 0;
    int32_t stepLength = 0;
    uint8_t inBattle = 0;  // the battle step has the unit fighting
    int8_t holdCountdown = 0;
    uint8_t contactCount = 0;
    uint8_t contactsChanged = 0;
    uint16_t moveCount = 0;
    uint16_t beneathMoveCount = 0xFFFF;
    int16_t orderKind = 0;      // kind of the order in hand
    int16_t requestedKind = 0;  // kind of the pending request
    int32_t driftX = 0, driftY = 0;
    int32_t frameStepX = 0, frameStepY = 0;  // per-frame displacement x 128
    int32_t frameTurn = 0;
    int32_t turnLimit = 0;  // degrees per step
    int32_t nextX = 0, nextY = 0;
    int32_t heading = 0;  // in 1/182 degree: a full turn is 65520
    int32_t desiredHeading = 0;
    int16_t driftDirection = 0;  // degrees
    uint8_t jumpState = 0;       // 0 none, 1 ordered, 2 jumped
    uint8_t gateJump = 0;
    uint32_t jumpDate = 0;
    int32_t knockBackSpeed = 0;  // decaying
    int32_t targetHeading = 0;
    int16_t maneuverScroll = 0;
    int16_t maneuverLeg = 0;   // 0..4
    int16_t cruiseDriveCount = 0;  // installed ordinary drives
    int16_t jumpDriveCount = 0;    // installed jump-capable drives
    ManeuverLeg legs[ManeuverLegCount];
    int32_t maneuverStartX = 0, maneuverStartY = 0;
    int32_t maneuverStartHeading = 0;
    uint32_t cruiseStartDate = 0;
    int32_t cruisePathCost = 0;

    Destination destination;  // the order in hand
    Destination requested;    // the pending request
    Destination cruiseOrigin;
    SpaceObject* beacon = nullptr;  // the fleet rally point the unit belongs to; not owned
    SpaceObject* target = nullptr;  // combat target; not owned
    // The combat target the captain cleared this date unit, for the battle analysis to weigh as
    // the previous one; not owned, not saved.
    SpaceObject* clearedTarget = nullptr;
    SpaceObject* owner = nullptr;
    uint32_t lastStepTime = 1;
    // The stranded test is made once per date.
    uint32_t strandedDate = UINT32_MAX;
    uint8_t stranded = 0;
    uint8_t spare[2] = {};    // kept as read
    uint8_t maneuverAim = 0;  // 0 aim at the target, 1 no aim, 2 aim at the point only
    SpaceObject* jumpPoint = nullptr;

    // Not saved: the indices of the combat maneuvers, filled at construction.
    ByteArray maneuverList{};
    // Towing, outside the saved record: the two tow words a tow in motion keeps, and the counter
    // raised each time a tow lets the unit go.
    int32_t towWords[2] = {};
    int16_t orderCounter = 0;
    // Not saved: the jump date whose sound the overlay has played.
    uint32_t jumpSoundDate = UINT32_MAX;
    // Not saved: a ram's lunge toward its target, a quarter of the way per step.
    int32_t lungeX = 0, lungeY = 0;
};

// Clears the three places and fills the maneuver list. Unless a saved game is being rebuilt, the
// unit stands where its owner stands, in the owner's system, with the owner's contacts, and the
// request is the order in hand.
void NavigatorInit(Navigator* navigator);
void DestroyNavigator(Navigator* navigator);

// Once per date unit: the step of the order in hand, then the pending request taken over.
void NavigatorUpdate(Navigator* navigator);
// One movement step by the kind of the order in hand.
void NavigatorMoveStep(Navigator* navigator);
// Once per date unit and every frame: a dead object is dropped, a vessel is followed.
void NavigatorTrackTarget(Navigator* navigator);
// 1 when the unit is a human player's idle unit ready for a navigation order.
int32_t NavigatorAwaitsOrders(Navigator* navigator);
// Whether the unit is run by the computer (its owner is not human, or AutoPlay is on).
bool IsOwnerComputerRun(const Navigator* navigator);
// Whether the unit is in the middle of a jump. The gate-jump byte outlives the jump it marked,
// so it says nothing once the jump state is back to 0.
bool IsUnitJumping(const SpaceObject* unit);
// Out of play into the pool; the navigator keeps no pointer to it.
void RetireNavigatorJumpPoint(Navigator* navigator);
// Clears a space object's jump-animation frame and turn direction.
void ResetAnimationFrame(SpaceObject* object);
// The unit leaves its beacon (the beacon prunes it); nothing without one.
void LeaveBeacon(Navigator* navigator);

// Beside the navigator, for the popups and the maneuver code.
// Game time advances by this each unpaused frame (1, 5 or 10).
uint32_t GetSpeedStep();
// The jump gate of a world, or none.
SpaceObject* GetWorldJumpGate(SpaceObject* world);
// The place the unit is bound for; in battle its next point in its own system.
void NavDestinationOf(const Navigator* navigator, Destination& out);

// Fixes the planned position and heading once per date unit (landing a jump on its arrival date).
void NavigatorCommitMove(Navigator* navigator);
// Every frame: glides the unit from its committed point toward the next one, elapsed game time
// into the date unit (0 at its start prepares the per-frame steps). start is not used.
void NavigatorSteer(Navigator* navigator, int32_t elapsed, int32_t start);
// A knock-back along direction (degrees) at force map units per step; a jump under way is undone.
void NavigatorDisrupt(Navigator* navigator, int32_t direction, int32_t force);
// One date unit of a disrupted unit: the knock-back decays and the unit spins 60 degrees.
void NavigatorSlowDown(Navigator* navigator);

// The 176 bytes of the run, the three destinations, the beacon, combat target and owner, the
// step time and stranded cache with its two spare bytes and the aim choice, the jump point.
void SaveNavigator(FieldWriter& io, Navigator& navigator);
// False for a state, kind, leg, slot, maneuver, star or turn limit out of range, a beacon that is
// not a Beacon, a jump point that is not a Jump, or an owner other than the record's own object.
bool LoadNavigator(FieldReader& io, Navigator& navigator);

// Speed = the sum of the active drives' speeds; the second value = the best of the drives not
// destroyed, 5% less per hull class on a starship.
void UpdateDriveSpeeds(Navigator* navigator, SpaceObject* unit);
// Whether the navigator's unit cannot move on; asked once per date.
int32_t IsOwnerStranded(SpaceObject* unit);
void ResetStrandedCache(SpaceObject* unit);
