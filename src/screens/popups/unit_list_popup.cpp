/*
 * Lists the human player's units with a choice of status text, and focuses and centres on a unit
 * when its row is clicked. Scroll position and column live in globals; the click handlers change
 * them and set the popup's redraw flag instead of drawing. Draw then clamps the scroll position,
 * fits the page height to the number of rows and rebuilds every button. Rows carry an index into
 * the player's unit list rather than a pointer, and UnitAt resolves it again at each use, so a
 * unit that is gone by the time of the click is noticed.
 */
#include "screens/popups/unit_list_popup.h"

#include <memory>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_texts.h"
#include "galaxy/world.h"
#include "galaxy/world_texts.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/skin.h"

uint8_t UnitListScrolling = 0;
int16_t UnitListTop = 0;
int16_t UnitListColumn = 0;

namespace {

constexpr int32_t RowStep = 15;
// Fourteen units plus the scroll line fill fifteen rows, the same as the longest list shown
// without scrolling, so the popup never grows beyond that.
constexpr int32_t PageRows = 14;
constexpr int32_t UnpagedLimit = 15;
constexpr int32_t ColumnLook = 11;

std::unique_ptr<UnitListPopup> gPopup;

const char* const ColumnNames[4] = {"Mission", "System", "Range", "Ratings"};

int32_t UnitCount() {
    const Player* const human = GetHumanPlayer();
    return human ? PtrListCount(&human->unitCycle) : 0;
}

// The list keeps raw pointers across date units: an entry freed since reads as none.
SpaceObject* UnitAt(int32_t index) {
    const Player* const human = GetHumanPlayer();
    auto* const unit = human ? reinterpret_cast<SpaceObject*>(PtrListGetAt(&human->unitCycle, index)) : nullptr;
    return IsExistingObject(unit) ? unit : nullptr;
}

UnitListColumnHandler& ColumnHandler() {
    // One handler serves all four column buttons, which differ only in the column number in their
    // user value.
    static UnitListColumnHandler handler;
    return handler;
}

void MakeUnitListColumnButton(Button* button, int32_t column) {
    button->handler = &ColumnHandler();
    button->userValue = column;
    button->labels[0].text = ColumnNames[column];
    SetLabelColour(button, column == UnitListColumn ? UiColours[Aqua] : 0);
}

void Redraw() {
    // Only marks the popup. The callers run from a click on one of its buttons, and Draw replaces
    // those buttons.
    if (gPopup) gPopup->redraw = 1;
}

}  // namespace

const char* UnitStatusText(SpaceObject* unit, int32_t column) {
    if (!unit) return "";
    // A starship must match its kind exactly, while a world needs only its bit set among the
    // flags. Other kinds ignore the column.
    if (unit->kindFlags == KindStarship) return StarshipMissionText(static_cast<Starship*>(unit), column);
    if (unit->kindFlags & KindWorld) return WorldRatingsText(static_cast<World*>(unit), column);
    return unit->GetMissionText();
}

// Moves the top by a page when scroll is set, and in either case clamps it and returns the number
// of rows, scroll line included. With 20 units, paging down from 0 gives 14, which is pulled back
// to 6 so that the last page is full; paging up from 6 gives -8, which becomes 0. Draw calls it
// without scrolling, so a list that has shrunk since is corrected too.
int32_t UnitListRows(int32_t scroll, int32_t down) {
    if (!GetHumanPlayer()) return 0;
    if (scroll) UnitListTop = static_cast<int16_t>(UnitListTop + (down ? PageRows : -PageRows));
    const int32_t n = UnitCount();
    if (UnitListTop < 0) UnitListTop = 0;
    // Fifteen units still fit without paging, because the scroll line would take up the row of the
    // fifteenth.
    if (n <= UnpagedLimit) {
        UnitListScrolling = 0;
        UnitListTop = 0;
        return n;
    }
    UnitListScrolling = 1;
    if (n < UnitListTop + PageRows) UnitListTop = static_cast<int16_t>(n - PageRows);
    return PageRows + 1;
}

void ScrollUnitList(int32_t down) {
    UnitListRows(1, down);
    Redraw();
}

uint32_t UnitListColumnHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    // Help is tested before availability, so a shift-click explains a disabled button as well.
    if (IsShiftDown()) {
        ShowHelpText(
            "Allows you to choose what status information will be\ndisplayed for each unit in the list. The button "
            "reflects\nwhat will be displayed for starships. Worlds display\neither what's at the top of their "
            "production queues or\ntheir ratings, if the Ratings option is selected.");
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    UnitListColumn = static_cast<int16_t>(button->userValue);
    PlaySample(SoundTable[SoundClick], 0);
    Redraw();
    return 0;
}

uint32_t UnitListRowHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(
            "Sets the unit as the focus unit and centers the solar view on it.\nThe unit displayed in your color is "
            "the unit in focus.\nExtra information about the unit is displayed beside the\nunit's name. This is only "
            "applicable to starships and worlds.\n\nAll starships show their fleet number. Depending on\nthe "
            "'Stats:' settings at the top of the popup, they can also display: \n Mission: either the current or "
            "requested                             \n System: the current star system they're in                   "
            "        \n Range: the range in Parsecs to the target destination (flashing disk)\n Ratings: Combat "
            "experience, Repair, Security and Combat initiative   \n\nWorlds can display either:                   "
            "                        \n Mission/System/Range: The top item of their production queues       \n "
            "Ratings: Research, Production/Repair, Security and Combat initiative");
        return 0;
    }
    if (!GetHumanPlayer()) return 0;
    // The list may have changed since the row was drawn, so the index can now lead to another unit
    // or to none.
    SpaceObject* const unit = UnitAt(static_cast<int32_t>(button->userValue));
    if (!unit) return 0;
    // A unit that cannot be selected does not take the focus, but the view still centres on it.
    if (IsSelectableOwnUnit(unit)) SetFocusUnit(unit);
    PlaySample(SoundTable[SoundClick], 0);
    CenterViewOnObject(unit);
    Redraw();
    return 0;
}

UnitListPopup::UnitListPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 334, 398, 639, 540, 337, 401, 636, 537, 0xFFFFFFFFu) {}

uint32_t UnitListPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

void UnitListPopup::Open() {
    FreeButtonList(buttons);
    buttons = nullptr;
    SetFocusedButton(nullptr);
    Draw();
}

void UnitListPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

void UnitListPopup::Reset() {
    UnitListScrolling = 0;
    UnitListTop = 0;
    UnitListColumn = 0;
}

uint32_t UnitListPopup::Draw() {
    MakeScreenViewCurrent();
    const Player* const human = GetHumanPlayer();
    if (!human) return 0;
    // The row count comes first because the page height depends on it, and inner is read for the
    // layout only after SetPageTop. The bottom edge stays put and the list grows upward: 3 rows
    // put the top at 539 - 15 * 4 = 479.
    rowCount = UnitListRows(0, 1);
    SetPageTop(this, 539 - RowStep * (rowCount + 1));
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    Button** tail = RestartButtons(this);
    // Neighbouring buttons overlap by one pixel to share an edge, and the last one takes up what
    // is left. For w = 300, q is 60, the columns start at offsets 59, 118, 177 and 236, and the
    // last is 64 wide, ending exactly at 300.
    const int32_t x = inner.x0, y = inner.y0, w = inner.x1 - inner.x0 + 1, q = w / 5;
    Button* const stats = AppendButton(tail, GetButtonLook(6), x, y, q, 16);
    stats->labels[0].text = "Stats:";
    stats->flags = ButtonDisabled;
    SetLabelColour(stats, UiColours[Silver]);
    for (int32_t c = 0; c < 4; ++c) {
        const int32_t left = x + (c + 1) * (q - 1);
        MakeUnitListColumnButton(AppendButton(tail, GetButtonLook(6), left, y, c == 3 ? w - 4 * q + 4 : q, 16), c);
    }
    const int32_t n = UnitCount();
    const SpaceObject* const focus = GetFocusUnit();
    const SpaceObject* const prompted = GetPromptUnitAnyState();
    for (int32_t i = 0; i < rowCount; ++i) {
        const int32_t rowY = y + RowStep * (i + 1);
        // The last row holds the two scroll buttons. Their final argument is true when there is
        // nothing further that way: with 20 units and the top at 6, 20 < 21 marks the end of the
        // list.
        if (UnitListScrolling && i == rowCount - 1) {
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x, rowY, w / 2, 16), ScrollUnitList, 0,
                             UnitListTop < 1);
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x + w / 2 - 1, rowY, w - w / 2 + 1, 16),
                             ScrollUnitList, 1, n < UnitListTop + UnpagedLimit);
            continue;
        }
        const int32_t index = UnitListTop + i;
        SpaceObject* const unit = UnitAt(index);
        Button* const row = AppendButton(tail, GetButtonLook(ColumnLook), x, rowY, w, 16);
        row->markColour = static_cast<uint32_t>(-124);
        row->markIndex = 24;
        row->handler = &rowHandler;
        row->userValue = index;
        // A unit that no longer exists keeps its row with empty texts, so the rows below stay in
        // step with their list indices.
        row->labels[0].text = unit ? unit->GetName() : "";
        row->labels[1].text = UnitStatusText(unit, UnitListColumn);
        row->labels[2].text = unit && unit->kindFlags == KindStarship ? OrdinalText(static_cast<Starship*>(unit)) : "";
        // Missing units and those in a state below LifeLimbo are for display only and skip the
        // colouring, which also keeps the code below free of null units.
        if (!unit || unit->lifeState < LifeLimbo) {
            row->flags = ButtonDisplayOnly;
            continue;
        }
        uint16_t colour = unit == focus ? PlayerColour(human->id, -1) : 0;
        // Tested after the focus colour so that it wins: a unit that is both in focus and prompted
        // alternates between the player's colour and silver.
        if (unit == prompted && Blink(0)) colour = UiColours[Silver];
        SetAllColours(row, colour);
    }
    DrawPopupButtons(this, true);
    // A disabled label draws no frame of its own.
    DrawRectOutline(FrameBuffer, &stats->rect, UiColours[Charcoal], 0);
    return 1;
}

UnitListPopup* UnitListPopupInit(int32_t pageId) {
    // Created once; a later call returns the same popup whatever pageId it passes.
    if (!gPopup) gPopup = std::make_unique<UnitListPopup>(pageId);
    return gPopup.get();
}
