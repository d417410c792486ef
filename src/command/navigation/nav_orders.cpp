#include "command/navigation/nav_orders.h"

#include <algorithm>

#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t ShortestCruise = 512;

// How far one burn of the unit's strongest ordinary drive carries it. A cruise needs more room
// than that for its first burn, or it ends where the unit stands and whoever sent it there sends
// it on the same cruise again.
int32_t LongestFirstBurn(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    if (!set) return 0;
    int32_t longest = 0;
    for (const int8_t entry : GetCategoryList(set, ListDrives)) {
        const Component* const c = GetComponent(set, entry);
        const auto* const drive = c ? dynamic_cast<const DriveType*>(ComponentType(*c)) : nullptr;
        if (drive && !drive->DriveJumpCapable()) longest = std::max(longest, drive->DriveThrust());
    }
    return longest;
}

bool IsTravel(int32_t kind) {
    return kind == NavOrderCruiseTo || kind == NavOrderGoTo || kind == NavOrderThrustTo || kind == NavOrderJumpTo;
}

}  // namespace

void SetNavOrder(Navigator* navigator, int32_t kind, const Destination& place) {
    if (!navigator || (place.object && IsPendingDelete(place.object))) return;
    SpaceObject* const unit = navigator->owner;
    const int32_t serial = navigator->destination.serial + 1;
    navigator->requested = place;
    Destination& wanted = navigator->requested;
    if (unit) navigator->contactCount = static_cast<uint8_t>(unit->HasContacts(1));
    // A travel order to something that moves goes to where it is now.
    if (IsTravel(kind) && wanted.object && (IsPendingDelete(wanted.object) || wanted.object->IsVessel()))
        wanted.object = nullptr;
    if (kind == NavOrderCruiseTo && unit) {
        int32_t x = 0, y = 0, distance = 0;
        unit->GetPosition(&x, &y);
        GetDirectionDistance(x, y, wanted.x, wanted.y, &distance);
        if (distance < ShortestCruise || distance <= LongestFirstBurn(unit)) kind = NavOrderGoTo;
    }
    navigator->requestedKind = static_cast<int16_t>(kind);
    wanted.serial = serial;
    // While the player answers this unit's prompt, the order starts at once.
    if (unit && PromptState.state == PromptOrders && GetPromptEntry(-1) == unit) NavigatorUpdate(navigator);
}

void NavDestinationOf(const Navigator* navigator, Destination& out) {
    if (!navigator->inBattle) {
        out = navigator->destination;
        return;
    }
    out.object = nullptr;
    out.x = navigator->nextX;
    out.y = navigator->nextY;
    out.star = navigator->owner ? navigator->owner->GetStarIndex() : -1;
}

Destination ManeuverOrder(const Navigator* navigator, int32_t maneuver) {
    Destination d = navigator->destination;
    d.serial = 0;
    d.x = maneuver;
    if (d.param < 0 || d.param > 2) d.param = 0;
    return d;
}
