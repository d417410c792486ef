#include "command/navigation/navigator.h"

#include "engine/field_io.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "shell/prompts.h"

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
    // The owner: the navigator stays with the unit that was made for it.
    if constexpr (Io::kReading) LoadObjectRef(io);
    else SaveObjectRef(io, n.owner);
    io.Field(n.lastStepTime);
    io.Field(n.strandedDate);
    io.Field(n.stranded);
    io.Raw(n.spare, sizeof n.spare);
    io.Field(n.maneuverAim);
    TypedRefField(io, n.jumpPoint, "Jump");
}

bool OnStarTable(const Destination& d) { return d.star >= -1 && d.star < GetStarTableCount(); }

bool InRange(const Navigator& n) {
    const auto kind = [](int32_t k) { return k >= 0 && k < NavOrderKindCount; };
    return n.driveSlot >= -1 && n.goToPhase <= 3 && n.cruiseStage >= 0 && n.cruiseStage <= 3 && n.active <= 1 && n.rearAim <= 1 &&
           n.inBattle <= 1 && n.contactsChanged <= 1 && kind(n.orderKind) && kind(n.requestedKind) && n.jumpState <= 2 &&
           n.gateJump <= 1 && n.maneuverLeg >= 0 && n.maneuverLeg <= ManeuverLegCount && n.cruiseDriveCount >= 0 &&
           n.jumpDriveCount >= 0 && n.stranded <= 1 && n.maneuverAim <= 2 && OnStarTable(n.destination) &&
           OnStarTable(n.requested) && OnStarTable(n.cruiseOrigin);
}

}  // namespace

void NavigatorInit(Navigator* navigator) {
    SpaceObject* const owner = navigator ? navigator->owner : nullptr;
    if (!owner) return;
    owner->GetPosition(&navigator->nextX, &navigator->nextY);
    navigator->destination.x = navigator->nextX;
    navigator->destination.y = navigator->nextY;
    navigator->destination.star = owner->GetStarIndex();
    navigator->contactCount = owner->HasContacts(0) ? 1 : 0;
    navigator->requested = navigator->destination;
}

void NavigatorCommitMove(Navigator* navigator, SpaceObject* unit) {
    if (!navigator || !unit || !navigator->movePlanned) return;
    navigator->movePlanned = 0;
    unit->SetPosition(navigator->nextX, navigator->nextY);
    unit->headingFrame = navigator->nextHeading;
    if (navigator->nextStar >= 0 && navigator->nextStar != unit->GetStarIndex())
        unit->SpaceObjectChangeStar(navigator->nextStar);
}

void NavigatorDisrupt(Navigator* navigator, int32_t direction, int32_t speed) {
    if (!navigator) return;
    navigator->target = nullptr;
    navigator->knockBackSpeed = speed;
    navigator->driftX = speed * CosDeg(direction) / 128;
    navigator->driftY = speed * SinDeg(direction) / 128;
}

void NavigatorSlowDown(Navigator* navigator) {
    if (!navigator) return;
    navigator->knockBackSpeed -= navigator->knockBackSpeed / 4;
    navigator->driftX -= navigator->driftX / 4;
    navigator->driftY -= navigator->driftY / 4;
}

void SaveNavigator(FieldWriter& io, Navigator& navigator) { Fields(io, navigator); }

bool LoadNavigator(FieldReader& io, Navigator& navigator) {
    Fields(io, navigator);
    return io.Check(InRange(navigator)) && !io.Failed();
}

void NavigatorUpdate(SpaceObject* unit) {
    Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (navigator && navigator->orderKind == NavOrderFullStop && owner && owner->human) SetPromptDoneState3(1);
}
