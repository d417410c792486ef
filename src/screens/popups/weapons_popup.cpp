/*
 * Builds the popup anew on each Draw: the focus unit's component set decides which rows exist,
 * their number sets the top of the page, and the buttons are then appended from top to bottom. The
 * weapon rows take their handler, texts and colours from weaponActions, which Draw empties and
 * refills, so the button list and that list have to be renewed together. A plain click that leaves
 * the page shown ends in another Draw, which is how a changed weapon, target or switch reaches the
 * screen.
 */
#include "screens/popups/weapons_popup.h"

#include <cstdio>
#include <memory>

#include "command/commander.h"
#include "command/destination.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game_options.h"
#include "shell/key_commands.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr int32_t TargetPopupPageId = 21;
constexpr int32_t ActionHandlerCapacity = 8;
constexpr uint32_t KindFighter = 2;

std::unique_ptr<WeaponsPopup> gPopup;
// Kept outside Draw because the target row is handed a pointer to it and stays in the button list
// after Draw returns. The prefix takes 8 of the 96 bytes and the terminator one, so a name is cut
// after 87 characters.
char gTargetText[96];

// The player fires by hand: maneuvering-only control leaves the weapons to the captain.
bool ManualFiring() {
    // Only the two low bits count: 0, 2 and 3 give true and 1 gives false, so a level of 5 reads
    // as 1.
    const int32_t level = ManualControlLevel & 3;
    return level == 0 || (level & 2) != 0;
}

// Draw asks this once and uses the answer both for the row count and for the row itself, so the
// two cannot disagree.
bool OffersPointDefense(SpaceObject* unit, ComponentSet* set) {
    const Player* const owner = GetPlayer(unit->owner);
    return owner && owner->human && unit->kindFlags == KindStarship && unit->commander && GetCombatMode(unit) == 0 &&
           ManualFiring() && PointDefenseWeaponPresent(set);
}

}  // namespace

WeaponsPopup::WeaponsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 538, 398, 798, 540, 541, 401, 795, 537, 0xFFFFFFFFu),
      targetChange(TargetPopupPageId, 1, "Allows you to change the target to fire at.") {
    PtrListInit(&weaponActions, ActionHandlerCapacity);
}

WeaponsPopup::~WeaponsPopup() { ActionHandlerListDestroy(&weaponActions); }

uint32_t WeaponsPopup::OnEvent(uint32_t type, Button* button) {
    // Runs after a button has had its event and passes the handled value through unchanged. The
    // page is tested again here because the button's own handler may have closed it, and drawing
    // then would paint over whatever took its place.
    const auto redraw = [](Page* page, uint32_t type, Button*, uint32_t handled) {
        const bool click = type == EventLeftClick || type == EventRightClick;
        if (click && !IsShiftDown() && IsPageShown(page->id)) page->Draw();
        return handled;
    };
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup displays buttons for all the weapons aboard the focus unit.\n\nIf you are controlling the "
             "unit's combat then the following applies.\nEach weapon has a corresponding button. Each of these "
             "buttons allows you\nto select it as the active weapon during an attack phase. During an attack\nphase, "
             "the Weapon button text will display 'Fire' instead of 'Weapon'.\nSelecting the Fire button will fire "
             "the active weapon. The active\nweapon is shown flashing on this popup.\n\nFighters add an extra button "
             "to the Weapons popup that allows you to put all\nfighters on standby. When on standby the fighter "
             "triggers will be grayed out\nand the focus unit will consider them offline with respect to targeting. "
             "This\nis useful because fighters have a very large range and would trigger an\nauto-pause event "
             "whenever targets get close to the focus unit. While this is\ngood most of the time, sometimes you want "
             "to move in and use other weapons\nbeside your fighters.\n\nStandoffs add an extra button to the "
             "Weapons popup, allowing all\nstandoffs to be put on standby.\n\nAssault pods add an extra button that "
             "allow you to put all Assault pods on\nstandby. This allows you to ignore the assault pods until really "
             "needed.",
         .afterButton = redraw});
}

void WeaponsPopup::Open() {
    // The focus is dropped first, since Draw frees the old button list and the focused button
    // could be in it.
    SetFocusedButton(nullptr);
    Draw();
}

void WeaponsPopup::Close() {
    Page::Close();
    ReleaseActionHandlers(&weaponActions);
    SetFocusedButton(nullptr);
}

uint32_t WeaponsPopup::Draw() {
    MakeScreenViewCurrent();
    rowCount = 2;
    // The buttons go before the action handlers they point at. Both go before the early returns
    // below, so a unit that gets no rows keeps nothing from the unit drawn before it.
    FreeButtonList(buttons);
    buttons = nullptr;
    ReleaseActionHandlers(&weaponActions);
    Player* const human = GetHumanPlayer();
    SpaceObject* const unit = human ? GetFocusUnit() : nullptr;
    ComponentSet* const set = IsLiveObject(unit) ? unit->componentSet.get() : nullptr;
    if (!set) return 0;
    const uint32_t kind = unit->kindFlags;
    if (kind == KindFreighter || kind == KindColonyShip || kind == KindFighter) return 0;

    const std::vector<int8_t>& weapons = GetCategoryList(set, ListWeapons);
    for (const int8_t index : weapons) {
        Component* const c = GetComponent(set, index);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (type) type->AddActionButton("Weapons", &weaponActions, *c);
    }
    // Counted from the list and not from the weapons, as each weapon type adds its own buttons and
    // components not in use are skipped.
    const int32_t actions = PtrListCount(&weaponActions);
    // Interstellar launchers keep no count of their own yet.
    const int32_t interstellars = 0;
    const bool offersPointDefense = OffersPointDefense(unit, set);
    // Has to add up the same conditions that the blocks below test before they append a row. The 2
    // it starts from are the target row and the close button.
    rowCount += actions + (set->fighterBays ? 1 : 0) + (set->standoffLaunchers ? 1 : 0) + (interstellars ? 1 : 0) +
                (set->assaultPods ? 1 : 0) + (offersPointDefense ? 1 : 0);
    // The extra row is the title. Three weapon actions and fighter bays give 2 + 3 + 1 = 6 rows
    // and a top of 539 - 7 * 15 = 434. This comes before the painting, which works from the page's
    // rectangles.
    SetPageTop(this, 539 - (rowCount + 1) * RowStep);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawOutline(inner, UiColours[Charcoal]);

    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    const Rect titleRect = {x0, y, inner.x1, y + RowStep - 1};
    DrawString(&titleRect, UiColours[Silver], 2, 0, "Fire flashing weapon or choose another", 1);
    y += RowStep;

    Button** tail = &buttons;
    const auto row = [&](int32_t x, int32_t width) {
        return AppendButton(tail, GetButtonLook(6), x, y, width, RowHeight);
    };
    SpaceObject* target = nullptr;
    // The hooked object counts as a target only while it is live and the unit may attack it;
    // otherwise the row reads "none" in silver.
    if (set->selectedWeapon != 99) {
        SpaceObject* const hooked = human->hook.object;
        if (IsLiveObject(hooked) && UnitMayAttack(unit, hooked)) target = hooked;
    }
    std::snprintf(gTargetText, sizeof gTargetText, "Target: %s", target ? target->GetName() : "none");
    Button* const targetLine = row(x0, w - 60);
    targetLine->flags = ButtonDisabled;
    targetLine->labels[1].text = gTargetText;
    const uint16_t targetColour = target ? PlayerColour(target->owner, 0) : UiColours[Silver];
    for (uint32_t& c : targetLine->colours) c = targetColour;
    // Shares the line with the target text: with an inner area from 541 to 795, w is 255, the text
    // takes 195 pixels and this button starts at 736.
    Button* const change = row(x0 + w - 60, 60);
    change->handler = &targetChange;
    change->labels[0].text = "Change...";
    // Grey unless there is a target and at least one more to change to. Only the colour differs;
    // the handler stays attached.
    SetLabelColour(change, target && PtrListCount(&set->targets) >= 2 ? 0 : UiColours[DarkGrey]);
    y += RowStep;

    for (int32_t i = 0; i < actions; ++i, y += RowStep) {
        ActionHandler* const handler = ActionHandlerAt(&weaponActions, i);
        Button* const b = row(x0, w);
        b->handler = handler;
        for (int32_t line = 0; line < ActionTextCount; ++line) {
            b->labels[line].text = handler->texts[line];
            b->colours[line] = handler->colours[line];
        }
    }
    if (interstellars) {
        interstellarStandby.Label(row(x0, w), set);
        y += RowStep;
    }
    if (set->standoffLaunchers) {
        standoffStandby.Label(row(x0, w), set);
        y += RowStep;
    }
    if (set->fighterBays) {
        fighterStandby.Label(row(x0, w), set);
        y += RowStep;
    }
    if (set->assaultPods) {
        assaultPodStandby.Label(row(x0, w), set);
        y += RowStep;
    }
    if (offersPointDefense) {
        pointDefense.Label(row(x0, w), set);
        y += RowStep;
    }
    MakeCloseButton(row(x0, w));
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    nextUpdateFrame = 0;
    return 1;
}

// Creates the popup on the first call. Later calls return the same object and ignore pageId.
WeaponsPopup* WeaponsPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<WeaponsPopup>(pageId);
    return gPopup.get();
}
