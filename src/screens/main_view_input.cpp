/*
 * Turns pointer events on the solar view into focus, hook, dragging and turning a unit. A press
 * records the pointer and whether it is on the rotate handle, drags then move the view or turn the
 * unit, and a click picks something only if no drag came before it. Picking gathers the objects
 * under the pointer into a list kept on the main view page, with a position that survives between
 * clicks, so repeated clicks on one spot step through the objects there.
 */
#include "screens/main_view_input.h"

#include <cstdlib>

#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_overlay.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/input_events.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/main_view_page.h"
#include "screens/solar_view_nav.h"
#include "screens/star_map_state.h"
#include "screens/status_area.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

const char* const WelcomeHelp =
    "Welcome to Quorvane\n\nThe game features extensive in-game help. Remember\nto get help on everything "
    "(Shift+Click), including\nthe non-button areas of popups. The fact that you\nfound this message is a good "
    "start.\n\nEnjoy the game.";

const char* const SolarViewHelp =
    "The current solar view. Its name is show at the top-right of the screen.\n\nIf you hold the left mouse button "
    "down you can drag the view.\nAn overlay of the star system will appear to help guide you.\n\nLeft clicking "
    "here has a couple of functions depending on what's under the cursor:\n-it focuses on the unit under the "
    "cursor      \n-it 'hooks' the position/unit under the cursor\n\nYou can only focus on a world, starship, "
    "fighter or freighter. The Focus\ntext at the bottom-right of the screen changes and a flashing white X "
    "appears\nabove/below the unit in focus. If the unit already has the focus then it\nis hooked and the focus "
    "may go to the old focus unit (a useful shortcut).\n\nHooked positions/units may be used for targeting, "
    "navigation and a\nnumber of other commands that require a target/destination. A small flashing\ndisk will "
    "appear to mark this position. The hook position is usually set\nfor you based on the situation. You may "
    "want to change it when manually\nfiring at several possible targets or when choosing a planet to "
    "colonize.\n\nRight clicking over the solar view removes any popups on the screen.\n\nCursor-over-item text, "
    "component header explanations:        \nMISC (number of shots/crew), INTY (integrity), CHRG (charge).";

const char* const TipSpotHelp =
    "Informs you that if you select this or press the Tab key\nthen a popup will appear with some tips on playing "
    "the\ngame. You can turn Tips off from the Game Options screen.\n\nPress the Tab key to bring up the last Tip "
    "when no Tip button.";

void ClosePopups() {
    CloseModalPopup(0);
    CloseOverlaysExcept(OverlayPageId);
}

// The modal popup a drag hid, shown again by the next click on the view.
struct HiddenPopup {
    // 0 means that no popup is hidden.
    int32_t pageId = 0;
    int32_t level = 0;
    Button* focused = nullptr;
};
HiddenPopup gHidden;

void ForgetHiddenPopup() { gHidden = HiddenPopup{}; }

// Tests the pointer against the object's box at its screen position. Widening makes small objects
// easier to hit.
bool PointerOn(SpaceObject* o, bool widen) {
    Rect box{};
    o->HitTest(o->screenX, o->screenY, &box);
    if (widen) WidenSmallBox(&box);
    return PointInRect(&box, Point16{MouseX, MouseY}) != 0;
}

// Takes the pointer's offset from the view's centre in pixels and converts it in place to the
// system's coordinates.
void PointerInSystem(int32_t* x, int32_t* y) {
    *x = MouseX - ViewCentreX;
    *y = MouseY - ViewCentreY;
    ScreenToSystem(x, y);
}

// An empty pick leaves the hook as it was.
void HookAt(const Destination& d) {
    if (d.object) SetHumanHook(d);
}

// Decides between hook and focus. Empty space hooks the bare place; cities and objects that are
// not selectable own units are hooked; an own unit takes the focus, or is hooked if it has it
// already.
void ClickOnView() {
    ForgetHiddenPopup();
    const Destination* const hookNow = GetPlayerHook();
    // With no hook yet this is an empty destination, so the comparison below needs no null test.
    const Destination hook = hookNow ? *hookNow : Destination{};
    SpaceObject* const focus = GetFocusUnit();
    SpaceObject* const previous = GetPreviousFocusUnit();
    BuildPickList();
    Destination d{};
    CurrentPick(&d);
    SpaceObject* const object = d.object;
    if (!object) {
        Destination place{};
        PointerInSystem(&place.x, &place.y);
        place.star = CurrentStarSystem;
        SetHumanHook(place);
    } else if (!IsSelectableOwnUnit(object) || GetKindFlags(object) == KindCity) {
        // A second click on the hooked spot moves to the next object there. With A and B under the
        // pointer the first click hooks A, the second B and the third A again.
        if (IsSameHookSpot(d, hook)) {
            NextPick();
            CurrentPick(&d);
            HookAt(d);
        } else {
            SetHumanHook(d);
        }
    } else if (object == focus) {
        SetHumanHook(d);
        // Hands the focus back to the unit that had it before, except when the clicked object is a
        // world.
        if (previous && GetKindFlags(object) != KindWorld) SetFocusUnit(previous);
    } else {
        SetFocusUnit(object);
    }
}

}  // namespace

// Collects the visible, live objects of the current system under the pointer. The page holds two
// lists that swap roles on each call, so the new one can be compared with the last to see whether
// the pick position still means the same object.
void BuildPickList() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return;
    PtrList* const previous = &page->pickLists[page->currentPickList];
    page->currentPickList = static_cast<int16_t>(1 - page->currentPickList);
    PtrList* const list = &page->pickLists[page->currentPickList];
    PtrListClear(list);
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (!system) return;
    int32_t n = 0;
    auto take = [&](SpaceObject* o) {
        // A change at or before the pick position starts the stepping again; a later one does not
        // matter. With A, B, C before, position 2 and now A, C, the second entry differs and the
        // position returns to 0.
        const uintptr_t before = PtrListGetAt(previous, n);
        if (n < PtrListCount(previous) && before != reinterpret_cast<uintptr_t>(o) && n <= page->pickPosition)
            page->pickPosition = 0;
        PtrListAppendPtr(list, o);
        ++n;
    };
    // Mobile objects are taken before stationary ones, so a unit is offered before the body behind
    // it. Both lists are read from their end.
    for (int32_t i = PtrListCount(&system->mobile) - 1; i >= 0; --i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (IsStateLive(o) && o->IsVisibleTo(HumanPlayerId) && !o->hiddenFromViewer && PointerOn(o, true)) take(o);
    }
    for (int32_t i = PtrListCount(&system->stationary) - 1; i >= 0; --i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (IsStateLive(o) && o->IsVisibleTo(HumanPlayerId) && PointerOn(o, false)) take(o);
    }
    // Catches a list that only got shorter: A, B at position 1 followed by A alone shows no
    // difference above, but position 1 is now past the end.
    if (page->pickPosition >= PtrListCount(list)) page->pickPosition = 0;
}

// Gives an empty destination when nothing is picked. Callers test its object.
void CurrentPick(Destination* out) {
    *out = Destination{};
    const MainViewPage* const page = MainViewPagePtr;
    if (!page) return;
    SpaceObject* const o = PtrListGetPtr<SpaceObject>(&page->pickLists[page->currentPickList], page->pickPosition);
    if (!o) return;
    out->object = o;
    out->star = o->GetStarIndex();
    // A celestial body covers an area, so the exact spot under the pointer is taken; other objects
    // give their own position.
    if (o->IsCelestialBody()) PointerInSystem(&out->x, &out->y);
    else o->GetPosition(&out->x, &out->y);
}

void NextPick() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return;
    // Wraps to the first entry after the last, and stays at 0 in an empty list.
    if (++page->pickPosition >= PtrListCount(&page->pickLists[page->currentPickList])) page->pickPosition = 0;
}

// Two bare places also count as the same object here, and are then told apart by distance.
int32_t IsSameHookSpot(const Destination& d, const Destination& hook) {
    if (d.object != hook.object) return 0;
    // The place on a body follows the pointer, so a click elsewhere on the same body still counts
    // as the same spot.
    if (d.object && d.object->IsCelestialBody()) return 1;
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (!system) return 0;
    int32_t ax = d.x, ay = d.y, bx = hook.x, by = hook.y;
    // Compared in screen pixels, so the tolerance does not change with the view's scale: 7 across
    // and 3 down is the same spot, 8 across is not.
    StarSystemToScreen(system, &ax, &ay);
    StarSystemToScreen(system, &bx, &by);
    return std::abs(ax - bx) < 8 && std::abs(ay - by) < 4 ? 1 : 0;
}

uint32_t MainViewInput(uint32_t type) {
    MainViewPage* const page = MainViewPagePtr;
    // Without a human player there is no unit or hook to act on; only the welcome help and closing
    // popups remain.
    if (!GetPlayer(HumanPlayerId)) {
        if (type == EventLeftClick && IsShiftDown()) ShowHelpText(WelcomeHelp);
        else if (type == EventRightClick) ClosePopups();
        return 0;
    }
    if (!page) return 0;
    if (type == EventLeftClick) {
        // The tip spot covers x 0 to 28 and y 0 to 9. It is tested before the general help because
        // it has a help text of its own.
        if (!IsGameOver() && MouseX < 29 && MouseY < 10 && AreTipsOn() && IsTipPending()) {
            if (IsShiftDown()) ShowHelpText(TipSpotHelp);
            else ShowTipsPopup();
            return 0;
        }
        if (IsShiftDown()) {
            ShowHelpText(SolarViewHelp);
            return 0;
        }
        // Level and focused button are put back before the popup is shown.
        if (gHidden.pageId) {
            SetPopupLevel(gHidden.level);
            SetFocusedButton(gHidden.focused);
            ShowPage(gHidden.pageId, -1);
            ForgetHiddenPopup();
        }
        // A click that follows a drag only ends it; otherwise letting go of the view would also
        // change the hook or focus.
        if (!page->dragging) ClickOnView();
        page->dragging = 0;
        page->rotating = 0;
        return 0;
    }
    // During a drag a right click is not handled here: it falls through to the end, where it drops
    // the hidden popup and clears the drag.
    if (type == EventRightClick && !page->dragging) {
        if (GetModalPopupId() || FrontEndOpen) ClosePopups();
        return 0;
    }
    if (type == EventLeftDrag && page->rotating) {
        // A drag that began on the prompted unit's rotate handle turns the unit.
        SpaceObject* const unit = GetPromptUnitState3();
        if (unit && unit->navigator) {
            int32_t x = 0, y = 0;
            PointerInSystem(&x, &y);
            DragRotateHeading(unit->navigator.get(), x, y);
        }
        // Marks the turn as a drag too, so the click that follows does not pick anything.
        page->dragging = 1;
        return 0;
    }
    if (type == EventLeftDrag) {
        // Only the first drag event finds a popup to hide. Its level and focus are read before
        // closing it.
        if (!gHidden.pageId && GetModalPopupId()) {
            gHidden.pageId = GetModalPopupId();
            gHidden.level = GetPopupStackDepth();
            gHidden.focused = GetFocusedButton();
            CloseModalPopup(0);
        }
        page->dragging = 1;
        page->hoveredObject = nullptr;
        // Written on each drag event of the view, so it holds the frame of the latest one.
        page->dragStartFrame = GetFrameCount();
        // The view moves four times the pointer's step: 5 pixels to the right give 20 when the
        // view follows the mouse and -20 otherwise, before the conversion to system coordinates.
        const int32_t sign = DragFollowsMouse ? 1 : -1;
        int32_t dx = sign * (MouseX - page->lastPointerX) * 4;
        int32_t dy = sign * (MouseY - page->lastPointerY) * 4;
        ScreenToSystem(&dx, &dy);
        SelectStarSystemView(CurrentStarSystem, dx, dy, 0);
        // The next step is measured from here, not from the press, so movement is not counted
        // twice.
        page->lastPointerX = MouseX;
        page->lastPointerY = MouseY;
        AutoCenterOnFocus = 0;
        return 0;
    }
    // A press keeps the hidden popup, because the click that brings it back comes after a press.
    if (type != EventLeftPress) ForgetHiddenPopup();
    if (type == EventLeftPress) {
        int32_t x = 0, y = 0;
        PointerInSystem(&x, &y);
        // Decided only at the press, so a drag does not switch between turning and moving when the
        // pointer crosses the handle.
        page->rotating = PromptTargetAt(x, y) ? 1 : 0;
    }
    // The starting point for the first drag step.
    page->lastPointerX = MouseX;
    page->lastPointerY = MouseY;
    page->dragging = 0;
    page->hoveredObject = nullptr;
    return 0;
}

// Empties both lists, since the next BuildPickList compares against the last one and would
// otherwise read old objects.
void ResetPicks() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return;
    PtrListClear(&page->pickLists[0]);
    PtrListClear(&page->pickLists[1]);
    page->pickPosition = 0;
}
