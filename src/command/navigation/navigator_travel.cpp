/*
 * Carries units along by cruise or jump and picks which of them a journey uses.
 * ApproachDestination handles the short range, combat and fighter cases and passes the rest to
 * TravelTo, which turns a route into the order for its next leg. CruiseStep then runs a cruise
 * through turning, getting under way and braking, while JumpStep runs a jump by comparing the date
 * with the jump date. The cruise steps share the speed, braking distance, step length and drive
 * slot in the Navigator, so they depend on being called in that sequence. Steps set the next point
 * and do not move the unit themselves.
 */
#include "command/navigation/navigator_travel.h"

#include <cstring>
#include <vector>

#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_route.h"
#include "command/service_requests.h"
#include "command/navigation/nav_angles.h"
#include "engine/growable_arrays.h"
#include "engine/trig.h"
#include "galaxy/beacons.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/wormholes.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/power.h"
#include "technology/components/tractor.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t LimitedJumpsFlag = 0x400;
// FindRoute uses the same limit in its estimates, so the two values belong together.
constexpr int32_t NearDistance = 512;
// Index into a drive's geometry of the count that SpendJumpCharge takes down to zero.
constexpr int32_t RemainingJumpsWord = 1;
constexpr uint32_t StationOpponents = 0x1E9;  // cities, mines and space monsters

// Gives null for no component and for one whose type is not a drive, so callers test this one
// result.
const DriveType* DriveOf(const Component* c) {
    if (!c) return nullptr;
    // An embedded drive without a type of its own is a Rocket Drive.
    const TechnologyItem* const type = c->typeIndex == 0 ? FindTechnologyItem("RoDr") : ComponentType(*c);
    return dynamic_cast<const DriveType*>(type);
}

// Returned by reference, so that accelerating and braking change the count stored in the component
// itself.
int32_t& BurnCount(Component* c) { return c->geometry[DriveBurnCountWord]; }

// The drive burning now. A slot the drive list no longer reaches (it shrank, or a loaded game
// named one) means no drive is burning.
Component* BurningDrive(Navigator* n, Component* embedded) {
    // For an embedded drive the slot merely says burning or not; for listed drives it is an index
    // into the drive list.
    if (n->driveSlot < 0) return nullptr;
    if (embedded) return embedded;
    ComponentSet* const set = n->owner->componentSet.get();
    const std::vector<int8_t>* const drives = set ? &GetCategoryList(set, ListDrives) : nullptr;
    Component* const c =
        drives && n->driveSlot < static_cast<int32_t>(drives->size())
            ? GetComponent(set, (*drives)[static_cast<size_t>(n->driveSlot)])
            : nullptr;
    // Clearing the slot here lets the callers claim another drive instead of meeting the stale
    // index again.
    if (!DriveOf(c)) n->driveSlot = -1;
    return n->driveSlot < 0 ? nullptr : c;
}

void RequestEnergyReplan(SpaceObject* owner) {
    if (Commander* const commander = owner->commander.get()) commander->resortEnergy = 1;
}

// The drive at the slot just claimed from the list: its charge pays for the burns.
void SpendClaimedCharge(Navigator* n) {
    // The charge about to be used up has to be replaced, so the energy plan is asked for anew.
    RequestEnergyReplan(n->owner);
    if (Component* const c = BurningDrive(n, nullptr)) c->charge = 0;
}

int16_t Claim(Navigator* n, int32_t link, int32_t* charging) {
    return static_cast<int16_t>(ClaimChargedDrive(n->owner->componentSet.get(), link, charging));
}

// The cruise ends where the unit stands: the destination becomes its place.
void EndCruiseHere(Navigator* n) {
    SpaceObject* const owner = n->owner;
    // With the destination at the unit's own place, CruiseStep finds no distance left and closes
    // the order in the same call.
    n->cruiseStage = CruiseStageBraking;
    owner->GetPosition(&n->destination.x, &n->destination.y);
    n->destination.star = owner->GetStarIndex();
}

// Burn counts left from an earlier cruise would make a drive look used up, so they are cleared
// before the first burn.
void ResetBurns(Navigator* n, Component* embedded) {
    if (embedded) {
        embedded->link = -1;
        BurnCount(embedded) = 0;
        return;
    }
    ComponentSet* const set = n->owner->componentSet.get();
    if (!set) return;
    for (const int8_t entry : GetCategoryList(set, ListDrives))
        if (Component* const c = GetComponent(set, entry)) {
            c->link = -1;
            BurnCount(c) = 0;
        }
}

// A drive from the list when none burns; a unit without generator whose drives still charge
// tries a recharge artifact, then energy priority for its drives, before giving up.
void ClaimFirstDrive(Navigator* n) {
    SpaceObject* const owner = n->owner;
    ComponentSet* const set = owner->componentSet.get();
    int32_t charging = 0;
    n->driveSlot = Claim(n, -1, &charging);
    // Without a drive the unit merely coasts or waits if it is moving, has a generator or has no
    // cruise drives; the cruise is not ended for these.
    if (n->driveSlot >= 0 || n->cruiseDriveCount == 0 || n->cruiseSpeed != 0 || !set || set->generators != 0) return;
    if (charging) {
        Player* const player = GetPlayer(owner->owner);
        // An artifact that was used up gets one new claim, and the energy priority is then left as
        // it is.
        if (player && UseArtifactByCode(player, owner, "Rech")) {
            n->driveSlot = Claim(n, -1, nullptr);
        } else if (n->cruiseDriveCount < CategoryListLength(set, ListEnergyUsers, -1)) {
            DrivesFirst(set);
            n->driveSlot = Claim(n, -1, nullptr);
        }
    }
    // Nothing is left that could start a unit at rest, so its cruise ends instead of waiting
    // without end.
    if (n->driveSlot < 0) EndCruiseHere(n);
}

void Order(Navigator* n, int32_t kind, SpaceObject* object) {
    Destination place;
    place.object = object;
    RefreshDestination(&place);
    SetNavOrder(n, kind, place);
}

// Looks through the system's stationary objects for a live world of this owner.
bool SystemHasOwnWorld(int32_t star, int32_t owner) {
    const StarSystem* const system = GetStarSystem(star);
    if (!system) return false;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        const auto* const object = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (object && (object->kindFlags & KindWorld) && object->owner == owner && IsLiveObject(object)) return true;
    }
    return false;
}

// The body to take station by while fighting cities, mines or monsters, with the direction from
// it to the unit; none when nothing fit lies near.
SpaceObject* StationBody(SpaceObject* unit, int32_t reach, int32_t* direction) {
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    // A planet under the unit is taken at once, without any test of distance.
    if (SpaceObject* const beneath = GetPlanetBeneath(unit)) {
        int32_t bx = 0, by = 0;
        beneath->GetPosition(&bx, &by);
        *direction = Atan2Deg(bx, by, ux, uy);
        return beneath;
    }
    const bool cities = (unit->contactKinds & KindCity) != 0;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    if (!system) return nullptr;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        auto* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsStateNormal(body)) continue;
        // Against cities the body must be a world; against mines or monsters it must be a planet.
        if (cities ? !(body->kindFlags & KindWorld) : !IsKind(body, "Planet")) continue;
        int32_t bx = 0, by = 0, d = 0;
        body->GetPosition(&bx, &by);
        // The solar view is drawn with x halved: distances here count it doubled.
        const int32_t a = GetDirectionDistance(0, 0, (ux - bx) * 2, uy - by, &d);
        // The first body within reach is taken, which need not be the nearest.
        if (d >= reach) continue;
        *direction = a;
        return body;
    }
    return nullptr;
}

}  // namespace

// One step of a cruise from (x, y). A stage that finishes falls through to the next, so a single
// call can end the turn and make the first burn.
void CruiseStep(Navigator* n, int32_t x, int32_t y, Component* embedded) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner || (!owner->componentSet && !embedded)) return;
    if (n->cruiseStage == CruiseStageTurning) {
        // The start date and path cost are taken once per cruise, while both are still zero.
        if ((owner->kindFlags & KindStarship) && n->cruiseStartDate == 0 && n->cruisePathCost == 0) {
            n->cruiseStartDate = GetCurrentDate();
            const Destination copy = n->destination;
            n->cruisePathCost = EstimatePathCost(AsStarship(owner), copy);
        }
        const int32_t toward = ClampTurnToward(n, x, y);
        // The cruise holds here, planning one turn after another, until the unit rests at the
        // point and faces the destination.
        if (n->nextX != x || n->nextY != y || n->heading != toward) {
            n->desiredHeading = toward;
            n->nextX = x;
            n->nextY = y;
            return;
        }
        n->driveSlot = -1;
        n->cruiseStage = CruiseStageUnderWay;
        ResetBurns(n, embedded);
        // Acceleration builds on these sums, so they have to start from zero with the unit at
        // rest.
        n->brakingDistance = n->distanceLeft = n->cruiseSpeed = n->stepLength = 0;
        n->burnSequence = 1;
    }
    if (n->cruiseStage == CruiseStageUnderWay) {
        n->distanceLeft = PointDistance(x, y, n->destination.x, n->destination.y);
        // Speeds up or coasts while another step at the present speed would still leave more than
        // the braking distance.
        if (n->brakingDistance < n->distanceLeft - n->cruiseSpeed) {
            CruiseAccelerate(n, embedded);
            // Accelerating may have ended the cruise on the spot; then the code below must run to
            // close it.
            if (n->cruiseStage != CruiseStageBraking) {
                CruiseAdvance(n);
                return;
            }
        } else {
            n->cruiseStage = CruiseStageBraking;
            // Braking claims its drives afresh, starting from sequence 1.
            n->driveSlot = -1;
            n->burnSequence = 1;
        }
    }
    // Measured again because the destination may just have been moved to the unit's place.
    n->distanceLeft = PointDistance(x, y, n->destination.x, n->destination.y);
    if (n->distanceLeft != 0) {
        CruiseBrake(n, x, y, embedded);
        return;
    }
    // Arrived: both order kinds are reset together and the slot is cleared, so no drive counts as
    // burning.
    n->driveSlot = -1;
    n->cruiseStage = 0;
    n->nextX = x;
    n->nextY = y;
    n->orderKind = n->requestedKind = NavOrderFullStop;
    LeaveBeacon(n);
    SpaceObjectBattleStep(owner);
}

// Adds one burn if there is still room to stop after it; otherwise speed and step length stay as
// they are and the unit coasts.
void CruiseAccelerate(Navigator* n, Component* embedded) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner || (!owner->componentSet && !embedded)) return;
    if (!BurningDrive(n, embedded)) {
        if (embedded) {
            n->driveSlot = 0;
        } else {
            ClaimFirstDrive(n);
            // ClaimFirstDrive may have switched the stage to braking, which CruiseStep checks on
            // return.
            if (n->driveSlot < 0) return;
            if (Commander* const commander = owner->commander.get()) commander->drivePriority = 0;
            SpendClaimedCharge(n);
        }
    }
    Component* d = BurningDrive(n, embedded);
    // A drive gives at most BurnsPerDrive burns; then the next listed one takes over, while an
    // embedded drive has no successor and the unit coasts.
    if (d && BurnCount(d) >= BurnsPerDrive) {
        if (embedded) {
            n->driveSlot = -1;
            return;
        }
        n->driveSlot = Claim(n, -1, nullptr);
        if (n->driveSlot < 0) return;
        SpendClaimedCharge(n);
        d = BurningDrive(n, embedded);
    }
    const DriveType* const type = DriveOf(d);
    if (!type) return;
    // The distance covered while the speed rises by the thrust, taken at the mean speed: thrust 10
    // at speed 10 covers 5 + 10 = 15.
    const int32_t h = type->DriveThrust() / 2 + n->cruiseSpeed;
    // Braking undoes the burn over the same distance, so h counts twice. From rest with 40 to go
    // and thrust 10, 0 + 5 < 40 - 5 allows the burn; at speed 10 with 35 left, 5 + 15 < 35 - 15
    // fails.
    if (n->brakingDistance + h < n->distanceLeft - h) {
        n->cruiseSpeed += type->DriveThrust();
        n->brakingDistance += h;
        n->stepLength = h;
        // Counts the burns this drive has to undo when braking.
        ++BurnCount(d);
    } else if (n->cruiseSpeed == 0) {
        // Too close for even one burn from rest, so the unit stays where it is.
        EndCruiseHere(n);
    }
}

// Undoes the burns of the acceleration one by one; until the braking point is reached, the unit
// keeps coasting.
void CruiseBrake(Navigator* n, int32_t, int32_t, Component* embedded) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner || (!owner->componentSet && !embedded)) return;
    if (Commander* const commander = owner->commander.get()) commander->drivePriority = 0;
    // A burn is due when a full step would overshoot or leave no more than the braking distance:
    // with 15 left, a step of 10 and a braking distance of 5, it is due now.
    if (n->distanceLeft < n->stepLength || n->distanceLeft - n->stepLength <= n->brakingDistance) {
        // Drives claimed for braking do not have their charge spent, unlike those claimed to
        // accelerate.
        if (!BurningDrive(n, embedded)) n->driveSlot = embedded ? 0 : Claim(n, n->burnSequence, nullptr);
        // A count of zero means this drive has taken back all its burns, so the next one in the
        // sequence is claimed.
        if (Component* const spent = BurningDrive(n, embedded); spent && BurnCount(spent) == 0)
            n->driveSlot = embedded ? -1 : Claim(n, n->burnSequence, nullptr);
        Component* const d = BurningDrive(n, embedded);
        const DriveType* const type = DriveOf(d);
        if (!type) {
            // With no drive left to burn, a step that reaches the destination is cut to end
            // exactly on it.
            if (n->distanceLeft != 0 && n->distanceLeft <= n->stepLength) {
                n->nextX = n->destination.x;
                n->nextY = n->destination.y;
                n->distanceLeft = n->stepLength = n->brakingDistance = 0;
                return;
            }
            if (n->distanceLeft == 0 && n->brakingDistance != 0) {
                n->stepLength = n->brakingDistance = 0;
                n->nextX = n->destination.x;
                n->nextY = n->destination.y;
                return;
            }
        } else {
            // The mean speed of the braking step: thrust 10 at speed 30 covers 25.
            const int32_t v = n->cruiseSpeed - type->DriveThrust() / 2;
            --BurnCount(d);
            // The last burn would overshoot or bring the unit to a halt short of the goal, so it
            // lands on the destination; the next CruiseStep finds no distance left and ends the
            // order.
            if (n->distanceLeft < v || v < 1) {
                n->nextX = n->destination.x;
                n->nextY = n->destination.y;
                n->cruiseSpeed = n->stepLength = n->distanceLeft;
                n->brakingDistance = n->distanceLeft = 0;
                return;
            }
            n->cruiseSpeed -= type->DriveThrust();
            n->stepLength = v;
            n->brakingDistance -= v;
        }
    }
    CruiseAdvance(n);
}

void CruiseAdvance(Navigator* n) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner) return;
    int32_t x = 0, y = 0;
    owner->GetPosition(&x, &y);
    // The bearing is taken anew at each step, so rounding in earlier steps does not carry the unit
    // off course.
    const int32_t b = Atan2Deg(x, y, n->destination.x, n->destination.y);
    n->driftDirection = static_cast<int16_t>(b);
    PointAlong(x, y, b, n->stepLength, &n->nextX, &n->nextY);
    const bool shortOfIt = n->nextX != n->destination.x || n->nextY != n->destination.y;
    // Braking can use up the speed before arrival; the step is then set to the whole remainder.
    // Stopping 10 units short makes the next step 10 instead of 0.
    if (n->cruiseStage == CruiseStageBraking && n->cruiseSpeed == 0 && shortOfIt)
        n->stepLength = PointDistance(n->nextX, n->nextY, n->destination.x, n->destination.y);
    else n->stepLength = n->cruiseSpeed;
}

// The unit stays in place throughout; NavigatorCommitMove puts it at the destination on the day
// after the jump date.
void JumpStep(Navigator* n) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner) return;
    owner->GetPosition(&n->nextX, &n->nextY);
    ComponentSet* const set = owner->componentSet.get();
    const uint32_t today = GetCurrentDate();
    // While the lock stands at 1 the jump date is pushed to tomorrow again at each call. Gate
    // jumps do not wait for it.
    if (n->jumpState == 1 && !n->gateJump && set && set->jumpLock == 1) {
        n->jumpDate = today + 1;
        return;
    }
    SpaceObject* const held = GetTractoredObject(set);
    if (today == n->jumpDate) {
        SpaceObject* const beneath = owner->objectBeneath;
        if (n->orderKind == NavOrderPortalTo && IsLiveObject(beneath) && IsKind(beneath, "Worm")) {
            auto* const wormhole = static_cast<Wormhole*>(beneath);
            // Going through the wormhole teaches the owner where it leads.
            if (!WormholeDestinationKnown(wormhole, owner->owner)) WormholeMarkDestinationKnown(wormhole, owner->owner);
        }
        owner->SetTurnDirection(1);
        // The previous jump point is retired before its pointer is overwritten.
        RetireJumpPoint(static_cast<JumpPoint*>(n->jumpPoint));
        n->jumpPoint = NewJumpPoint(n->destination);
        if (held) held->SetTurnDirection(1);
    } else if (today == n->jumpDate + 1) {
        owner->SetTurnDirection(0);
        n->jumpState = 2;
        if (!n->gateJump && set) {
            // Setting gateJump first keeps a repeated call on this date from spending a second
            // charge.
            n->gateJump = 1;
            SpendJumpCharge(n);
        }
        if (held) held->SetTurnDirection(0);
    } else {
        // Any date other than the jump date and the one after closes the order and drops the jump
        // point.
        ResetAnimationFrame(owner);
        n->orderKind = n->requestedKind = NavOrderFullStop;
        n->jumpState = 0;
        LeaveBeacon(n);
        RetireJumpPoint(static_cast<JumpPoint*>(n->jumpPoint));
        n->jumpPoint = nullptr;
        ResetAnimationFrame(held);
    }
}

void SpendJumpCharge(Navigator* n) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    ComponentSet* const set = owner ? owner->componentSet.get() : nullptr;
    if (!set) return;
    const bool limited = HasUnitFlags(owner, LimitedJumpsFlag) != 0;
    // Units without the limited-jumps flag pay only when the lock stands at 2; flagged units pay
    // whatever its state.
    if (!limited && set->jumpLock != 2) return;
    for (const int8_t entry : GetCategoryList(set, ListDrives)) {
        Component* const c = GetComponent(set, entry);
        const DriveType* const type = DriveOf(c);
        if (!type || !type->DriveJumpCapable()) continue;
        if (!limited) {
            // Each active jump drive at exactly its needed charge is emptied, not just one of
            // them.
            if (!c->inactive && c->charge == type->ChargeNeeded()) c->charge = 0;
            continue;
        }
        // A drive type without a number of uses, or a count already at zero, is left alone; this
        // also keeps the count from going negative.
        if (type->DriveJumpUses() == 0 || c->geometry[RemainingJumpsWord] == 0) continue;
        if (--c->geometry[RemainingJumpsWord] != 0) continue;
        // The last use wrecks the drive: a count of 1 drops to 0 and the drive is marked failed,
        // destroyed and inactive.
        c->failed = 1;
        c->destroyed = 1;
        type->SetInactive(*c, 1);
    }
    if (!limited) RequestEnergyReplan(owner);
}

// Returns 1 for cruise, 2 for jump and 0 for neither. Without a point in x and y, the distance is
// measured from the unit itself.
int32_t ChooseDriveMode(Navigator* n, const Destination& destination, int32_t* x, int32_t* y) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner) return 0;
    const bool cruise = n->cruiseDriveCount > 0, jump = n->jumpDriveCount > 0;
    if (!jump) return cruise ? 1 : 0;
    if (!cruise) return 2;
    const ComponentSet* const set = owner->componentSet.get();
    const Commander* const commander = owner->commander.get();
    // With both kinds of drive and no generator trouble, distance decides: beyond ArrivalDistance
    // the unit jumps, otherwise it cruises.
    if (!set || !commander || (set->generators != 0 && !TestRequestBits(commander, RequestGenerators))) {
        int32_t sx = 0, sy = 0;
        if (x && y) {
            sx = *x;
            sy = *y;
        } else {
            owner->GetPosition(&sx, &sy);
        }
        return PointDistance(sx, sy, destination.x, destination.y) > ArrivalDistance ? 2 : 1;
    }
    // Without working generators the state of the drives decides, and cruising comes first.
    if (set->driveState == 2) return 1;
    return set->jumpLock == 2 ? 2 : 0;
}

// Orders one leg at a time: a shortcut becomes the immediate goal, and the rest of the way is
// chosen by a later call.
void TravelTo(Navigator* n, const Destination& destination) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner || !GetPlayer(owner->owner)) return;
    if (ChooseDriveMode(n, destination, nullptr, nullptr) == 2) {
        SetNavOrder(n, NavOrderJumpTo, destination);
        return;
    }
    const RouteChoice route = RouteShortcutsUsable(n) ? SearchRoute(n, owner->GetStarIndex(), destination)
                                                      : RouteChoice{};
    if (!route.best) {
        SetNavOrder(n, NavOrderCruiseTo, destination);
        return;
    }
    // The shortcut lies in another system, so cruise to it first.
    if (route.best->GetStarIndex() != owner->GetStarIndex()) {
        Order(n, NavOrderCruiseTo, route.best);
        return;
    }
    // On the shortcut itself: a wormhole is entered toward its exit, while a gate jumps straight
    // to the destination.
    if (owner->objectBeneath == route.best) {
        if (route.exit) Order(n, NavOrderPortalTo, route.exit);
        else SetNavOrder(n, NavOrderJumpTo, destination);
        return;
    }
    int32_t x = 0, y = 0;
    owner->GetPosition(&x, &y);
    Order(n, DistanceToObject(x, y, route.best) < NearDistance ? NavOrderGoTo : NavOrderCruiseTo, route.best);
}

void ApproachDestination(Navigator* n, const Destination& destination) {
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner) return;
    int32_t x = 0, y = 0;
    owner->GetPosition(&x, &y);
    const ComponentSet* const set = owner->componentSet.get();
    const bool withoutGenerators = !set || set->generators == 0;
    // A starship without generators travelling within a system that holds one of its owner's
    // worlds uses Go To at any distance.
    const bool nearHome = (owner->kindFlags & KindStarship) && withoutGenerators &&
                          destination.star == owner->GetStarIndex() &&
                          SystemHasOwnWorld(owner->GetStarIndex(), owner->owner);
    if (PointDistance(x, y, destination.x, destination.y) < NearDistance || nearHome) {
        SetNavOrder(n, NavOrderGoTo, destination);
        return;
    }
    const uint32_t opponents = owner->contactKinds;
    const int32_t reach = (opponents & KindCity) ? 288 : 200;
    int32_t direction = 0;
    // A station is sought just when the unit has contacts and cities, mines or monsters are among
    // them.
    SpaceObject* const body =
        owner->HasContacts(1) && (opponents & StationOpponents) ? StationBody(owner, reach, &direction) : nullptr;
    if (body) {
        int32_t bx = 0, by = 0;
        body->GetPosition(&bx, &by);
        Destination station;
        station.x = bx + reach * CosDeg(direction) / 128;
        // The y offset is doubled to match StationBody's doubled x, so the station is equally far
        // in every direction: reach 200 puts it 200 aside or 400 above, both 400 in that measure.
        station.y = by + 2 * reach * SinDeg(direction) / 128;
        station.star = owner->GetStarIndex();
        SetNavOrder(n, NavOrderThrustTo, station);
        return;
    }
    // Fighters still out hold the carrier where they can find it.
    Commander* const commander = owner->commander.get();
    if (commander && commander->fightersOut) CheckFightersOut(commander, owner);
    // Tested again because CheckFightersOut ran in between and the answer may have changed.
    if (commander && commander->fightersOut) SetNavOrder(n, NavOrderHoldPositionTimed, destination);
    else TravelTo(n, destination);
}
