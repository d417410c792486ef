/*
 * Turns an order kind and a place into a pending request on the navigator, leaving the order in
 * hand untouched. The place is copied first and the copy adjusted, so the caller's destination
 * keeps its values.
 */
#include "command/nav_orders.h"

#include "command/navigator.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"

void SetNavOrder(Navigator* navigator, int32_t kind, const Destination& place) {
    if (!navigator || (place.object && IsPendingDelete(place.object))) return;
    navigator->requestedKind = static_cast<int16_t>(kind);
    const int32_t serial = navigator->destination.serial + 1;
    navigator->requested = place;
    SpaceObject* const unit = navigator->owner;
    if (unit) navigator->contactCount = static_cast<uint8_t>(unit->HasContacts(1));
    const bool moves =
        kind == NavOrderCruiseTo || kind == NavOrderGoTo || kind == NavOrderThrustTo || kind == NavOrderJumpTo;
    SpaceObject* const object = navigator->requested.object;
    if (moves && object && (IsPendingDelete(object) || object->IsVessel())) navigator->requested.object = nullptr;
    // Measured from where the unit stands now: 511 away becomes a Go to, 512 stays a cruise.
    if (kind == NavOrderCruiseTo && unit) {
        int32_t x = 0, y = 0, distance = 0;
        unit->GetPosition(&x, &y);
        GetDirectionDistance(x, y, navigator->requested.x, navigator->requested.y, &distance);
        if (distance < 512) navigator->requestedKind = NavOrderGoTo;
    }
    // Set last, since copying the place brought its own serial along.
    navigator->requested.serial = serial;
}
