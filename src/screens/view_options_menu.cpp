// The view options menu of the top bar: eight toggles of how the solar view and the Star Map
// are drawn.
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/star_systems.h"
#include "screens/bridge_blocks.h"
#include "screens/front_end_pages.h"
#include "screens/game_options_page.h"
#include "screens/game_over_page.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/status_area.h"
#include "screens/view_settings.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

uint8_t ClutterShown = 1;

namespace {

// Null without a running game, so callers test the result before they read the system.
StarSystem* ShownSystem() { return IsGameInProgress() ? GetStarSystem(CurrentStarSystem) : nullptr; }

// One menu row: its help text, a function that writes the label from the current setting, and one
// that changes the setting. When act returns false the handler leaves the label alone and reports
// the event as not handled.
struct ViewRow {
    const char* help;
    void (*label)(Button* button);
    // Acts on a plain click (or press for the overlay row); true when it changed something.
    bool (*act)(Button* button);
    uint32_t eventType = EventLeftClick;
};

// The dark grey colour is appearance alone; a row that can be unavailable must check for that
// again when it is clicked.
void Label(Button* button, const char* text, bool available = true) {
    button->labels[0].text = text;
    button->colours[0] = available ? 0 : UiColours[DarkGrey];
}

bool OverlayAvailable() { return IsGameInProgress() && !IsGameOver() && !IsPageShown(StarMapPageId); }

void OverlayLabel(Button* b) {
    Label(b, SystemOverlayShown ? "Star System Overlay Shown" : "Star System Overlay Hidden", OverlayAvailable());
}
// Popup level 0 is set before the checks, so it takes effect even when the row then refuses to
// toggle. The overlay page is opened or closed here to match the flag.
bool OverlayAct(Button* b) {
    SetPopupLevel(0);
    if (IsButtonUnavailable(b) || b->flags != 0 || !OverlayAvailable()) return false;
    PlayGameSound(SoundTick);
    SystemOverlayShown = SystemOverlayShown ? 0 : 1;
    if (SystemOverlayShown) ShowPage(OverlayPageId, -1);
    else CloseOverlay(OverlayPageId);
    return true;
}

void RotateLabel(Button* b) {
    const StarSystem* const system = ShownSystem();
    Label(b, system && system->orientation ? "Rotate View (north up)" : "Rotate View (south up)");
}
// Flips the orientation stored in the current star system itself, so the setting belongs to that
// system and not to the menu.
bool RotateAct(Button*) {
    StarSystem* const system = ShownSystem();
    if (!system) return false;
    PlayGameSound(SoundClick);
    StarSystemFlipOrientation(system);
    return true;
}

// The shortcut letter is part of the text, and the run of spaces pushes it towards the right edge
// of the row.
void CentreLabel(Button* b) {
    Label(b, AutoCenterOnFocus ? "Auto Center               J" : "Manual Center             J");
}
bool CentreAct(Button*) {
    PlayGameSound(SoundClick);
    AutoCenterOnFocus = AutoCenterOnFocus ? 0 : 1;
    return true;
}

void ClutterLabel(Button* b) { Label(b, ClutterShown ? "Clutter Shown" : "Clutter Hidden"); }
bool ClutterAct(Button*) {
    PlayGameSound(SoundClick);
    ClutterShown = ClutterShown ? 0 : 1;
    return true;
}

void FloatingLabel(Button* b) { Label(b, FloatingTextHidden == 0 ? "Floating Text Shown" : "Floating Text Hidden"); }
// This flag stores the hidden state, so 0 means shown, the reverse of ClutterShown.
bool FloatingAct(Button*) {
    if (!IsGameInProgress()) return false;
    PlayGameSound(SoundClick);
    FloatingTextHidden = FloatingTextHidden ? 0 : 1;
    return true;
}

void RoutesLabel(Button* b) {
    const char* text = "All Freighter Routes Hidden";
    if (FreighterRouteMode == 2) text = "All Freighter Routes Shown";
    else if (FreighterRouteMode == 1) text = "My Freighter Routes Shown";
    Label(b, text);
}
bool RoutesAct(Button*) {
    PlayGameSound(SoundClick);
    // 2, 1, 0, 2, ...; a value from elsewhere above 2 counts as all routes.
    FreighterRouteMode =
        static_cast<uint8_t>(FreighterRouteMode == 0 || FreighterRouteMode > 2 ? 2 : FreighterRouteMode - 1);
    return true;
}

void NamesLabel(Button* b) { Label(b, StarNamesMode ? "All Star Map Names Shown" : "Most Star Map Names Hidden"); }
bool NamesAct(Button*) {
    PlayGameSound(SoundClick);
    StarNamesMode = StarNamesMode ? 0 : 1;
    return true;
}

void FlyoverLabel(Button* b) {
    Label(b, FlyoverInfoShown != 0 ? "Flyover Info Shown         Q" : "Flyover Info Hidden        Q");
}
// Whatever non-zero value the flag holds counts as shown and becomes 0; from 0 it becomes 1.
bool FlyoverAct(Button* b) {
    if (!IsGameInProgress() || IsButtonUnavailable(b)) return false;
    PlayGameSound(SoundClick);
    FlyoverInfoShown = FlyoverInfoShown == 0 ? 1 : 0;
    return true;
}

// A row's place in this table is the userValue of its button, so the order here is the order on
// screen. Rows that name no event type act on a left click; the overlay row acts on the press.
const ViewRow Rows[8] = {
    {"Displays an overlay of the star system in view.", OverlayLabel, OverlayAct, EventLeftPress},
    {"Rotates the view by 180 degrees. Use the\nshortcut key 'O' to toggle this option.", RotateLabel, RotateAct},
    {"Causes the solar view to automatically center on the moving Focus unit.\nIf the Focus unit isn't or doesn't "
     "move or is in battle then it will\nonly recenter the view. You can always manually position the solar "
     "view\nby holding down the left mouse button and dragging it along.\nUse the shortcut key 'J' to toggle this "
     "option.",
     CentreLabel, CentreAct},
    {"Allows some of the unit information to be removed from the solar view. With\nclutter on, all starships, "
     "fighters and cities display weapon targeting\nareas, armor and shield rings. Starships may also display alert "
     "boxes.\nTurning clutter off will remove the starship alert boxes for all\nstarships as well as the other stuff "
     "mentioned except for the Focus unit\nand its target. This comes in handy when lots of units are around.",
     ClutterLabel, ClutterAct},
    {"Allows you to hide the floating text\nthat shows attack damage after an attack.", FloatingLabel, FloatingAct},
    {"Deals with whether to show freighter routes on the Star map or\nnot, plus a third option to only show your "
     "freighter routes.",
     RoutesLabel, RoutesAct},
    {"Handles the display of star names on the star map.\nYou can display all star names or just a few.\nThe last "
     "option will display the star name under\nyour cursor, the one within view and the target\ndestination (square "
     "box around it).",
     NamesLabel, NamesAct},
    {"Toggles on and off the information overlay that appears\nwhen you move the cursor over a unit on the solar "
     "view.",
     FlyoverLabel, FlyoverAct},
};

// One handler for the eight rows. It finds the row by userValue, runs its act function and
// relabels the button when something changed.
class ViewRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        const intptr_t index = button->userValue;
        if (index < 0 || index >= 8) return 0;
        const ViewRow& row = Rows[index];
        if (type == EventLeftClick && IsShiftDown()) {
            ShowHelpText(row.help);
            return 0;
        }
        // The overlay row acts on the press, which comes before the click. Ignoring a press with
        // Shift held keeps a request for help from toggling the overlay first.
        if (type != row.eventType || (type == EventLeftPress && IsShiftDown())) return 0;
        if (!row.act(button)) return 0;
        row.label(button);
        return 1;
    }
    // Relabels; the menu draws every button after it.
    uint32_t Refresh(Button* button) override {
        const intptr_t index = button->userValue;
        // Labels are rebuilt from the settings at each refresh, so a change made elsewhere, such
        // as by a shortcut key, shows here too.
        if (index >= 0 && index < 8) Rows[index].label(button);
        return 1;
    }
};

// The buttons hold a plain pointer to this handler, so it lives as long as the program and not as
// long as one opening of the menu.
ViewRowHandler gRowHandler;
std::unique_ptr<ViewOptionsMenu> gMenu;

}  // namespace

// The second rectangle lies 3 pixels inside the first on the four sides: 583 + 3 = 586, 16 + 3 =
// 19, 768 - 3 = 765 and 142 - 3 = 139.
ViewOptionsMenu::ViewOptionsMenu(int32_t pageId)
    : Page(pageId, PageKindPopup, 583, 16, 768, 142, 586, 19, 765, 139, 0xFFFFFFFFu) {}

// Builds the rows afresh at each opening. Freeing the old list first keeps a second Open without a
// Close from leaking the buttons.
void ViewOptionsMenu::Open() {
    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    for (int32_t row = 1; row <= 8; ++row) {
        Button* const button = CreateButton(GetButtonLook(6), 586, 19 + 15 * (row - 1), 180, 16);
        button->handler = &gRowHandler;
        button->userValue = row - 1;
        Rows[row - 1].label(button);
        *tail = button;
        // The tail points at the link to fill next, so the list keeps the table's order and the
        // first button needs no special case.
        tail = &button->next;
    }
    Draw();
}

// Paints back to front: border, background, rows, then the highlight of the hovered button, which
// the background and the row would otherwise cover. Each row is refreshed just before it is drawn,
// so its label is current.
uint32_t ViewOptionsMenu::Draw() {
    // Drawing goes through the current clip view, so the whole-screen view is selected first in
    // case a smaller one was left active.
    if (ScreenClipView) CurrentClipView = ScreenClipView;
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    for (Button* button = buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    return 1;
}

// The focus is cleared along with the list, since it could otherwise still name a button that is
// gone.
void ViewOptionsMenu::Close() {
    FreeButtonList(buttons);
    buttons = nullptr;
    SetFocusedButton(nullptr);
}

uint32_t ViewOptionsMenu::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

// Safe to call repeatedly: the page is made once and then kept for the rest of the program.
void BuildViewOptionsMenu() {
    if (!gMenu) gMenu = std::make_unique<ViewOptionsMenu>(ViewOptionsPageId);
}

void BuildFrontEndPages() {
    BuildGameMenuPages();
    BuildNewGamePage();
    BuildSavedGamePopups();
    BuildViewOptionsMenu();
    BuildGameOptionsPage();
    BuildGameOverPage();
}
