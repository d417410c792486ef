/*
 * Keeps one shared set of button handlers and turns a click on one into a navigation order. The
 * click copies the human player's hook, swaps in the partner end for a portal order given on a
 * wormhole, tags the copy and hands it to SetNavOrder.
 */
#include "command/navigation/nav_buttons.h"

#include <array>

#include "command/navigation/navigator.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "shell/game.h"

namespace {

// The static array is filled once, on the first call, and stays in place, so pointers into it
// remain valid.
std::array<NavigationButtonHandler, NavigationButtonCount>& Handlers() {
    static std::array<NavigationButtonHandler, NavigationButtonCount> handlers = [] {
        std::array<NavigationButtonHandler, NavigationButtonCount> made;
        for (NavigationButtonHandler& h : made) NavigationButtonHandlerInit(&h);
        return made;
    }();
    return handlers;
}

}  // namespace

void NavigationButtonHandlerInit(NavigationButtonHandler* handler) {
    handler->kind = 0;
    handler->code = 0;
    handler->flags[0] = handler->flags[1] = 0;
}

NavigationButtonHandler* GetNavigationButtonHandler(int32_t index) {
    if (index < 0 || index >= NavigationButtonCount) return nullptr;
    return &Handlers()[static_cast<size_t>(index)];
}

// Returns 1 once an order has been handed on, 0 for other input or when no live unit with a
// navigator has the focus.
uint32_t NavigationButtonHandler::OnEvent(Button*, uint32_t type) {
    if (type != NavigationClick) return 0;
    Player* const human = GetPlayer(HumanPlayerId);
    SpaceObject* const unit = human ? human->focusUnit : nullptr;
    if (!IsLiveObject(unit) || !unit->navigator) return 0;
    Destination place = human->hook;
    // Through a wormhole the unit stands on, the portal leads to the other end.
    SpaceObject* const beneath = unit->objectBeneath;
    // The kind is checked before the cast to Wormhole; without a partner the hooked place is kept.
    if (kind == NavOrderPortalTo && beneath && IsLiveObject(beneath) && IsKind(beneath, "Worm")) {
        if (Wormhole* const partner = WormholePartner(static_cast<Wormhole*>(beneath))) {
            place.object = partner;
            partner->GetPosition(&place.x, &place.y);
            place.star = partner->GetStarIndex();
        }
    }
    // Replaces whatever param the hook carried.
    place.param = PlayerOrderTag;
    SetNavOrder(unit->navigator.get(), kind, place);
    return 1;
}
