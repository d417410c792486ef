/*
 * Keeps the human player's focus unit, previous focus and hook usable while the objects they point
 * at die, vanish or change hands. The pointers live in the player's record and are repaired when
 * read: the getters check them and replace or clear a stale one. SetFocusUnit and SetHumanHook are
 * the writing side. The view follows through AutoCenterOnFocus and TrackFocusUnit.
 */
#include "players/focus_unit.h"

#include "command/destination.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/player_services.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {


bool IsGone(const SpaceObject* object) { return !object || IsPendingDelete(object) || !IsLiveObject(object); }

SpaceObject* FirstLive(const PtrList& list) {
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&list, i);
        if (IsLiveObject(unit)) return unit;
    }
    return nullptr;
}

}  // namespace

SpaceObject* FirstLiveUnitOf(const Player* player) {
    if (!player) return nullptr;
    // The current focus wins while live, so callers that want a different unit must clear it
    // first.
    if (IsLiveObject(player->focusUnit)) return player->focusUnit;
    // A replacement the player did not pick: the main view does not follow it.
    if (player == GetHumanPlayer() && IsPageShown(MainViewPageId)) AutoCenterOnFocus = 0;
    if (SpaceObject* ship = FirstLive(player->starships)) return ship;
    if (SpaceObject* world = FirstLive(player->worlds)) return world;
    return FirstLive(player->reservedLists[0]);
}

SpaceObject* FirstLiveUnit() { return FirstLiveUnitOf(GetHumanPlayer()); }

SpaceObject* GetFocusUnit() {
    Player* const player = GetHumanPlayer();
    if (!player) return nullptr;
    if (player->focusUnit && IsGone(player->focusUnit)) {
        // Cleared before the search because a unit pending deletion counts as gone here, yet could
        // still pass the live test in FirstLiveUnitOf and be chosen again. A focus that is already
        // null skips this block and stays null.
        player->focusUnit = nullptr;
        player->focusUnit = FirstLiveUnit();
        TrackFocusUnit();
    }
    return player->focusUnit;
}

SpaceObject* GetPreviousFocusUnit() {
    Player* const player = GetHumanPlayer();
    if (!player) return nullptr;
    // A unit that changed owner is forgotten too, and the null is stored in the record.
    if (IsGone(player->previousFocus) || player->previousFocus->owner != player->id) player->previousFocus = nullptr;
    return player->previousFocus;
}

void SetFocusUnit(SpaceObject* unit) {
    Player* const player = GetHumanPlayer();
    if (!player) return;
    // For a unit that may not be selected, null included, FirstLiveUnit returns the present focus
    // if it still lives; previous and current focus then become the same unit.
    SpaceObject* chosen = IsSelectableOwnUnit(unit) ? unit : FirstLiveUnit();
    if (chosen && GetKindFlags(chosen) == KindCity) {
        SpaceObject* const world = static_cast<City*>(chosen)->world;
        chosen = IsLiveObject(world) ? world : nullptr;
    }
    player->previousFocus = player->focusUnit;
    player->focusUnit = chosen;
    // Must come after FirstLiveUnit, which can set this to 0 when it picks a replacement.
    AutoCenterOnFocus = 1;
    TrackFocusUnit();
}

void ClearFocusUnits() {
    if (Player* player = GetHumanPlayer()) {
        player->focusUnit = nullptr;
        player->previousFocus = nullptr;
    }
}

int32_t IsSelectableOwnUnit(const SpaceObject* object) {
    if (!object || object->owner != HumanPlayerId || !IsLiveObject(object)) return 0;
    constexpr uint32_t SelectableParts = KindCity | KindFreighter | KindColonyShip;
    // Without components an object qualifies by its kind flags, or else by being a bomb.
    if (!object->componentSet && !(GetKindFlags(object) & SelectableParts)) return IsKind(object, "Bomb") ? 1 : 0;
    return 1;
}

Destination* GetPlayerHook() {
    Player* const player = GetHumanPlayer();
    if (!player) return nullptr;
    Destination& hook = player->hook;
    SpaceObject* const object = hook.object;
    if (object && (IsGone(object) || (object->componentSet && object->hiddenFromViewer))) {
        // The hook's star and coordinates are still those of the old object, so the search looks
        // where it stood. The serial goes up with the replacement.
        hook.object = FindObjectAt(GetStarSystem(hook.star), hook, player->id, 0);
        ++hook.serial;
    }
    FollowHookedVessel(&hook);
    return &hook;
}

void FollowHookedVessel(Destination* hook) {
    if (!hook->object || IsGone(hook->object) || !hook->object->IsVessel()) return;
    hook->object->GetPosition(&hook->x, &hook->y);
    hook->star = hook->object->GetStarIndex();
}

void SetHumanHook(const Destination& destination) {
    Player* const player = GetHumanPlayer();
    if (!player || (!destination.object && destination.star < 0)) return;
    Destination next = destination;
    if (next.object && IsGone(next.object)) next.object = nullptr;
    // The caller's serial is ignored: a hook at 7 becomes 8 whatever the argument held.
    next.serial = player->hook.serial + 1;
    SetHook(player, next);
}

Starship* HumanFocusShip() {
    SpaceObject* const focus = GetHumanPlayer() ? GetFocusUnit() : nullptr;
    return focus && focus->kindFlags == KindStarship ? static_cast<Starship*>(focus) : nullptr;
}

World* HumanFocusWorld() {
    SpaceObject* const focus = GetHumanPlayer() ? GetFocusUnit() : nullptr;
    return focus && focus->kindFlags == KindWorld ? static_cast<World*>(focus) : nullptr;
}
