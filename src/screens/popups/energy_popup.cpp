/*
 * Lists the focused unit's components that need charging as rows and turns mouse actions on a row
 * into changes to the unit's component set. Draw sizes the page from the row count and, unless a
 * drag is running, rebuilds the buttons, pairing row i with entries[i]: the button keeps the list
 * position, the handler the component pointer. Events arrive later, when the unit may have
 * changed, so OnEvent and OnDrop fetch the focused unit and its list again and check the row
 * against them before acting. They then request a redraw, which shows the new order and charges.
 */
#include "screens/popups/energy_popup.h"

#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/calendar.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/power.h"
#include "technology/item_types.h"
#include "technology/standby_switches.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t HeaderBand = 7;
// One more than RowStep, so neighbouring rows overlap by a pixel and share a border line.
constexpr int32_t RowHeight = 16;
constexpr uint32_t KindFighter = 2;

std::unique_ptr<EnergyPopup> gPopup;
char gAvailableText[32];

// Null stands for nothing to show: no human player, no live focus, or a fighter, freighter or
// colony ship. The callers here test for it instead of repeating these checks.
SpaceObject* FocusedUnit() {
    if (!GetHumanPlayer()) return nullptr;
    SpaceObject* const unit = GetFocusUnit();
    if (!IsLiveObject(unit)) return nullptr;
    const uint32_t kind = unit->kindFlags;
    return kind == KindFighter || kind == KindFreighter || kind == KindColonyShip ? nullptr : unit;
}

// The cap matches the size of the entries array, which Draw indexes with every row below this
// count. A unit without a component set has no rows.
int32_t ListedUsers(ComponentSet* set) {
    if (!set) return 0;
    const int32_t length = CategoryListLength(set, ListEnergyUsers, -1);
    return length < EnergyEntryRows ? length : EnergyEntryRows;
}

// The row count includes Close. With Close alone the height is three text lines plus one row, 4 *
// 15 = 60. With users there is also a header band of 8 + 7 = 15 pixels, so 4 users and Close take
// (5 + 4) * 15 = 135 and the top is 404. Draw must advance y by the same amounts.
void PlaceTop(Page* page, int32_t rows) {
    const int32_t h = rows < 2 ? (rows + 3) * RowStep : (rows + 4) * RowStep;
    SetPageTop(page, 539 - h);
}

}  // namespace

int32_t EnergyRowCount() {
    SpaceObject* const unit = FocusedUnit();
    return ListedUsers(unit ? unit->componentSet.get() : nullptr) + 1;
}

// Also remembers the component for later clicks. The labels point into this handler's own buffers,
// so the handler has to outlive the button; the popup's entries array sees to that. An unused or
// missing component leaves the row without labels.
void ChargeEntryHandler::LabelChargeEntry(Button* button, Component* entry, SpaceObject* unit) {
    component = entry;
    const TechnologyItem* const type = entry && entry->inUse ? ComponentType(*entry) : nullptr;
    if (!type) {
        name[0] = chargeText[0] = 0;
        return;
    }
    // A global that is raised just for the Name call below and must drop back to 0 straight after,
    // or names fetched elsewhere would be affected too.
    ShieldSidesMode = unit->IsCelestialBody() || unit->kindFlags == KindWorld ? 1 : 0;
    std::snprintf(name, sizeof name, "%s", type->Name(entry->mountSide));
    ShieldSidesMode = 0;
    const int32_t full = type->ChargeNeeded();
    // Whole percent, rounded down: a charge of 59 out of 60 gives 98. A type that needs no charge
    // would divide by zero, so its raw charge is shown instead.
    const int32_t percent = full ? entry->charge * 100 / full : entry->charge;
    std::snprintf(chargeText, sizeof chargeText, "%d%%", percent);
    button->labels[0].text = name;
    button->labels[1].text = chargeText;
    button->labels[2].text = entry->inactive ? "OFF" : nullptr;
    const uint16_t colour = PercentColour(percent);
    for (uint32_t& c : button->colours) c = colour;
    button->flags = IsStateNormal(unit) ? 0 : ButtonDisabled;
}

// Handles shift-left-click for help and plain right-click for tapping. A plain left click is not
// handled here: moving to the top is done in OnDrop.
uint32_t ChargeEntryHandler::OnEvent(Button*, uint32_t type) {
    if (type == EventLeftClick && IsShiftDown()) {
        ShowHelpText(
            "Displays the name of the component, its percent charged and its\noffline status ('OFF' if its currently "
            "offline). The button text\nis colored to reflect how much charge it has. It's green when\nfrom 75-100% "
            "charged, yellow when from 50-74% charged, orange when\nfrom 25-49% charged and red when from 0-24% "
            "charged.\n\nClick to move entry to top of list. Left-drag: moves entry.\nRight-click: tap energy for "
            "entries above");
        return 0;
    }
    if (type != EventRightClick || IsShiftDown()) return 0;
    SpaceObject* const unit = FocusedUnit();
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set || !component) return 0;
    // The row's component must still be one of the unit's charge users.
    const std::vector<int8_t>& list = GetCategoryList(set, ListEnergyUsers);
    bool listed = false;
    // Compares pointers only. The stored component is not dereferenced until it has been found in
    // the current list, since it dates from the last draw and may belong to another unit by now.
    for (const int8_t index : list) listed = listed || GetComponent(set, index) == component;
    const TechnologyItem* const kind = listed && component->inUse ? ComponentType(*component) : nullptr;
    if (!kind || kind->ChargeNeeded() == 0) return 0;
    // With no charge in the component and none stored in the set there is nothing to release. An
    // empty component still goes through while the set holds energy.
    if (component->charge == 0 && set->energyStored == 0) return 0;
    PowerDownAndRecompute(set, component->index);
    // Runs after the power-down, so that it works from the changed charges.
    ReplanPromptedFire(set);
    MarkPopupsForRedraw();
    return 1;
}

// Moves the dragged entry to the target's position in the unit's list. The position comes from the
// buttons' userValue, which Draw set to the row index.
void ChargeEntryHandler::OnDrop(Button* dragged, Button* target) {
    PlayGameSound(SoundClick);
    SpaceObject* const unit = FocusedUnit();
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set || !dragged || !target) return;
    // The list as it is now: a component lost since the draw leaves the rows' positions behind.
    std::vector<int8_t>& list = const_cast<std::vector<int8_t>&>(GetCategoryList(set, ListEnergyUsers));
    const int32_t length = static_cast<int32_t>(list.size());
    const auto from = static_cast<int32_t>(dragged->userValue);
    // A row dropped on itself goes to position 0, which is how a plain click sends an entry to the
    // top.
    const int32_t to = target == dragged ? 0 : static_cast<int32_t>(target->userValue);
    if (from < 0 || from >= length || to < 0 || to >= length) return;
    // Edits the set's own list in place through the reference, so the new order is the unit's
    // order and not just the popup's.
    MoveArrayByte(list, from, to);
    MarkPopupsForRedraw();
}

EnergyPopup::EnergyPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 528, 398, 788, 540, 531, 401, 785, 537, 0xFFFFFFFFu) {}

uint32_t EnergyPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.screenView = true,
         .help =
             "Starships and worlds may contain components that require a charge of energy to function.\nA generator "
             "supplies the energy. Most of these types of components must be fully charged\nin order to function. "
             "Therefore, it is important to get them charged up as soon as possible.\nThis popup lists all the "
             "components that require a charge, shows their current charge and\ntheir offline status. The order of "
             "the list determines the order a component gets charged,\ntop ones getting charged before lower "
             "ones.\n\nThe captain/governor manages the order of the list. It will use the unit's play style "
             "to\ndetermine which components are more important to charge than others.\n\nDefensive play style "
             "would cause the manager to favor charging weak shields rather than\nweak weapons while an Aggressive "
             "play style would favor the reverse.\n\nAn important function of this popup is the ability to tap "
             "energy from one component and\nshare it with the ones that need. You do this by right clicking a "
             "component; its energy\nwill be discharged and made available to all components above it in the list. "
             "Tapping\nenergy also releases any energy currently stored by your generators. Tapping energy has\nall "
             "kinds of uses such as transferring energy to weak shields and overloading weapons so\nthey can fire "
             "again.",
         .afterButton = [](Page*, uint32_t, Button*, uint32_t handled) { return handled | DrawDragGhost(1); },
         .background = [](Page*, uint32_t) { return DrawDragGhost(1); }});
}

// Sets the row count and the page top before the first draw; Draw works out both again, as the
// number of users can change while the popup is open.
void EnergyPopup::Open() {
    words[1] = static_cast<uint32_t>(EnergyRowCount());
    PlaceTop(this, static_cast<int32_t>(words[1]));
    Draw();
}

uint32_t EnergyPopup::Draw() {
    MakeScreenViewCurrent();
    SpaceObject* const unit = FocusedUnit();
    if (!unit) return 0;
    ComponentSet* const set = unit->componentSet.get();
    const int32_t users = ListedUsers(set);
    const int32_t rows = users + 1;
    words[1] = static_cast<uint32_t>(rows);
    PlaceTop(this, rows);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, UiColours[Charcoal]);

    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    std::snprintf(gAvailableText, sizeof gAvailableText, "%d GW Available", set ? set->energyStored : 0);
    // These three lines are the fixed part of the height that PlaceTop reckons with.
    for (const char* line : {"Left click or drag to order list", "Right click to Tap energy for items above",
                             static_cast<const char*>(gAvailableText)}) {
        const Rect rect = {x0, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
        y += RowStep;
    }
    if (rows > 1) {
        y += 8;
        // The small font fits the band above the first row, which starts 7 pixels lower.
        const Rect rect = {x0, y, inner.x1, y + HeaderBand - 1};
        DrawString(&rect, UiColours[Grey], 0, 2, "  Chrg                        Name                      Status", 1);
        y += HeaderBand;
    }
    // The drag in progress refers to one of these buttons, so the list must not be freed until it
    // ends. Until then the old buttons are drawn again as they are.
    if (!GetDragButton()) {
        FreeButtonList(buttons);
        buttons = nullptr;
        Button** tail = &buttons;
        // Null only without a set, and then users is 0 and the loop below never reads it.
        const std::vector<int8_t>* list = set ? &GetCategoryList(set, ListEnergyUsers) : nullptr;
        for (int32_t i = 0; i < users; ++i, y += RowStep) {
            Button* const row = AppendButton(tail, GetButtonLook(6), x0, y, w, RowHeight);
            row->userValue = i;
            row->handler = &entries[i];
            SetButtonDragMasks(row, 1, 1);
            entries[i].LabelChargeEntry(row, GetComponent(set, (*list)[static_cast<size_t>(i)]), unit);
        }
        MakeCloseButton(AppendButton(tail, GetButtonLook(6), x0, y, w, RowHeight));
    }
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    // Comes last so that the dragged row's ghost lies over the buttons and the highlight.
    DrawDragGhost(0);
    return 1;
}

// Creates the popup on the first call and returns the same one afterwards, ignoring a later
// pageId. The pointer stays owned here.
EnergyPopup* EnergyPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<EnergyPopup>(pageId);
    return gPopup.get();
}
