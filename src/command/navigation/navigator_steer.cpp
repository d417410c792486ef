// Movement between date units: the commit of the planned point and heading, the per-frame glide
// toward them, and the knock-back of a disrupted unit.
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/app.h"
#include "engine/trig.h"
#include "galaxy/jump_points.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "technology/component_set.h"
#include "technology/components/tractor.h"

namespace {

// The result is used as a divisor, so a frame rate of zero becomes 1.
int32_t FramesPerDateUnit() { return FramesPerSecond ? static_cast<int32_t>(FramesPerSecond) : 1; }

// A unit that crossed into another star system's cells is filed there.
void RefileByGrid(SpaceObject* unit, int32_t x, int32_t y) {
    const int32_t cell = GetGalaxyGridCell(x, y);
    // A cell of -1 belongs to no system, and the unit then stays filed where it was.
    if (cell != -1 && cell != unit->GetStarIndex()) unit->SpaceObjectChangeStar(cell);
}

// The jump point follows the unit to where it lands.
void MoveJumpPointToOwner(Navigator* n) {
    auto* const point = static_cast<JumpPoint*>(n->jumpPoint);
    if (!point) return;
    n->owner->GetPosition(&point->x, &point->y);
    const int32_t star = n->owner->GetStarIndex();
    if (point->star == star) return;
    // The old system is looked up through point->star, so the removal has to come before that
    // field changes.
    if (StarSystem* const from = GetStarSystem(point->star)) StarSystemRemoveObject(from, point);
    point->star = static_cast<int16_t>(star);
    if (StarSystem* const to = GetStarSystem(star)) StarSystemAddObject(to, point);
}

}  // namespace

// Elapsed 0 plans the glide from the present position to the next point; later frames place the
// unit along it.
void NavigatorSteer(Navigator* navigator, int32_t elapsed, int32_t) {
    Navigator* const n = navigator;
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner || owner->lifeState <= LifeHidden) return;
    const int32_t f = FramesPerDateUnit();
    if (elapsed == 0) {
        int32_t x = 0, y = 0;
        owner->GetPosition(&x, &y);
        n->driftX = n->nextX - x;
        n->driftY = n->nextY - y;
        // Steps are kept in 1/128 units to save the fraction: 60 units over 30 frames give 60 *
        // 128 / 30 = 256, or 2 units a frame.
        n->frameStepX = n->driftX * 128 / f;
        n->frameStepY = n->driftY * 128 / f;
        n->frameTurn = AngleUnitsDifference(n->desiredHeading, n->heading) / f;
        return;
    }
    // Positions are counted back from the target, so rounding shrinks as frames pass and the last
    // frame, with r = 0, lands exactly on the next point.
    const int32_t r = f - elapsed;
    const int32_t x = (n->nextX * 128 - n->frameStepX * r) / 128;
    const int32_t y = (n->nextY * 128 - n->frameStepY * r) / 128;
    owner->SetPosition(x, y);
    n->heading = WrapAngleUnits(n->desiredHeading - n->frameTurn * r);
    RefileByGrid(owner, x, y);
}

void NavigatorCommitMove(Navigator* navigator) {
    Navigator* const n = navigator;
    SpaceObject* const owner = n ? n->owner : nullptr;
    if (!owner) return;
    int32_t x = n->nextX, y = n->nextY;
    // The day after the jump date is the landing: the planned point gives way to the destination.
    if (n->jumpState != 0 && GetCurrentDate() == n->jumpDate + 1) {
        MoveJumpPointToOwner(n);
        n->nextX = x = n->destination.x;
        n->nextY = y = n->destination.y;
        ++n->moveCount;
        // A ship in tow lands with its holder.
        if (ComponentSet* const set = owner->componentSet.get()) {
            if (SpaceObject* const held = GetTractoredObject(set); held && held->navigator) {
                // The towed object is put in its holder's grip first, and then its own planned
                // move is committed.
                HoldTractoredObject(set);
                NavigatorCommitMove(held->navigator.get());
            }
        }
    }
    n->heading = n->desiredHeading;
    owner->SetPosition(x, y);
    RefileByGrid(owner, x, y);
    const SpaceObject* const beneath = owner->objectBeneath;
    // The object beneath is looked up again when moveCount has changed since the last lookup or
    // when the known object is no longer live.
    if (n->moveCount != n->beneathMoveCount || (beneath && !IsLiveObject(beneath))) {
        n->beneathMoveCount = n->moveCount;
        owner->UpdateObjectBeneath();
    }
}

void NavigatorDisrupt(Navigator* navigator, int32_t direction, int32_t force) {
    Navigator* const n = navigator;
    if (!n) return;
    if (n->jumpState == 2 && n->owner) {
        // Already jumped: it stays where it landed.
        n->destination.object = nullptr;
        n->owner->GetPosition(&n->destination.x, &n->destination.y);
        n->destination.star = n->owner->GetStarIndex();
        RetireNavigatorJumpPoint(n);
        return;
    }
    // A jump still in preparation is called off, and the unit is then knocked back like any other.
    if (n->jumpState == 1) {
        n->jumpState = 0;
        RetireNavigatorJumpPoint(n);
    }
    n->driftDirection = static_cast<int16_t>(direction);
    n->knockBackSpeed = force;
    // This cancels the order but leaves knockBackSpeed alone, which NavigatorSlowDown then works
    // off call by call.
    NavigatorStop(n, n->owner);
}

void NavigatorSlowDown(Navigator* navigator) {
    Navigator* const n = navigator;
    if (!n || !n->owner || n->knockBackSpeed == 0) return;
    const int32_t speed = n->knockBackSpeed;
    // The loss shrinks with the speed: 120 goes to 100, then 90 and on down by tens to 30, then 29
    // and by ones to 0.
    n->knockBackSpeed -= speed > 100 ? 20 : (speed > 30 ? 10 : 1);
    // Sine and cosine are scaled by 128, hence the division.
    n->driftX = n->knockBackSpeed * CosDeg(n->driftDirection) / 128;
    n->driftY = n->knockBackSpeed * SinDeg(n->driftDirection) / 128;
    int32_t x = 0, y = 0;
    n->owner->GetPosition(&x, &y);
    n->nextX = x + n->driftX;
    n->nextY = y + n->driftY;
    // The drifting unit spins 60 degrees a call: from 330 it turns to 30.
    n->desiredHeading = DegreesToAngle(WrapDegrees(AngleToDegrees(n->heading) + 60));
    ++n->moveCount;
}
