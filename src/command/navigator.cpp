/*
 * Carries out a planned move, keeps a unit's drift, and saves and loads the navigator. A plan
 * waits in the next point, heading and star until NavigatorCommitMove applies it and clears its
 * mark, so it takes effect once. A disruption sets the drift that slowing down then wears away.
 */
#include "command/navigator.h"

#include "engine/field_io.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"

namespace {

// Saving and loading share this one list, so their field order cannot drift apart; reordering it
// would misread existing saves.
template <class Io>
void Fields(Io& io, Navigator& n) {
    ObjectRefField(io, n.target);
    if constexpr (Io::kReading) LoadDestination(io, &n.destination);
    else SaveDestination(io, n.destination);
    io.Field(n.orderKind);
    io.Field(n.orderState);
    io.Field(n.enemyNear);
    io.Field(n.driftX);
    io.Field(n.driftY);
    io.Field(n.driftSpeed);
}

}  // namespace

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
    navigator->driftSpeed = speed;
    navigator->driftX = speed * CosDeg(direction) / 128;
    navigator->driftY = speed * SinDeg(direction) / 128;
}

void NavigatorSlowDown(Navigator* navigator) {
    if (!navigator) return;
    // Each call takes off a quarter, so 100 becomes 75 and then 57. Integer division leaves values
    // from -3 to 3 unchanged.
    navigator->driftSpeed -= navigator->driftSpeed / 4;
    navigator->driftX -= navigator->driftX / 4;
    navigator->driftY -= navigator->driftY / 4;
}

void SaveNavigator(FieldWriter& io, Navigator& navigator) { Fields(io, navigator); }

bool LoadNavigator(FieldReader& io, Navigator& navigator) {
    Fields(io, navigator);
    return !io.Failed();
}

void NavigatorUpdate(SpaceObject* unit) {
    Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (navigator && navigator->orderKind == NavOrderNone && owner && owner->human) SetPromptDoneState3(1);
}
