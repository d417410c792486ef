#include "command/navigation/navigator.h"

#include "combat/combat_maneuvers.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "galaxy/beacons.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "shell/saved_game.h"
#include "technology/component_set.h"

namespace {

template <class Io>
void Fields(Io& io, Navigator& n) {
    io.Field(n.driveSlot);
    io.Field(n.goToPhase);
    io.Field(n.cruiseStage);
    io.Field(n.cruiseSpeed);
    io.Field(n.burnSequence);
    io.Field(n.active);
    io.Field(n.rearAim);
    io.Field(n.distanceLeft);
    io.Field(n.brakingDistance);
    io.Field(n.speed);
    io.Field(n.manoeuvreSpeed);
    io.Field(n.stepLength);
    io.Field(n.inBattle);
    io.Field(n.holdCountdown);
    io.Field(n.contactCount);
    io.Field(n.contactsChanged);
    io.Field(n.moveCount);
    io.Field(n.beneathMoveCount);
    io.Field(n.orderKind);
    io.Field(n.requestedKind);
    io.Field(n.driftX);
    io.Field(n.driftY);
    io.Field(n.frameStepX);
    io.Field(n.frameStepY);
    io.Field(n.frameTurn);
    io.Field(n.turnLimit);
    io.Field(n.nextX);
    io.Field(n.nextY);
    io.Field(n.heading);
    io.Field(n.desiredHeading);
    io.Field(n.driftDirection);
    io.Field(n.jumpState);
    io.Field(n.gateJump);
    io.Field(n.jumpDate);
    io.Field(n.knockBackSpeed);
    io.Field(n.targetHeading);
    io.Field(n.maneuverScroll);
    io.Field(n.maneuverLeg);
    io.Field(n.cruiseDriveCount);
    io.Field(n.jumpDriveCount);
    for (ManeuverLeg& leg : n.legs) {
        io.Field(leg.dx);
        io.Field(leg.dy);
        io.Field(leg.facing);
    }
    io.Field(n.maneuverStartX);
    io.Field(n.maneuverStartY);
    io.Field(n.maneuverStartHeading);
    io.Field(n.cruiseStartDate);
    io.Field(n.cruisePathCost);
    DestinationField(io, n.destination);
    DestinationField(io, n.requested);
    DestinationField(io, n.cruiseOrigin);
    TypedRefField(io, n.beacon, "Beacon");
    ObjectRefField(io, n.target);
    // The owner: the navigator stays with the unit that was made for it, and a record naming
    // another object is not this unit's (a unit outside the list has no number to check by).
    if constexpr (Io::kReading) io.Check(LoadObjectRef(io) == n.owner || !IsListedObject(n.owner));
    else SaveObjectRef(io, n.owner);
    io.Field(n.lastStepTime);
    io.Field(n.strandedDate);
    io.Field(n.stranded);
    io.Raw(n.spare, sizeof n.spare);
    io.Field(n.maneuverAim);
    TypedRefField(io, n.jumpPoint, "Jump");
}

bool OnStarTable(const Destination& d) { return d.star >= -1 && d.star < GetStarTableCount(); }

// A drive slot names an entry of the unit's drive list, or none (-1). The list can shrink under a
// burning drive, lost in battle or scrapped, and a slot it no longer reaches reads as none.
bool ValidDriveSlot(const Navigator& n) { return n.driveSlot >= -1; }

// A combat maneuver order carries the maneuver's index in x.
bool ValidManeuver(const Navigator& n, int32_t kind, const Destination& d) {
    return kind != NavOrderCombatManeuver || (d.x >= 0 && d.x < ByteArrayCount(&n.maneuverList));
}

// A mine turns any way in one step; every other unit at most half a turn.
int32_t MostTurn(const Navigator& n) { return n.owner && n.owner->kindLetter == 'n' ? 360 : 180; }

bool InRange(const Navigator& n) {
    const auto kind = [](int32_t k) { return k >= 0 && k < NavOrderKindCount; };
    return ValidDriveSlot(n) && n.goToPhase <= 3 && n.cruiseStage >= 0 && n.cruiseStage <= 3 && n.active <= 1 &&
           n.rearAim <= 1 && n.inBattle <= 1 && n.contactsChanged <= 1 && kind(n.orderKind) &&
           kind(n.requestedKind) && n.jumpState <= 2 && n.gateJump <= 1 && n.maneuverLeg >= 0 &&
           n.maneuverLeg <= ManeuverLegCount && n.cruiseDriveCount >= 0 && n.jumpDriveCount >= 0 &&
           n.turnLimit >= 0 && n.turnLimit <= MostTurn(n) && n.stranded <= 1 && n.maneuverAim <= 2 &&
           ValidManeuver(n, n.orderKind, n.destination) && ValidManeuver(n, n.requestedKind, n.requested) &&
           OnStarTable(n.destination) && OnStarTable(n.requested) && OnStarTable(n.cruiseOrigin);
}

}  // namespace

Navigator::~Navigator() { DestroyNavigator(this); }

void NavigatorInit(Navigator* navigator) {
    Navigator& n = *navigator;
    ClearDestination(n.destination);
    ClearDestination(n.requested);
    ClearDestination(n.cruiseOrigin);
    ByteArrayFree(&n.maneuverList);
    ByteArrayInit(&n.maneuverList, 8);
    SpaceObject* const owner = n.owner;
    if (owner && !LoadingGame) {
        owner->GetPosition(&n.nextX, &n.nextY);
        n.destination.x = n.nextX;
        n.destination.y = n.nextY;
        n.destination.star = owner->GetStarIndex();
        n.contactCount = owner->HasContacts(0) ? 1 : 0;
        n.requested = n.destination;
    }
    for (int32_t i = 0; i < CountCombatManeuvers(); ++i) ByteArrayAppend(&n.maneuverList, i);
}

void DestroyNavigator(Navigator* navigator) {
    // At a reset the pooled point may already be gone.
    if (navigator->jumpPoint && IsExistingObject(navigator->jumpPoint))
        RetireJumpPoint(static_cast<JumpPoint*>(navigator->jumpPoint));
    navigator->jumpPoint = nullptr;
    // A unit that goes leaves no beacon holding it.
    if (navigator->beacon && IsExistingObject(navigator->beacon)) DropBeaconMember(navigator->beacon, navigator->owner);
    navigator->beacon = nullptr;
    ByteArrayFree(&navigator->maneuverList);
}

uint32_t GetSpeedStep() { return SpeedStep; }

SpaceObject* GetWorldJumpGate(SpaceObject* world) {
    auto* const w = dynamic_cast<World*>(world);
    return w ? w->jumpGate : nullptr;
}

void SaveNavigator(FieldWriter& io, Navigator& navigator) { Fields(io, navigator); }

bool LoadNavigator(FieldReader& io, Navigator& navigator) {
    Fields(io, navigator);
    return io.Check(InRange(navigator)) && !io.Failed();
}

