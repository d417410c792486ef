/*
 * Builds the menu, status and request texts for navigation orders from one table indexed by order
 * kind. WriteText picks the object or position form of a pair and fills in the name that PlaceName
 * finds for the place. The menu text takes its place from the human player's hook, the status text
 * from the order in hand and the request text from the waiting order. Commander orders bypass the
 * table for status and request, and take the commander's mission description instead.
 */
#include "command/navigation/nav_order_texts.h"

#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "command/mission_texts.h"
#include "command/navigation/navigator.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "shell/game.h"

namespace {

// Handed out where there is no buffer to return, so callers get a readable string rather than
// null.
const char* const EmptyText = "";

// The object form and the position form of one text; a null object form means the position
// form always, a null position form the object form always.
struct TextPair {
    const char* object;
    const char* position;
};

struct KindTexts {
    TextPair menu, status, request;
    int32_t show;  // 1: the status text marks the destination
};

// The row position is the order kind, so rows must stay in the order of NavOrderKind. An empty
// string is a text that writes nothing visible, while a pair of two nulls makes WriteText report
// that there is no text. Each form is used as a printf format with the name as its one argument,
// so it may hold at most one %s.
constexpr KindTexts Texts[NavOrderKindCount] = {
    {{"Full Stop (cancel current nav order)", nullptr}, {"Stopped", nullptr}, {"Full Stop requested", nullptr}, 0},
    {{"Go to %s", "Go to %s Position"}, {"Going to %s", "Going to %s Position"},
     {"Go to %s requested", "Go to %s Position requested"}, 1},
    {{"Hold Position", nullptr}, {"Holding Position", nullptr}, {"Hold Position requested", nullptr}, 0},
    {{"Hold Position", nullptr}, {"Holding Position", nullptr}, {"Hold Position requested", nullptr}, 0},
    {{"Rotate to New Heading", nullptr}, {"Rotating to New Heading", nullptr}, {"Rotate to New Heading requested", nullptr}, 0},
    {{"", nullptr}, {"Combat Maneuver", nullptr}, {"Combat Maneuver requested", nullptr}, 0},
    {{"", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, 0},
    {{nullptr, "Thrust to %s Position"}, {nullptr, "Thrusting to %s Position"}, {nullptr, "Thrust to %s Position requested"}, 1},
    {{"", nullptr}, {nullptr, nullptr}, {"", nullptr}, 0},
    {{"", nullptr}, {"Transfering to %s", "Transfering to %s Position"},
     {"Transfer to %s requested", "Transfer to %s Position requested"}, 1},
    {{"", nullptr}, {"Returning to %s", "Returning to %s Position"},
     {"Return to %s requested", "Return to %s Position requested"}, 1},
    {{"", nullptr}, {"Attacking %s", "Attacking %s Position"}, {"Attack %s requested", "Attack %s Position requested"}, 1},
    {{"Cruise to %s", "Cruise to %s Position"}, {"Cruising to %s", "Cruising to %s Position"},
     {"Cruise to %s requested", "Cruise to %s Position requested"}, 1},
    {{"Jump to %s", "Jump to %s Position"}, {"Jumping to %s", "Jumping to %s Position"},
     {"Jump to %s requested", "Jump to %s Position requested"}, 1},
    {{"Portal to %s", nullptr}, {"Portaling to %s", nullptr}, {"Portal to %s requested", nullptr}, 1},
};

// Go to is left out, so a Go to whose place still holds a vessel reads with the vessel's name,
// while a cruise to the same place reads with the star's.
bool IsTravelKind(int32_t kind) {
    return kind == NavOrderCruiseTo || kind == NavOrderJumpTo || kind == NavOrderPortalTo;
}

// The name the place reads with, and whether it is the star's ("Position" form).
const char* PlaceName(int32_t kind, const Destination& place, const SpaceObject* unit, bool* position) {
    // A portal order is named after what the unit stands on, not after the place. These returns
    // leave position as the caller set it, which is why WriteText starts it at false.
    if (kind == NavOrderPortalTo && unit) {
        const SpaceObject* const beneath = unit->objectBeneath;
        if (beneath && IsLiveObject(beneath)) {
            // Only a wormhole keeps who knows where it leads.
            if (IsKind(beneath, "Worm") &&
                !WormholeDestinationKnown(static_cast<const Wormhole*>(beneath), unit->owner))
                return "Unknown Wormhole";
            return beneath->GetName();
        }
    }
    // The object may be gone or about to go, so its name is read only after this test has ruled
    // that out.
    const SpaceObject* const object = place.object;
    *position = !object || IsPendingDelete(object) || (IsTravelKind(kind) && object->IsVessel());
    if (*position) return GetStarName(place.star);
    return object->GetName();
}

// Writes the pair's text for the place; false when the kind has no text of this sort.
bool WriteText(const TextPair& pair, int32_t kind, const Destination& place, const SpaceObject* unit, char* buffer,
               size_t size) {
    // Returns before touching the buffer, so text written there earlier survives.
    if (!pair.object && !pair.position) return false;
    bool position = false;
    const char* name = PlaceName(kind, place, unit, &position);
    // A text with the star form only always reads the star's name.
    if (!pair.object && !position) name = GetStarName(place.star);
    // The position form needs a position form to exist; otherwise the object form is used even
    // with a star's name. A Go to without an object near the star Vega reads "Go to Vega
    // Position", a portal order "Portal to Vega".
    const char* const format = (position || !pair.object) && pair.position ? pair.position : pair.object;
    std::snprintf(buffer, size, format, name ? name : "");
    return true;
}

bool KindInTable(int32_t kind) { return kind >= 0 && kind < NavOrderKindCount; }

const Destination* HumanHook() {
    const Player* const human = GetPlayer(HumanPlayerId);
    return human ? &human->hook : nullptr;
}

}  // namespace

const char* NavOrderMenuText(int32_t kind, char* buffer, size_t size, SpaceObject* unit) {
    if (!buffer || size == 0) return EmptyText;
    buffer[0] = '\0';
    const Destination* const hook = HumanHook();
    if (!hook) return EmptyText;
    // A kind outside the table leaves the buffer empty.
    if (KindInTable(kind)) WriteText(Texts[kind].menu, kind, *hook, unit, buffer, size);
    return buffer;
}

const char* NavOrderStatusText(const Navigator* navigator, char* buffer, size_t size, int32_t* show) {
    if (!buffer || size == 0) return EmptyText;
    buffer[0] = '\0';
    if (!navigator || !navigator->owner) return buffer;
    SpaceObject* const unit = navigator->owner;
    // Written first as a fallback: a status text found below replaces it, and it remains for a
    // kind whose status pair is null, such as NavOrderTractored.
    if (unit->disruptionTicks != 0) std::snprintf(buffer, size, "Adrift");
    const int32_t kind = navigator->orderKind;
    const Destination& place = navigator->destination;
    // The mission in hand is described with mode 0; the request text describes the pending mission
    // with mode 1.
    if (kind == NavOrderCommanderOrder) {
        if (const Commander* const commander = unit->commander.get())
            std::snprintf(buffer, size, "%s", DescribeMission(commander->mission, unit, nullptr, 0, nullptr));
        return buffer;
    }
    // show is written only after this test, so a caller that passes it must give it a value
    // beforehand.
    if (!KindInTable(kind) || !WriteText(Texts[kind].status, kind, place, unit, buffer, size)) return buffer;
    if (!Texts[kind].show) {
        if (show) *show = 0;
        return buffer;
    }
    const Destination* const hook = HumanHook();
    // Compares coordinates only, so a hook at the same point gives 0 whatever object or star it
    // names.
    if (!hook) return EmptyText;
    // The player is already looking there.
    const bool looking = place.x == hook->x && place.y == hook->y;
    if (show) *show = looking ? 0 : 1;
    return buffer;
}

const char* NavOrderRequestText(const Navigator* navigator, char* buffer, size_t size) {
    if (!buffer || size == 0) return EmptyText;
    buffer[0] = '\0';
    if (!navigator || !navigator->owner) return EmptyText;
    SpaceObject* const unit = navigator->owner;
    // SetNavOrder numbers a request one above the order in hand, so with order 7 in hand a waiting
    // request carries 8. Equal serials mean nothing is waiting; a unit below LifeNormal gets no
    // request text either.
    if (navigator->requested.serial == navigator->destination.serial || unit->lifeState < LifeNormal) return EmptyText;
    const int32_t kind = navigator->requestedKind;
    if (kind == NavOrderCommanderOrder) {
        if (const Commander* const commander = unit->commander.get())
            std::snprintf(buffer, size, "%s requested",
                          DescribeMission(commander->pendingMission, unit, nullptr, 1, nullptr));
        return buffer;
    }
    // Reads the requested place, not the current destination, since the two can differ until the
    // navigator takes the request over.
    if (KindInTable(kind)) WriteText(Texts[kind].request, kind, navigator->requested, unit, buffer, size);
    return buffer;
}
