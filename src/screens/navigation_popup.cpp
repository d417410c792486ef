/*
 * Builds and draws a popup of navigation choices for the focus unit, in one of two layouts picked
 * by ShowManeuverList: a block of texts and rows above the bottom of the screen, or a narrow
 * column of maneuver buttons. Open runs the maneuver test, sets the page's rectangles and calls
 * Draw. Draw throws the old buttons away and has one of the two layout methods chain new ones,
 * both taking their entries from NavigationPopupOpen and NavEntries. Clicks go through PopupEvent
 * and end in another Draw, so texts and entries follow the order just given.
 */
#include "screens/navigation_popup.h"

#include <cstdio>
#include <memory>

#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/nav_order_texts.h"
#include "command/navigation/navigator.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/mission_destinations.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
#include "screens/focus_buttons.h"
#include "screens/navigation_entries.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

SpaceObject* LastNavigationUnit = nullptr;

namespace {

// Compared with the whole kind value in CanNavigate, not tested as a bit.
constexpr uint32_t KindFighterFlag = 2;
constexpr int32_t RowLook = 6;
constexpr int32_t ColumnLook = 17;
constexpr int32_t ManeuverLook = 9;
// Rows are one pixel taller than their step, so neighbours share a border line.
constexpr int32_t RowHeight = 16;
constexpr int32_t RowStep = 15;
constexpr int32_t TitleFont = 2;
constexpr int32_t LineFont = 0;
constexpr int32_t AlignCentre = 0;
constexpr int32_t PageTopBase = 539;  // the page top of a popup of no rows
// The mission mode's fixed edges.
constexpr Rect MissionOuter = {508, 0, 798, 540};
constexpr Rect MissionInner = {511, 0, 795, 537};
// The combat maneuver column.
constexpr Rect ManeuverColumn = {741, 89, 799, 542};
// The same overlap as for rows: 741 + 29 = 770 for the second cell and 29 down for the next pair.
// Two cells fill the column exactly, from 741 to 799, which is 59 pixels.
constexpr int32_t ManeuverSize = 30;
constexpr int32_t ManeuverSecondX = 770;
constexpr int32_t ManeuverRowStep = 29;
constexpr int32_t ColumnRowWidth = 59;

const char* const DestinationPickHelp =
    "Allows you to select from a list of important positions in the galaxy:\nthe location of unclaimed artifacts, "
    "debris, enemy attacks and\nunexplored wormholes.\n\nThe selection can then be used in choosing a mission to "
    "that destination.\nThe normal way of choosing a mission destination is by using the Star Map\nto select a "
    "star to go to.";
const char* const CombatHelp =
    "This popup has changed to allow you to choose a navigational order.\n\nTactical combat plays an important "
    "role in the game. It's during combat\nthat the game behaves more like a turn-based game (think Chess). "
    "The\nmechanics of the game force you to plan your moves during combat.\n\nStarships are required to choose "
    "from a list of pre-programmed combat\nmaneuvers when attacking a target. The idea is to commit your "
    "starship\nto a short sequence of moves in an attempt to maneuver your starship\ninto a firing position. To "
    "this effect, each weapon has a distinct\ntargeting area, which a target must be within to be shot at. Think "
    "of\na starship like a glorified Chess piece. As starships gain combat\nexperience, their list of combat "
    "maneuvers grow.";
const char* const MissionModeHelp =
    "The top of the Navigation popup shows your current navigational order.\nIf your starship currently has a "
    "mission, then it is shown in blue\nbutton below. Selecting this button cancels the mission and sends "
    "a\nFull Stop navigational order to the starship. When the starship stops\nmoving, you'll be asked to select "
    "a new mission.\n\nFor a starship without a mission, you are presented with: a list of\npossible missions and "
    "the 'Hold Position' navigational order. The missions\nlisted may be grayed out. Missions get grayed out for a "
    "number of reasons.\nThe usual one is that the current target destination is not valid.\n\nMissions require a "
    "destination. The starship captain will always\npick a default destination which you are free to "
    "override.\n\nYou pick a destination by selecting a star from the Star Map,\nclicking on something within the "
    "main view or by using the\n'Pick an Important Mission Destination' button which only appears\nif there are "
    "important destinations (unexplored wormholes, debris).";

std::unique_ptr<NavigationPopup> gPopup;
// These keep their text between draws, so DrawMissionMode has to empty or refill each one before
// it tests them.
char gMissionLine[96];
char gRequestLine[96];
char gStatusLine[96];


// The unit must not be null; Draw tests that first. A unit that passes has a navigator, which
// DrawMissionMode relies on when it asks for the order texts.
bool CanNavigate(const SpaceObject* unit) {
    const uint32_t kind = GetKindFlags(unit);
    return unit->navigator && kind != KindFreighter && kind != KindColonyShip && kind != KindFighterFlag;
}

// A starship without a commander counts as having no mission, while units of other kinds do not
// count here. The pending mission plays no part.
bool HasNoMission(const SpaceObject* unit) {
    return GetKindFlags(unit) == KindStarship && (!unit->commander || unit->commander->mission == MissionNone);
}

// The column has one fixed rectangle for both edges. The mission mode restores the left, right and
// bottom edges but keeps the current tops, because its height depends on the row count and
// SetPageTop sets it later.
void SetMode(Page* page, bool column) {
    if (column) {
        page->outer = page->inner = ManeuverColumn;
        return;
    }
    page->outer = {MissionOuter.x0, page->outer.y0, MissionOuter.x1, MissionOuter.y1};
    page->inner = {MissionInner.x0, page->inner.y0, MissionInner.x1, MissionInner.y1};
}

// Buttons are chained in the order they are made.
class ButtonChain {
public:
    // Starts at the head of the page's list, not at its end, so the list must be empty by then.
    // Draw sees to that.
    explicit ButtonChain(Page* page) : tail_(&page->buttons) {}
    Button* Add(int32_t look, int32_t x, int32_t y, int32_t width, int32_t height) {
        return AppendButton(tail_, GetButtonLook(look), x, y, width, height);
    }

private:
    Button** tail_;
};

}  // namespace

// Takes null, so Open can pass the focus unit unchecked. The first line also guards the pointers
// that the next two follow. Unlike HasNoMission, a missing commander fails the test.
bool NavigationManeuverTest(SpaceObject* unit) {
    if (!unit || GetKindFlags(unit) != KindStarship || !unit->commander || !unit->navigator) return false;
    if (!unit->HasContacts(1) || !unit->navigator->inBattle) return false;
    return unit->commander->mission != MissionNone || IsOwnerStranded(unit);
}

// The numbers repeat MissionOuter and MissionInner except for the tops, 398 and 401, which hold
// until the first mode change or draw.
NavigationPopup::NavigationPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 508, 398, 798, 540, 511, 401, 795, 537, 0xFFFFFFFFu),
      destinationPick(MissionTargetsPageId, 1, DestinationPickHelp) {}

uint32_t NavigationPopup::OnEvent(uint32_t type, Button* button) {
    const auto help = [](Page*, uint32_t type) -> uint32_t {
        if (type == EventLeftClick && IsShiftDown()) {
            // Without a focus unit there are no contacts: the mission mode's help.
            SpaceObject* const unit = GetFocusUnit();
            ShowHelpText(unit && unit->HasContacts(1) ? CombatHelp : MissionModeHelp);
        }
        return 0;
    };
    // Draw replaces the whole button list, the clicked button included, so this hook leaves that
    // pointer alone and only passes on the result it was given.
    const auto redraw = [](Page* page, uint32_t type, Button*, uint32_t handled) {
        // An order that answered a prompt has closed the popup already.
        if (type == EventLeftClick && !IsShiftDown() && IsPageShown(page->id)) page->Draw();
        return handled;
    };
    return PopupEvent(this, type, button, {.screenView = true, .afterButton = redraw, .background = help});
}

// Runs the maneuver test even for the same unit, which Draw does not. Recording the unit here
// keeps Draw from testing it a second time.
void NavigationPopup::Open() {
    SetFocusedButton(nullptr);
    SpaceObject* const unit = GetFocusUnit();
    ShowManeuverList = NavigationManeuverTest(unit) ? 1 : 0;
    LastNavigationUnit = unit;
    // With the column's edges set before Draw, a popup that opens in the column layout skips the
    // repaint of the area under the mission layout.
    SetMode(this, ShowManeuverList != 0);
    Draw();
}

// Returns 0 and leaves the old buttons in place when there is no focus unit or it cannot navigate.
uint32_t NavigationPopup::Draw() {
    MakeScreenViewCurrent();
    SpaceObject* const unit = GetFocusUnit();
    if (!unit || !CanNavigate(unit)) return 0;
    FreeButtonList(buttons);
    buttons = nullptr;
    // Only a change of unit runs the test again, so a layout switched by hand stays while the same
    // unit keeps the focus.
    if (unit != LastNavigationUnit) {
        ShowManeuverList = NavigationManeuverTest(unit) ? 1 : 0;
        LastNavigationUnit = unit;
    }
    if (ShowManeuverList) {
        // The mission mode's picture under the column goes first.
        if (outer.x0 != ManeuverColumn.x0) RedrawUnderPage(this);
        // This call moves outer to the column, so the repaint above has to come first, while outer
        // still covers the old picture.
        DrawManeuverColumn();
    } else {
        DrawMissionMode(unit);
    }
    for (Button* button = buttons; button; button = button->next) DrawButton(button, 0);
    return 1;
}

// Lays maneuvers out two to a row and gives other entries a full row. Three maneuvers and then an
// order land at (741, 89), (770, 89), (741, 118) and (741, 147), and the next row starts at 162.
void NavigationPopup::DrawManeuverColumn() {
    SetMode(this, true);
    const int32_t count = NavigationPopupOpen();
    ButtonChain chain(this);
    int32_t y = ManeuverColumn.y0;
    // True while the left cell of a pair is filled and y still stands at that row.
    bool secondOfPair = false;
    for (int32_t i = 0; i < count; ++i) {
        NavEntry* const entry = &NavEntries[i];
        Button* button = nullptr;
        if (entry->kind == NavEntryManeuver) {
            button = chain.Add(ManeuverLook, secondOfPair ? ManeuverSecondX : ManeuverColumn.x0, y, ManeuverSize,
                               ManeuverSize);
            if (secondOfPair) y += ManeuverRowStep;
            secondOfPair = !secondOfPair;
        } else {
            // A full-width entry after an odd maneuver first steps past the half-filled row, or it
            // would cover the left cell.
            if (secondOfPair) {
                y += ManeuverRowStep;
                secondOfPair = false;
            }
            button = chain.Add(ColumnLook, ManeuverColumn.x0, y, ColumnRowWidth, RowHeight);
            y += RowStep;
        }
        NavigationPopupFill(entry, button);
    }
    // The same step after the loop, for a list that ends on an odd maneuver. With no entries at
    // all, the two closing rows sit at 89 and 104.
    if (secondOfPair) y += ManeuverRowStep;
    LabelBreakBattle(chain.Add(ColumnLook, ManeuverColumn.x0, y, ColumnRowWidth, RowHeight));
    y += RowStep;
    LabelManeuverListToggle(chain.Add(ColumnLook, ManeuverColumn.x0, y, ColumnRowWidth, RowHeight));
}

// Collects the texts and counts the rows before it draws anything, since the top edge depends on
// the count. The rows made further down must match that count.
void NavigationPopup::DrawMissionMode(SpaceObject* unit) {
    SetMode(this, false);
    if (ResearchReminder && GetPromptUnitState3() == unit) ResearchReminder = 0;
    const bool toggle = NavigationManeuverTest(unit);
    const Commander* const commander = unit->commander.get();
    const Navigator* const navigator = unit->navigator.get();

    // Stays empty without a pending mission or when GetMission finds none, and an empty text takes
    // no line.
    gMissionLine[0] = 0;
    if (commander && commander->pendingMission != MissionNone) {
        if (Mission* const pending = GetMission(commander->pendingMission))
            std::snprintf(gMissionLine, sizeof gMissionLine, "%s", pending->Describe(unit, nullptr, 2, nullptr));
    }
    NavOrderRequestText(navigator, gRequestLine, sizeof gRequestLine);
    NavOrderStatusText(navigator, gStatusLine, sizeof gStatusLine, nullptr);
    struct Line {
        const char* text;
        int32_t font;
    };
    const Line candidates[3] = {{gMissionLine, LineFont}, {gRequestLine, LineFont}, {gStatusLine, TitleFont}};
    Line lines[3];
    int32_t t = 0;
    // Packs the texts that are not empty to the front. Without a pending mission, the request text
    // becomes lines[0] and t is at most 2.
    for (const Line& line : candidates)
        if (line.text[0]) lines[t++] = line;

    // NavEntries is read only up to this count, so without a component set no entry row is made.
    const int32_t n = unit->componentSet ? NavigationPopupOpen() : 0;
    const bool noMission = HasNoMission(unit);
    int32_t d = 0;
    if (noMission) {
        BuildDestinationList();
        d = DestinationCount() > 0 ? 1 : 0;
    }
    // The 2 stands for the title and the Close row. Two texts, the destination pick and four
    // entries give 15 * (2 + 2 + 1 + 0 + 4) = 135, which puts the top at 539 - 135 = 404.
    const int32_t h = RowStep * (t + 2 + d + (toggle ? 1 : 0) + n);
    SetPageTop(this, PageTopBase - h);

    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, UiColours[Charcoal]);
    int32_t y = inner.y0;
    const Rect titleRect = {inner.x0, y, inner.x1, y + RowStep - 1};
    DrawString(&titleRect, UiColours[Silver], TitleFont, AlignCentre,
               noMission ? "Use Star Map to change mission destination"
                         : "---------------- Navigation ----------------",
               1);
    for (int32_t i = 0; i < t; ++i) {
        y += RowStep;
        const Rect lineRect = {inner.x0, y, inner.x1, y + RowStep - 1};
        DrawString(&lineRect, UiColours[Silver], lines[i].font, AlignCentre, lines[i].text, 1);
    }

    ButtonChain chain(this);
    const int32_t width = inner.x1 - inner.x0 + 1;
    // Steps down before it adds, because y still stands at the last text line, or at the title
    // when there is none.
    auto row = [&]() {
        y += RowStep;
        return chain.Add(RowLook, inner.x0, y, width, RowHeight);
    };
    if (d) {
        Button* const pick = row();
        // The handler is a member of the page, so it outlives the buttons that each draw replaces.
        pick->handler = &destinationPick;
        pick->labels[0].text = "Pick an important Mission Destination...";
        pick->colours[0] = UiColours[Aqua];
    }
    if (toggle) LabelManeuverListToggle(row());
    for (int32_t i = 0; i < n; ++i) NavigationPopupFill(&NavEntries[i], row());
    MakeCloseButton(row());
}

// The id counts only on the first call; later calls return the same popup whatever they pass.
NavigationPopup* NavigationPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<NavigationPopup>(pageId);
    return gPopup.get();
}
