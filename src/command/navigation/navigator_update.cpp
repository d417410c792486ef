// The navigator's date-unit step: the work of the order in hand, then the pending request taken
// over with the start work of its kind, and the steps of the simple kinds.
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/navigation/navigator_stop.h"
#include "command/navigation/navigator_travel.h"
#include "command/ship_captain.h"
#include "engine/app.h"
#include "engine/trig.h"
#include "galaxy/beacons.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/tractor.h"
#include "technology/item_types.h"

namespace {

void JoinBeacon(Navigator* n) { JoinBeacon(n->owner); }

void Position(const Navigator* n, int32_t* x, int32_t* y) { n->owner->GetPosition(x, y); }

bool SamePoint(const Navigator* n, int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    Position(n, &px, &py);
    return px == x && py == y;
}

// The unit stays where it stands and keeps its heading this step.
void HoldStill(Navigator* n) {
    Position(n, &n->nextX, &n->nextY);
    n->desiredHeading = n->heading;
}

// The order's place becomes the unit itself.
void PlaceOnOwner(Navigator* n) {
    n->destination.object = n->owner;
    RefreshDestination(&n->destination);
}

// NavigatorAwaitsOrders compares param with PlayerOrderTag, so the value is kept for units that
// are not computer run and wiped for the rest.
void ClearParamWhenComputerRun(Navigator* n) {
    if (IsOwnerComputerRun(n)) n->destination.param = 0;
}

// False for a unit with no component set at all; it takes a set whose drive list is empty.
bool HasEmptyDriveList(const Navigator* n) {
    ComponentSet* const set = n->owner->componentSet.get();
    return set && GetCategoryList(set, ListDrives).empty();
}

// A cruise or jump under way wants all the energy its drives can get.
void RaiseDrivePriority(Navigator* n) {
    if (Commander* const commander = n->owner->commander.get()) {
        // The raised value lasts while the order is a cruise or jump; the end of NavigatorUpdate
        // puts it back to 0 for other orders.
        commander->drivePriority = 2;
        commander->resortEnergy = 1;
    }
}

// Works in three phases: turn on the spot, move in a straight line, then end the order. Phase 1
// passes straight into phase 2 within the same step, while phase 3 waits for the step after the
// arrival point was planned.
void GoToStep(Navigator* n) {
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    const Destination& to = n->destination;
    if (n->goToPhase == 1) {
        const int32_t b = Atan2Deg(x, y, to.x, to.y);
        // The unit may set off once it faces within 2 degrees of the bearing. Wrapping keeps both
        // bounds on the circle: a bearing of 1 gives the arc from 359 to 3.
        const bool facing = IsAngleBetween(AngleToDegrees(n->heading), WrapDegrees(b - 2), WrapDegrees(b + 2));
        if (!(n->nextX == x && n->nextY == y && facing)) {
            n->desiredHeading = ClampTurnToward(n, x, y);
            n->nextX = x;
            n->nextY = y;
            return;
        }
        n->goToPhase = 2;
    }
    if (n->goToPhase == 2) {
        // A step covers twice the manoeuvring speed. With speed 30 and 100 units to go, the first
        // step covers 60; the 40 left are within reach, so the next one lands exactly on the
        // destination.
        const int32_t s = 2 * n->manoeuvreSpeed;
        int32_t d = 0;
        const int32_t direction = GetDirectionDistance(x, y, to.x, to.y, &d);
        if (s < d) {
            n->driftDirection = static_cast<int16_t>(direction);
            PointAlong(x, y, direction, s, &n->nextX, &n->nextY);
            // The bearing is taken from the point the unit is about to reach, not from where it
            // stands now.
            n->desiredHeading = ClampTurnToward(n, n->nextX, n->nextY);
        } else {
            n->nextX = to.x;
            n->nextY = to.y;
            n->desiredHeading = n->heading;
            n->goToPhase = 3;
        }
        return;
    }
    if (n->goToPhase == 3) {
        n->orderKind = n->requestedKind = NavOrderFullStop;
        n->goToPhase = 0;
        LeaveBeacon(n);
    }
}

void RotateStep(Navigator* n) {
    if (GetPromptUnitState3()) return;
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    if (n->nextX == x && n->nextY == y && n->heading == n->targetHeading) {
        NavigatorStop(n, n->owner);
        return;
    }
    // The wanted heading is passed in because StartOrder has made the unit's own place the
    // destination, which no longer gives a bearing.
    n->desiredHeading = ClampTurnToward(n, x, y, n->targetHeading);
    n->nextX = x;
    n->nextY = y;
}

// Moves at the single manoeuvring speed, half the step of a Go to, and leaves desiredHeading
// alone. StartOrder set that to the present heading, so the unit slides to its destination without
// turning.
void ThrustStep(Navigator* n) {
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    const Destination& to = n->destination;
    if (x == to.x && y == to.y) {
        n->orderKind = n->requestedKind = NavOrderFullStop;
        return;
    }
    int32_t d = 0;
    const int32_t direction = GetDirectionDistance(x, y, to.x, to.y, &d);
    if (n->manoeuvreSpeed < d) {
        PointAlong(x, y, direction, n->manoeuvreSpeed, &n->nextX, &n->nextY);
    } else {
        n->nextX = to.x;
        n->nextY = to.y;
    }
}

// Idle means that nothing of the unit's own can move it: no speed of either kind, no cruise and no
// jump. A unit with drives is not idle in a step where its contacts changed, and one in tow is
// left out so that its own drift cannot carry it off.
bool IsIdle(const Navigator* n) {
    const bool noDrives = n->cruiseDriveCount == 0 && n->jumpDriveCount == 0;
    return (!n->contactsChanged || noDrives) && n->manoeuvreSpeed == 0 && n->speed == 0 && n->cruiseStage == 0 &&
           n->jumpState == 0 && n->orderKind != NavOrderTractored && n->requestedKind != NavOrderTractored;
}

// A unit without propulsion glides on, its drift falling by one map unit a step on each axis.
void IdleStep(Navigator* n) {
    n->knockBackSpeed = 0;
    const auto toward0 = [](int32_t v) { return v > 0 ? v - 1 : (v < 0 ? v + 1 : 0); };
    // The drift shrinks before it is used: a drift of 3 adds 2 to the position in this step, 1 in
    // the next and then nothing. Negative values climb to 0 in the same way.
    n->driftX = toward0(n->driftX);
    n->driftY = toward0(n->driftY);
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    n->nextX = x + n->driftX;
    n->nextY = y + n->driftY;
    n->desiredHeading = n->heading;
    if (HasEmptyDriveList(n)) NavigatorStop(n, n->owner);
}

// PerStepWork does the counting down. A change in contacts cuts the rest of the hold short and
// ends the order in the same step.
void HoldCountdownStep(Navigator* n) {
    if (n->contactsChanged) n->holdCountdown = 0;
    if (n->holdCountdown == 0) NavigatorStop(n, n->owner);
}

// StartOrder calls this with start 1 for a commander order, and the move step at its end calls
// again with 0 in the same update. Transfer, return and attack orders get only the calls with 0.
void CommanderStep(Navigator* n, int32_t start) {
    if (Commander* const commander = n->owner->commander.get()) commander->OnNavOrder(n->owner, start);
}

// The unit's own mission is cancelled when it cannot move on; a human's ship waiting for a
// mission keeps its order, and pirates carry on as they are.
void StrandedCheck(Navigator* n) {
    SpaceObject* const owner = n->owner;
    Commander* const commander = owner->commander.get();
    const Player* const player = GetPlayer(owner->owner);
    // A unit at full stop has no journey to give up, and one in the middle of a jump must not lose
    // its mission halfway.
    if (n->orderKind == NavOrderFullStop || n->jumpState != 0) return;
    if (player && player->human && commander && commander->mission == MissionNone) return;
    if (!IsKind(owner, "Ship") || !commander || commander->AsPirate()) return;
    if (n->orderKind != NavOrderTractored && IsOwnerStranded(owner)) commander->SetMission(owner, MissionNone, 0);
}

void PerStepWork(Navigator* n) {
    // A negative count is lifted to 1 and falls to 0 on the next line, so it runs out now instead
    // of counting on below zero.
    if (n->holdCountdown < 0) n->holdCountdown = 1;
    if (n->holdCountdown != 0) --n->holdCountdown;
    // The pointer must go before the object does. A combat maneuver carries on without its object,
    // with a param of 1 set back to 0, while other orders have lost their goal and stop.
    if (n->orderKind != NavOrderFullStop && n->destination.object && IsPendingDelete(n->destination.object)) {
        n->destination.object = nullptr;
        if (n->orderKind == NavOrderCombatManeuver) {
            if (n->destination.param == 1) n->destination.param = 0;
        } else {
            NavigatorStop(n, n->owner);
        }
    }
    // NavigatorUpdate compares this with GameTime, so further updates in the same date unit skip
    // this work and only look at requests.
    n->lastStepTime = GameTime;
    const int32_t contacts = n->owner->HasContacts(1);
    // The new count is cut to a byte before comparing because contactCount is stored as one. The
    // flag has to be set before StrandedCheck and the move step, which reads it to end holds.
    n->contactsChanged = static_cast<uint8_t>(contacts) != n->contactCount ? 1 : 0;
    n->contactCount = static_cast<uint8_t>(contacts);
    StrandedCheck(n);
    NavigatorMoveStep(n);
    // The flag counts for this step only. A hold order taken over later in the same update would
    // otherwise end at once over a change that came before it.
    n->contactsChanged = 0;
}

// A request during a cruise waits until the ship has stopped. True when the update ends here.
bool CruiseDefersRequest(Navigator* n) {
    // Up to the turning stage the cruise can be dropped on the spot, so the request is taken over
    // in this same update.
    if (n->cruiseStage <= CruiseStageTurning) return false;
    // The move step picks its work by orderKind, so a ship still under way must carry the cruise
    // order again for CruiseStep to go on running.
    if (n->orderKind == NavOrderFullStop) n->orderKind = NavOrderCruiseTo;
    n->cruiseStartDate = 0;
    n->cruisePathCost = 0;
    // With no drive in hand and no speed there is nothing to brake. The cruise is wiped, and since
    // its stage is then 0, the next update takes the request over.
    if (n->cruiseStage == CruiseStageUnderWay && n->driveSlot == -1 && n->cruiseSpeed == 0) {
        HoldStill(n);
        n->distanceLeft = n->stepLength = n->brakingDistance = 0;
        n->cruiseStage = 0;
        return true;
    }
    // So close to the end, the cruise is left to finish by itself while the request waits.
    if (n->distanceLeft < 2 || n->brakingDistance < 2) return true;
    // Brought to a stop first: the cruise now ends its braking distance ahead.
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    HoldStill(n);
    const int32_t bearing = Atan2Deg(x, y, n->destination.x, n->destination.y);
    n->driftDirection = static_cast<int16_t>(bearing);
    // With 5000 units to go and a braking distance of 300, the destination moves to a point 300
    // ahead on the same bearing. Only the coordinates change, not the serial, so the request still
    // counts as pending at the next update.
    PointAlong(x, y, bearing, n->brakingDistance, &n->destination.x, &n->destination.y);
    LeaveBeacon(n);
    NavigatorMoveStep(n);
    return true;
}

// The start work of the order just taken over; false when the update ends with it.
bool StartOrder(Navigator* n) {
    SpaceObject* const owner = n->owner;
    Commander* const commander = owner->commander.get();
    int32_t x = 0, y = 0;
    Position(n, &x, &y);
    switch (n->orderKind) {
        case NavOrderGoTo:
            n->goToPhase = 1;
            JoinBeacon(n);
            break;
        case NavOrderHoldPosition:
        case NavOrderHoldPositionTimed: {
            LeaveBeacon(n);
            // Read before param is cleared below. A hold of 1 to 10 steps is taken as given; other
            // values, such as 0 or 25, become 4.
            const int32_t hold = n->destination.param;
            if (n->orderKind == NavOrderHoldPositionTimed)
                n->holdCountdown = static_cast<int8_t>(hold >= 1 && hold <= 10 ? hold : 4);
            n->destination.param = 0;
            PlaceOnOwner(n);
            HoldStill(n);
            break;
        }
        case NavOrderRotateToNewHeading: {
            int32_t d = 0;
            const int32_t bearing = GetDirectionDistance(x, y, n->destination.x, n->destination.y, &d);
            // Rotating toward the spot it stands on turns the unit about.
            n->targetHeading = d == 0 ? WrapAngleUnits(n->heading + FullTurnUnits / 2) : DegreesToAngle(bearing);
            n->desiredHeading = ClampTurnToward(n, x, y, n->targetHeading);
            n->nextX = x;
            n->nextY = y;
            ClearParamWhenComputerRun(n);
            // The aim now lives in targetHeading, so the destination can become the spot the unit
            // turns on.
            n->destination.star = owner->GetStarIndex();
            n->destination.x = x;
            n->destination.y = y;
            LeaveBeacon(n);
            break;
        }
        case NavOrderCombatManeuver:
            LeaveBeacon(n);
            PlanCombatManeuver(n, 0);
            break;
        case NavOrderCommanderOrder:
            n->destination.param = 0;
            CommanderStep(n, 1);
            break;
        case NavOrderThrustTo:
            LeaveBeacon(n);
            n->desiredHeading = n->heading;
            ClearParamWhenComputerRun(n);
            break;
        case NavOrderTractored:
            n->destination.param = 0;
            PlaceOnOwner(n);
            break;
        case NavOrderTransferTo:
        case NavOrderReturnTo:
        case NavOrderAttack:
            n->destination.param = 0;
            // Mission codes -1 transfer, -2 return, -3 attack.
            if (commander) commander->SetMission(owner, NavOrderTransferTo - 1 - n->orderKind, 0);
            NavigatorMoveStep(n);
            // The update ends here, so the reset of drivePriority at the end of NavigatorUpdate is
            // skipped for these orders.
            return false;
        case NavOrderCruiseTo:
            n->cruiseStage = CruiseStageTurning;
            ClearParamWhenComputerRun(n);
            n->cruiseOrigin.x = x;
            n->cruiseOrigin.y = y;
            n->cruiseOrigin.star = owner->GetStarIndex();
            JoinBeacon(n);
            RaiseDrivePriority(n);
            break;
        case NavOrderJumpTo:
        case NavOrderPortalTo: {
            // State 1 can still be replaced by a new request; once the state is 2, NavigatorUpdate
            // lets the jump finish first.
            n->jumpState = 1;
            n->jumpDate = GetCurrentDate();
            ClearParamWhenComputerRun(n);
            JoinBeacon(n);
            SpaceObject* const beneath = owner->objectBeneath;
            const bool onGate = beneath && IsLiveObject(beneath) && IsKind(beneath, "Gate");
            // A plain jump order given on top of a live gate goes through the gate as a portal
            // order would, and the drives then get no raised priority. The kind check in onGate is
            // what makes the cast below valid.
            if (n->orderKind == NavOrderPortalTo || onGate) {
                n->gateJump = 1;
                if (onGate) JumpGateStamp(static_cast<JumpGate*>(beneath));
            } else {
                RaiseDrivePriority(n);
                n->gateJump = 0;
            }
            break;
        }
        default:
            HoldStill(n);
            PlaceOnOwner(n);
            LeaveBeacon(n);
            break;
    }
    // The new order plans its first point at once, even if the old order already ran a move step
    // in this date unit.
    NavigatorMoveStep(n);
    return true;
}

}  // namespace

bool IsOwnerComputerRun(const Navigator* navigator) {
    return navigator->owner && IsComputerRun(GetPlayer(navigator->owner->owner));
}

bool IsUnitJumping(const SpaceObject* unit) {
    const Navigator* const nav = unit ? unit->navigator.get() : nullptr;
    return nav && nav->jumpState != 0;
}

// Clearing the pointer makes a repeated call harmless, which matters as both NavigatorStop and the
// takeover of a request come through here.
void RetireNavigatorJumpPoint(Navigator* navigator) {
    if (navigator->jumpPoint) RetireJumpPoint(static_cast<JumpPoint*>(navigator->jumpPoint));
    navigator->jumpPoint = nullptr;
}

void ResetAnimationFrame(SpaceObject* object) {
    if (!object) return;
    object->headingFrame = 0;
    object->turnDirection = 0;
}

void LeaveBeacon(Navigator* navigator) {
    if (navigator && navigator->beacon) PruneBeacon(navigator->beacon);
}

// Ends the order, jump and cruise at once, with no braking, and plans the present place as the
// next point. It works on the navigator's owner and ignores the unit passed in; a unit being
// destroyed is left as it is.
void NavigatorStop(Navigator* navigator, const SpaceObject*) {
    Navigator* const n = navigator;
    if (!n || !n->owner || n->owner->lifeState == LifeBeingDestroyed) return;
    RetireNavigatorJumpPoint(n);
    n->jumpState = 0;
    n->goToPhase = 0;
    HoldStill(n);
    // The serials stay: a request given meanwhile is still taken at the next update.
    n->orderKind = n->requestedKind = NavOrderFullStop;
    ClearParamWhenComputerRun(n);
    LeaveBeacon(n);
    n->cruiseStage = 0;
}

void NavigatorStopAndTurn(Navigator* navigator, const SpaceObject* unit) {
    if (!navigator) return;
    NavigatorStop(navigator, unit);
    // The heading is set directly, past the turn limit: 300 becomes 8 degrees. This must follow
    // NavigatorStop, which sets desiredHeading to the old heading, and the next line then makes
    // the two agree so that no turn back is planned.
    navigator->heading = DegreesToAngle(WrapDegrees(AngleToDegrees(navigator->heading) + 68));
    navigator->desiredHeading = navigator->heading;
}

void NavigatorUpdate(Navigator* navigator) {
    Navigator* const n = navigator;
    if (!n || !n->owner || !IsStateNormal(n->owner) || !n->active) return;
    SpaceObject* const owner = n->owner;
    if (n->lastStepTime != GameTime) PerStepWork(n);
    // Differing serials mark a request as new. Taking it over copies the serial along with the
    // rest, so the same request is not started twice.
    if (n->requested.serial != n->destination.serial) {
        if (n->requested.object && IsPendingDelete(n->requested.object)) {
            // Copying the current destination over a request whose object is going away evens out
            // the serials, and the order in hand simply continues.
            n->requested = n->destination;
        } else if (n->jumpState == 2) {
            // The landing comes first; the request waits for it.
            if (n->orderKind == NavOrderFullStop) n->orderKind = NavOrderJumpTo;
            NavigatorMoveStep(n);
            return;
        } else if (CruiseDefersRequest(n)) {
            return;
        } else {
            n->orderKind = n->requestedKind;
            n->destination = n->requested;
            ResetAnimationFrame(owner);
            // The old jump and cruise are cleared before StartOrder runs, because it sets
            // jumpState to 1 for a new jump and a later reset would wipe that out.
            n->jumpState = 0;
            RetireNavigatorJumpPoint(n);
            HoldStill(n);
            n->cruiseStartDate = 0;
            n->cruisePathCost = 0;
            if (!StartOrder(n)) return;
        }
    }
    Commander* const commander = owner->commander.get();
    if (commander && n->orderKind != NavOrderCruiseTo && n->orderKind != NavOrderJumpTo) commander->drivePriority = 0;
}

// Plans the next point and heading for the order in hand without moving the unit itself. It runs
// from the per-step work, at the start of an order and while a request waits for a jump or cruise
// to end.
void NavigatorMoveStep(Navigator* navigator) {
    Navigator* const n = navigator;
    if (!n || !n->owner || !IsStateNormal(n->owner)) return;
    SpaceObject* const owner = n->owner;
    // Idleness is tested before the order kind, so a unit with nothing to move it glides whatever
    // its order says.
    if (IsIdle(n)) {
        IdleStep(n);
    } else {
        switch (n->orderKind) {
            case NavOrderGoTo: GoToStep(n); break;
            case NavOrderHoldPosition:
                if (n->contactsChanged) NavigatorStop(n, owner);
                break;
            case NavOrderHoldPositionTimed: HoldCountdownStep(n); break;
            case NavOrderRotateToNewHeading: RotateStep(n); break;
            case NavOrderCombatManeuver: CombatManeuverStep(n); break;
            case NavOrderCommanderOrder:
            case NavOrderTransferTo:
            case NavOrderReturnTo:
            case NavOrderAttack: CommanderStep(n, 0); break;
            case NavOrderThrustTo: ThrustStep(n); break;
            case NavOrderTractored: break;
            case NavOrderCruiseTo: {
                int32_t x = 0, y = 0;
                Position(n, &x, &y);
                CruiseStep(n, x, y, n->owner ? n->owner->GetEmbeddedComponent() : nullptr);
                break;
            }
            case NavOrderJumpTo:
            case NavOrderPortalTo: JumpStep(n); break;
            default: Position(n, &n->nextX, &n->nextY); break;
        }
    }
    const bool moves = !SamePoint(n, n->nextX, n->nextY);
    if (moves) ++n->moveCount;
    // A ship in tow is placed again behind the holder's new point and heading.
    if ((moves || n->desiredHeading != n->heading) && owner->componentSet) HoldTractoredObject(owner->componentSet.get());
}

void NavigatorTrackTarget(Navigator* navigator) {
    Destination& d = navigator->destination;
    // Only the pointer is dropped: x and y keep the last known place, and the order is not ended
    // here.
    if (d.object && (IsPendingDelete(d.object) || !IsStateLive(d.object))) d.object = nullptr;
    // Only vessels have their position copied afresh. A combat maneuver is left out, so the point
    // in its destination is not overwritten.
    if (navigator->orderKind != NavOrderFullStop && d.object && d.object->IsVessel() &&
        navigator->orderKind != NavOrderCombatManeuver)
        d.object->GetPosition(&d.x, &d.y);
}

int32_t NavigatorAwaitsOrders(Navigator* navigator) {
    SpaceObject* const owner = navigator ? navigator->owner : nullptr;
    const Player* const player = owner ? GetPlayer(owner->owner) : nullptr;
    if (!player) return 0;
    const auto* const ship = (owner->kindFlags & KindStarship) ? dynamic_cast<const Starship*>(owner) : nullptr;
    const bool starship = (owner->kindFlags & KindStarship) != 0;
    if (ship && ship->departureStage != 0) return 0;
    const bool human = player->human != 0;
    const int32_t contacts = owner->HasContacts(1);
    const Commander* const commander = owner->commander.get();
    // Only the low three bits of the settings count, and a unit without a commander gets 2. Mode 2
    // fits neither of the cases that return 1 below, so such a unit does not wait; automatic play
    // uses this for human units with contacts.
    int32_t mode = commander ? (commander->combatSettings & 7) : 2;
    if (AutoPlay && human && contacts != 0) mode = 2;
    const bool busy = commander && (commander->mission != MissionNone || commander->pendingMission != MissionNone);
    if (human && mode != 2 && IsStateNormal(owner) && navigator->speed != 0 && navigator->manoeuvreSpeed != 0 &&
        (navigator->orderKind == NavOrderFullStop || navigator->destination.param == PlayerOrderTag)) {
        // In modes other than 0, a starship with a commander does not wait while it has a mission,
        // current or pending, or is stranded. Units that are not starships wait in either case.
        if (mode != 0 && starship && commander && (busy || navigator->stranded)) return 0;
        if (mode != 0 || !starship) return 1;
        // Both options clear mean maneuvering and firing.
        const int32_t manual = (ManualControlLevel & 3) == 0 ? 3 : (ManualControlLevel & 3);
        // A ship busy with a mission waits only if bit 1 is set: level 2 gives 0, while levels 1
        // and 3 give 1. A ship without a mission waits at any level.
        return (!(manual & 1) && busy) ? 0 : 1;
    }
    // A human's starship with contacts, mode 0, no speed and an empty drive list also waits,
    // although it failed the speed test above.
    return human && contacts != 0 && starship && commander && mode == 0 && navigator->speed == 0 &&
                   HasEmptyDriveList(navigator)
               ? 1
               : 0;
}
