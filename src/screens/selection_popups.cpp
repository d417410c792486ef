/*
 * Runs three popup lists of space objects: the focus unit's targets, the units it may hail, and
 * the worlds and ships of the human player's ally. Each Draw reads the current list, works out the
 * popup's top from the number of rows so that it grows upwards from a fixed bottom line, and
 * rebuilds the buttons. Target and hail rows remember a unit by pointer and serial, which a click
 * checks again before hooking the unit and returning to the page behind. Allied rows carry only an
 * index and look the unit up when clicked.
 */
#include "screens/selection_popups.h"

#include <cstdio>
#include <memory>

#include "command/commander.h"
#include "command/destination.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/technology.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

// Index in the target list of the unit on the first row. Scrolling, drawing and clicking all use
// it, and TargetPopupRows brings it back into range before each drawing.
int32_t TargetFirstShown = 0;
// Set by TargetPopupRows when the targets do not fit on nine rows; ScrollTargets does nothing
// while it is 0.
int32_t TargetHasScroll = 0;

namespace {

// The popups are owned here. The row handlers reach their rows through these pointers, so they
// test them for null first.
std::unique_ptr<TargetSelectPopup> gTargetPopup;
std::unique_ptr<HailSelectPopup> gHailPopup;
std::unique_ptr<AlliedUnitsPopup> gAlliedPopup;

constexpr int32_t RowLook = 6;
constexpr int32_t ColumnLook = 11;
constexpr int32_t RowHeight = 16;
// One less than RowHeight, so neighbouring rows share a pixel line.
constexpr int32_t RowStep = 15;
constexpr int32_t TargetsShown = 9;
constexpr int32_t AlignCentre = 0;
constexpr int32_t PopupBottomLine = 539;

// Null without a focus unit or without its component set. The list belongs to the focus unit, so
// callers fetch it anew each time and do not keep the pointer.
const PtrList* FocusTargets() {
    const SpaceObject* const focus = GetFocusUnit();
    return focus && focus->componentSet ? &focus->componentSet->targets : nullptr;
}

// The list lives in the commander, but it counts only while the unit also has a hail state;
// lacking either gives null, which differs from an empty list.
const PtrList* FocusHailList() {
    const SpaceObject* const focus = GetFocusUnit();
    return focus && focus->hailState && focus->commander ? &focus->commander->hailCandidates : nullptr;
}

// A null title leaves the top lines free; the allied popup uses this to write three lines of its
// own.
void DrawFrame(Page* page, const char* title) {
    DrawSkinBorder(FrameBuffer, &page->outer);
    DrawSplashBackground(FrameBuffer, &page->inner);
    DrawRectOutline(FrameBuffer, &page->inner, UiColours[Charcoal], 0);
    if (!title) return;
    const Rect line{page->inner.x0, page->inner.y0, page->inner.x1, page->inner.y0 + 14};
    DrawString(&line, UiColours[Silver], 2, AlignCentre, title, 1);
}

void DrawButtons(Page* page) {
    for (Button* b = page->buttons; b; b = b->next) {
        RefreshButton(b, 1);
        DrawButton(b, 0);
    }
    // The hovered button may belong to another page, so it is looked for in this list first. The
    // highlight comes after all the rows so that the overlapping neighbours do not paint over it.
    if (Button* const hovered = GetHoverButton())
        for (Button* b = page->buttons; b; b = b->next)
            if (b == hovered) DrawButtonHighlight(hovered);
}

// The pointer must be cleared as well, because Draw starts appending at the address of buttons and
// expects an empty list.
void ResetButtons(Page* page) {
    FreeButtonList(page->buttons);
    page->buttons = nullptr;
}

// The unit's row as the target and hail lists show it.
void LabelUnitRow(Button* row, const UnitRowRef& ref, const char* text) {
    const SpaceObject* const unit = ref.Live();
    // Liveness is settled before the owner is read: a unit that has gone since the row was set
    // gets a grey notice instead.
    if (!unit) {
        row->labels[0].text = "No longer valid";
        SetAllColours(row, UiColours[DarkGrey]);
        return;
    }
    row->labels[0].text = text;
    uint16_t colour = PlayerColour(unit->owner, -1);
    const Destination* const hook = GetPlayerHook();
    // The unit the player has hooked flashes between its owner's colour and silver, which makes it
    // easy to find in the list.
    if (hook && hook->object == unit && Blink(1)) colour = UiColours[Silver];
    SetAllColours(row, colour);
}

// Hooks the unit, centres the solar view on it and goes back to the page that opened the list.
void PickUnit(SpaceObject* unit, int32_t backPage) {
    // The destination starts out with only the object. RefreshDestination has to run before the
    // hook is set and the view moved, since both use the filled-in place.
    Destination place = InitDestination();
    place.object = unit;
    place.serial = 1;
    RefreshDestination(&place);
    SetHumanHook(place);
    SelectStarSystemView(place.star, place.x, place.y, 1);
    ShowPage(backPage, -1);
}

class TargetRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Selects a target to fire at.");
            return 0;
        }
        // The list is fetched again because it may have changed since the rows were drawn. The
        // slot is checked against the nine stored rows and against the present list: with 14
        // targets and TargetFirstShown at 9, slot 5 would be item 14 and is refused.
        const PtrList* const targets = FocusTargets();
        const intptr_t slot = button->userValue;
        if (!IsGameInProgress() || IsButtonUnavailable(button) || !GetHumanPlayer() || !targets || slot < 0 ||
            slot >= TargetsShown || TargetFirstShown + slot >= PtrListCount(targets) || !gTargetPopup)
            return 0;
        PlaySample(SoundTable[SoundClick], 0);
        // Takes the unit remembered at drawing time, not the list's present entry, so a list that
        // has shifted cannot swap in a unit the player did not click.
        if (SpaceObject* const unit = gTargetPopup->rows[slot].Live()) PickUnit(unit, WeaponsPageId);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
};

class HailRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Selects a unit to hail.");
            return 0;
        }
        const intptr_t slot = button->userValue;
        // Here the slot is checked only against the row store; Live() below decides whether the
        // remembered unit can still be picked.
        if (!IsGameInProgress() || IsButtonUnavailable(button) || !GetHumanPlayer() || !FocusHailList() ||
            slot < 0 || slot >= HailRowLimit || !gHailPopup)
            return 0;
        PlaySample(SoundTable[SoundClick], 0);
        if (SpaceObject* const unit = gHailPopup->rows[slot].Live()) PickUnit(unit, CommunicationsPageId);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
};

// Null when there is no human player, no relations or no ally; an ally id of 0 means none.
const Player* HumanAlly() {
    const Player* const human = GetHumanPlayer();
    const int32_t ally = human && human->relations ? GetAllyId(human->relations.get()) : 0;
    return ally ? GetPlayer(ally) : nullptr;
}

// A world row holds -(i + 1) for the ally's world i, a ship row j for its ship j.
SpaceObject* AlliedUnitOf(const Player* ally, intptr_t value) {
    // For example -1 is world 0, -3 is world 2 and 0 is ship 0. The shift by one keeps world 0
    // apart from ship 0.
    return value < 0 ? PlayerWorldAt(ally, static_cast<int32_t>(-value - 1))
                     : PlayerStarshipAt(ally, static_cast<int32_t>(value));
}

class AlliedUnitHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Centers view to this allied starship or world\nwhen the solar view is being displayed. Sets the\nhook "
                "position (flashing box around star) when the\nstar map is displayed.\n\nDisplays the current starship "
                "mission or what's on\ntop of the world's production queue, accordingly.");
            return 0;
        }
        // The ally is looked up at the click, since the alliance may have ended after the rows
        // were drawn.
        const Player* const ally = HumanAlly();
        if (IsButtonUnavailable(button) || !GetHumanPlayer() || !ally) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        // The ally's lists hold only units that exist; the registry is asked all the same.
        SpaceObject* const unit = AlliedUnitOf(ally, button->userValue);
        if (!unit || !IsExistingObject(unit)) return 0;
        // Without the main view on screen the click only moves the hook; with it, the hook stays
        // put and the view itself is centred on the unit.
        if (!IsPageShown(MainViewPageId)) {
            Destination place = InitDestination();
            place.object = unit;
            place.serial = 1;
            RefreshDestination(&place);
            SetHumanHook(place);
        } else {
            AutoCenterOnFocus = 0;
            CenterViewOnObject(unit);
        }
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
};

// One handler serves all the target rows. Being a function-local static it is made on first use
// and outlives the buttons; the two functions below work the same way.
TargetRowHandler& TargetRows() {
    static TargetRowHandler handler;
    return handler;
}

HailRowHandler& HailRows() {
    static HailRowHandler handler;
    return handler;
}

AlliedUnitHandler& AlliedRows() {
    static AlliedUnitHandler handler;
    return handler;
}

// Direction 0 goes back and anything else goes forward, nine targets at a time, stopping at the
// ends. With 14 targets the first row goes from 0 to 9, cut back to 5 so that the last page is
// full, and from 5 back to 0. Only the redraw flag is set; the buttons change at the next Draw.
void ScrollTargets(int32_t direction) {
    const PtrList* const targets = FocusTargets();
    if (!TargetHasScroll || !GetHumanPlayer() || !targets) return;
    const int32_t n = PtrListCount(targets);
    if (direction == 0) {
        TargetFirstShown -= TargetsShown;
        if (TargetFirstShown < 0) TargetFirstShown = 0;
    } else {
        TargetFirstShown += TargetsShown;
        if (TargetFirstShown + TargetsShown >= n) TargetFirstShown = n - TargetsShown;
    }
    if (gTargetPopup) gTargetPopup->redraw = 1;
}

}  // namespace

// The serial is copied so that Live() can later tell whether the pointer still names the same
// unit. A null unit gives an empty reference.
void UnitRowRef::Set(SpaceObject* unit) {
    object = unit;
    serial = unit ? unit->serial : 0;
}

SpaceObject* UnitRowRef::Live() const {
    // The serial first: the pointer may name a freed object, or a new one at the same address.
    if (!object || ObjectBySerial(serial) != object) return nullptr;
    // Being in the registry is not enough: a unit that is registered but no longer live also
    // counts as gone.
    return IsLiveObject(object) ? object : nullptr;
}

// Returns the number of rows including "Back to Weapons", and updates both scroll variables on the
// way. Nine targets give 10 rows without scrolling; ten or more give 11: nine targets, the scroll
// row and the back row.
int32_t TargetPopupRows(int32_t n) {
    if (TargetFirstShown < 0) TargetFirstShown = 0;
    if (n + 1 <= TargetsShown + 1) {
        TargetHasScroll = 0;
        TargetFirstShown = 0;
        return n + 1;
    }
    TargetHasScroll = 1;
    // Keeps the last page full when the list has shrunk: with 14 targets a start of 9 becomes 5.
    if (TargetFirstShown + TargetsShown > n) TargetFirstShown = n - TargetsShown;
    return TargetsShown + 2;
}

// Writes "name (race)", or the name alone for a unit without an owner, cut to fit size. With no
// unit the text is left untouched, so the caller must have set it to something valid beforehand.
void HailRowText(const SpaceObject* unit, char* text, int32_t size) {
    if (!unit || size <= 0) return;
    const Player* const owner = unit->owner ? GetPlayer(unit->owner) : nullptr;
    if (owner) std::snprintf(text, static_cast<size_t>(size), "%s (%s)", unit->GetName(), PlayerRaceName(owner, 0));
    else std::snprintf(text, static_cast<size_t>(size), "%s", unit->GetName());
}

// The top edges given here are provisional, as Draw moves the top to suit the number of rows; the
// hail and allied popups do the same.
TargetSelectPopup::TargetSelectPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 553, 398, 798, 540, 556, 401, 795, 537, 0xFFFFFFFFu),
      backHandler(WeaponsPageId, 1, "Returns to the Weapons popup.") {}

uint32_t TargetSelectPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

void TargetSelectPopup::Open() {
    SetFocusedButton(nullptr);
    if (const PtrList* targets = FocusTargets()) rowCount = TargetPopupRows(PtrListCount(targets));
    Draw();
}

void TargetSelectPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t TargetSelectPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    const PtrList* const targets = FocusTargets();
    // With fewer than two targets there is nothing to choose, so drawing turns into a return to
    // the Weapons popup. This can happen while the popup is open, if targets drop out.
    if (!targets || PtrListCount(targets) < 2) {
        ShowPage(WeaponsPageId, -1);
        return 0;
    }
    const int32_t n = PtrListCount(targets);
    rowCount = TargetPopupRows(n);
    // Three targets make rowCount 4 and the top 539 - 15 * 6 = 449; each further row raises it by
    // 15.
    SetPageTop(this, PopupBottomLine - RowStep * (rowCount + 2));
    DrawFrame(this, "Select a target");
    ResetButtons(this);
    Button** tail = &buttons;
    const int32_t width = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0 + 15;
    const int32_t shown = TargetHasScroll ? TargetsShown : n;
    for (int32_t j = 0; j < shown; ++j, y += RowStep) {
        Button* const row = AppendButton(tail, GetButtonLook(RowLook), inner.x0, y, width, RowHeight);
        rows[j].Set(PtrListGetPtr<SpaceObject>(targets, TargetFirstShown + j));
        LabelUnitRow(row, rows[j], rows[j].object ? rows[j].object->GetName() : "");
        row->userValue = j;
        row->handler = &TargetRows();
    }
    if (TargetHasScroll) {
        // The last two arguments tell whether the list is at its start and at its end. With 14
        // targets the first holds at 0 and the second at 5, because 5 + 9 + 1 is over 14.
        AppendScrollRow(tail, RowLook, inner.x0, y, width, RowHeight, 1, ScrollTargets, TargetFirstShown < 1,
                        TargetFirstShown + TargetsShown + 1 > n);
        y += RowStep;
    }
    Button* const back = AppendButton(tail, GetButtonLook(RowLook), inner.x0, y, width, RowHeight);
    back->labels[0].text = "Back to Weapons";
    back->colours[0] = UiColours[Aqua];
    back->handler = &backHandler;
    DrawButtons(this);
    return 1;
}

HailSelectPopup::HailSelectPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 151, 398, 396, 540, 154, 401, 393, 537, 0xFFFFFFFFu),
      backHandler(CommunicationsPageId, 1, "Returns to the Communications page.") {}

uint32_t HailSelectPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

void HailSelectPopup::Open() {
    SetFocusedButton(nullptr);
    Draw();
}

void HailSelectPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t HailSelectPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    // The candidates are listed anew at each drawing, before FocusHailList reads them. The
    // condition matches that function's, so a list it returns here has just been renewed.
    if (SpaceObject* const focus = GetFocusUnit(); focus && focus->hailState && focus->commander)
        ListHailCandidates(focus->commander.get(), focus);
    const PtrList* const list = FocusHailList();
    // Only a missing list closes the popup; an empty one still shows the row that leads back.
    if (!list) {
        CloseModalPopup(0);
        return 0;
    }
    rowCount = PtrListCount(list) + 1;
    // The limit keeps the loop within rows and rowTexts; the extra one is the back row, which uses
    // neither.
    if (rowCount > HailRowLimit + 1) rowCount = HailRowLimit + 1;
    SetPageTop(this, PopupBottomLine - RowStep * (rowCount + 1));
    DrawFrame(this, "Select a unit to hail");
    ResetButtons(this);
    Button** tail = &buttons;
    const int32_t width = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0 + 15;
    for (int32_t j = 0; j < rowCount - 1; ++j, y += RowStep) {
        Button* const row = AppendButton(tail, GetButtonLook(RowLook), inner.x0, y, width, RowHeight);
        rows[j].Set(PtrListGetPtr<SpaceObject>(list, j));
        // Cleared first because HailRowText is skipped for a unit that is gone. The text is stored
        // in the popup since the button keeps only a pointer to it.
        rowTexts[j][0] = '\0';
        if (const SpaceObject* const unit = rows[j].Live()) HailRowText(unit, rowTexts[j], HailRowTextSize);
        LabelUnitRow(row, rows[j], rowTexts[j]);
        row->userValue = j;
        row->handler = &HailRows();
    }
    Button* const back = AppendButton(tail, GetButtonLook(RowLook), inner.x0, y, width, RowHeight);
    back->labels[0].text = "Back to Communications";
    back->colours[0] = UiColours[Aqua];
    back->handler = &backHandler;
    DrawButtons(this);
    return 1;
}

AlliedUnitsPopup::AlliedUnitsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 509, 398, 799, 540, 512, 401, 796, 537, 0xFFFFFFFFu) {}

uint32_t AlliedUnitsPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

void AlliedUnitsPopup::Open() {
    // Draw can leave early, before it rebuilds the list, so buttons from the last opening are
    // dropped here.
    ResetButtons(this);
    Draw();
}

void AlliedUnitsPopup::Close() { Page::Close(); }

uint32_t AlliedUnitsPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    const Player* const ally = HumanAlly();
    // An alliance that ends while the popup is open sends the player to the Diplomacy page at the
    // next drawing.
    if (!ally) {
        ShowPage(DiplomacyPageId, -1);
        return 0;
    }
    // At most 31 rows, so that the popup's top stays on the screen.
    int32_t worlds = PlayerWorldCount(ally);
    if (worlds > AlliedRowLimit) worlds = AlliedRowLimit;
    int32_t ships = PlayerStarshipCount(ally);
    // Worlds have first claim on the rows and ships get what is left: 20 worlds and 15 ships are
    // cut to 20 and 11.
    if (worlds + ships > AlliedRowLimit) ships = AlliedRowLimit - worlds;
    rowCount = ships;
    // The four extra steps are the three text lines and the close button. A full list of 31 gives
    // 539 - 15 * 35 = 14, still on the screen.
    SetPageTop(this, PopupBottomLine - RowStep * (ships + worlds + 4));
    DrawFrame(this, nullptr);
    const Technology* const project = ally->research ? ally->research->project : nullptr;
    const char* const lines[3] = {"-- Ally's Current Research project --", project ? project->name.c_str() : "Nothing",
                                  "Select to center on Allied Unit"};
    for (int32_t i = 0; i < 3; ++i) {
        const Rect line{inner.x0, inner.y0 + RowStep * i, inner.x1, inner.y0 + RowStep * i + 14};
        // Only the middle line takes the colour of the project's category, and only if there is a
        // project; "Nothing" stays silver like the other two.
        const uint16_t colour = i == 1 && project ? CategoryColour(project->category.c_str()) : UiColours[Silver];
        DrawString(&line, colour, 2, AlignCentre, lines[i], 1);
    }
    ResetButtons(this);
    Button** tail = &buttons;
    const int32_t width = inner.x1 - inner.x0 + 1;
    // Leaves room for the three text lines of 15 pixels each.
    int32_t y = inner.y0 + 45;
    for (int32_t j = 0; j < worlds + ships; ++j, y += RowStep) {
        // Worlds come first, as -1, -2 and so on, then ships from 0. With two worlds, rows 0 to 3
        // hold -1, -2, 0 and 1, which AlliedUnitOf turns back into units.
        const intptr_t value = j < worlds ? -(j + 1) : j - worlds;
        SpaceObject* const unit = AlliedUnitOf(ally, value);
        Button* const row = AppendButton(tail, GetButtonLook(ColumnLook), inner.x0, y, width, RowHeight);
        row->markColour = static_cast<uint32_t>(-124);  // a left-aligned first column 124 wide
        row->labels[0].text = unit ? unit->GetName() : "";
        row->labels[1].text = unit ? unit->GetMissionText() : "";
        row->userValue = value;
        row->handler = &AlliedRows();
        // A missing unit, or one whose life state is below LifeLimbo, keeps its row but is greyed
        // and made display-only, so the other rows keep their places.
        const bool dead = !unit || unit->lifeState < LifeLimbo;
        SetAllColours(row, dead ? UiColours[DarkGrey] : 0);
        if (dead) row->flags = ButtonDisplayOnly;
    }
    MakeCloseButton(AppendButton(tail, GetButtonLook(RowLook), inner.x0, y, width, RowHeight));
    DrawButtons(this);
    return 1;
}

// Creates the popup on the first call and returns the same one afterwards, whatever id is passed.
// The caller must not delete it. The two functions below follow the same rule.
TargetSelectPopup* TargetSelectPopupInit(int32_t pageId) {
    if (!gTargetPopup) gTargetPopup = std::make_unique<TargetSelectPopup>(pageId);
    return gTargetPopup.get();
}

HailSelectPopup* HailSelectPopupInit(int32_t pageId) {
    if (!gHailPopup) gHailPopup = std::make_unique<HailSelectPopup>(pageId);
    return gHailPopup.get();
}

AlliedUnitsPopup* AlliedUnitsPopupInit(int32_t pageId) {
    if (!gAlliedPopup) gAlliedPopup = std::make_unique<AlliedUnitsPopup>(pageId);
    return gAlliedPopup.get();
}
