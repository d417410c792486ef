// The game menu popup (New Game, Game Options, Load, Save, Quit), the About popup, and the top
// bar that every full front-end page carries.
#include <memory>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "screens/bridge_sprites.h"
#include "screens/front_end_pages.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/top_menu.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "engine/clip_view.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

uint32_t SaveBeforeNewGame = 0;

namespace {

constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignLeft = 2;

// One place in the top bar; y and height are not kept here because MakeTopBarButtons gives all
// four buttons the same 0 and 14.
struct TopButtonPlace {
    int32_t x, width;
};
// The index also picks the sprite and the menu in MakeTopBarButtons, so the order matters. Each x
// follows from the place before it: 647 + 60 = 707 leaves one pixel before 708, and 708 + 57 = 765
// leaves two before 767. A changed width means moving the places to its right.
constexpr TopButtonPlace TopButtons[4] = {{647, 60}, {708, 57}, {767, 15}, {784, 15}};

// The steps the game menu and About share after building their buttons.
uint32_t RefreshAndDrawButtons(Page* page) {
    for (Button* button = page->buttons; button; button = button->next) {
        // The refresh comes before the drawing, so the button is painted from its current state.
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    // The highlight is painted after the loop, because drawing the hovered button again would
    // cover it.
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    AddDirtyRect(&page->outer);
    return 1;
}

// Refreshes every button, since |= does not stop at the first change, and answers nonzero when at
// least one of them changed. The highlight and the dirty rectangle are skipped when nothing did,
// so an idle popup costs no screen update.
uint32_t UpdateButtons(Page* page) {
    uint32_t changed = 0;
    for (Button* button = page->buttons; button; button = button->next) changed |= RefreshButton(button, 0);
    if (changed) {
        if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
        AddDirtyRect(&page->outer);
    }
    return changed;
}

void CloseButtons(Page* page) {
    FreeButtonList(page->buttons);
    // The list is gone, so the pointer is cleared to keep a later Draw or Close from freeing it
    // again. The focus is dropped too, as it may point to one of the freed buttons.
    page->buttons = nullptr;
    SetFocusedButton(nullptr);
}

// The dark grey colours are the only mark of an unavailable entry; no separate flag is set.
// Recolouring such a button elsewhere would therefore also change whether it counts as available.
void GreyOut(Button* button) {
    button->colours[0] = UiColours[DarkGrey];
    button->colours[1] = UiColours[DarkGrey];
}

class NewGameEntryHandler : public ButtonHandler {
public:
    // The click sounds before the Shift test, so asking for help is audible too. Help also works
    // on a greyed entry, because availability is tested after it. The answer is 1 only when a page
    // was shown.
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        PlayGameSound(SoundClick);
        if (IsShiftDown()) {
            ShowHelpText("Allows you to choose starting parameters before starting a new game");
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        // A game that has run and is not saved at this date is offered to the Save popup first.
        SettleAutosave(true);
        // With the game at date 40 and the last save at 38 the Save popup comes first; with both
        // at 40 the New Game page opens directly. It also opens directly when no Save popup is
        // registered, so the entry still works without one.
        if (IsGameInProgress() && !GameStarting && GetCurrentDate() != LastSaveDate && GetPage(SaveGamePageId)) {
            // Set before ShowPage, so the flag is already there when the popup opens.
            SaveBeforeNewGame = 1;
            ShowPage(SaveGamePageId, -1);
            return 1;
        }
        SetPopupLevel(1);
        ShowPage(NewGamePageId, 0);
        return 1;
    }
};

class QuitEntryHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        // Unlike in the New Game entry, the Shift test comes before the sound, so help is silent
        // here.
        if (IsShiftDown()) {
            ShowHelpText("Exits the game (will prompt you if current game is unsaved).");
            return 0;
        }
        PlayGameSound(SoundClick);
        GameExit();
        return 0;
    }
};

class HelpManualHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Calls up the Help manual and minimizes the game");
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        PlayGameSound(SoundClick);
        OpenDocument("help.htm", nullptr, InstallFolder.c_str(), 1);
        return 0;
    }
};

std::unique_ptr<GameMenuPage> gGameMenu;
std::unique_ptr<AboutPage> gAbout;

}  // namespace

// Returns a linked list that passes to the caller, who hangs it on the end of a page's own buttons
// so that it is freed together with them.
Button* MakeTopBarButtons() {
    Button* first = nullptr;
    Button** tail = &first;
    for (int32_t i = 0; i < 4; ++i) {
        Button* const button = CreateButton(GetButtonLook(18), TopButtons[i].x, 0, TopButtons[i].width, 14);
        button->labelKind = LabelMask;
        button->labels[0].sprite = GetTopButtonSprite(i);
        if (i < 3) MakeTopMenuButton(button, i);
        else AttachMinimizeHandler(button);
        *tail = button;
        // tail points to the link to fill next, so the first button needs no special case.
        tail = &button->next;
    }
    return first;
}

// The inner rectangle lies 3 pixels inside the outer one. Its height, 19 to 94, is 76 pixels: five
// rows 15 apart plus one closing line. Another entry needs both rectangles 15 pixels taller.
GameMenuPage::GameMenuPage(int32_t pageId)
    : Page(pageId, PageKindPopup, 679, 16, 789, 97, 682, 19, 786, 94, 0xFFFFFFFFu),
      saveHandler(new OpenPageHandler(SaveGamePageId, 0,
                                      "Allows you to select a file to save the current game in.\nUse the shortcut "
                                      "key 'V' to call up the popup.")),
      loadHandler(new OpenPageHandler(LoadGamePageId, 0,
                                      "Allows you to start from a saved game.\nUse the shortcut key 'L' to call up "
                                      "the popup.")),
      optionsHandler(new OpenPageHandler(GameOptionsPageId, 0,
                                         "Allows you to change the game settings from the Game Options "
                                         "screen.\nSome options may only be changed while a game is in progress.")) {}

// The page owns these handlers, while its buttons only borrow them.
GameMenuPage::~GameMenuPage() {
    delete saveHandler;
    delete loadHandler;
    delete optionsHandler;
}

void GameMenuPage::Open() { Draw(); }

// Builds the entries anew on each call, because Load depends on the list of saved names and Save
// on a running game, and both can change between two openings. The two static handlers keep no
// state, so rebuilding loses nothing.
uint32_t GameMenuPage::Draw() {
    static NewGameEntryHandler newGame;
    static QuitEntryHandler quit;
    MakeScreenViewCurrent();
    DrawSkinBorder(FrameBuffer, &outer);
    TileSkinBackgroundRect(FrameBuffer, &inner);
    FreeButtonList(buttons);
    buttons = nullptr;
    struct Entry {
        const char* label;
        ButtonHandler* handler;
        bool available;
        // Position of the underlined letter in the label: 0 is the L of Load and 2 the v of Save,
        // matching the shortcut keys L and V. Change it together with the label.
        int16_t mark;  // -1 none
    };
    const Entry entries[5] = {
        {"New Game...", &newGame, true, -1},
        {"Game Options...", optionsHandler, true, -1},
        {"Load Game...", loadHandler, !SavedGameNames.empty(), 0},
        {"Save Game...", saveHandler, IsGameInProgress(), 2},
        {"Quit      Alt+Q", &quit, true, -1},
    };
    const int32_t width = inner.x1 - inner.x0 + 1;
    Button** tail = &buttons;
    for (int32_t row = 0; row < 5; ++row) {
        // Rows are 16 high but 15 apart, so neighbours share one line of pixels.
        Button* const button = CreateButton(GetButtonLook(6), inner.x0, inner.y0 + 15 * row, width, 16);
        button->labels[1].text = entries[row].label;
        button->handler = entries[row].handler;
        if (entries[row].mark >= 0) {
            button->markColour = MarkUnderline;
            button->markIndex = entries[row].mark;
        }
        if (!entries[row].available) GreyOut(button);
        *tail = button;
        tail = &button->next;
    }
    return RefreshAndDrawButtons(this);
}

uint32_t GameMenuPage::Update() { return UpdateButtons(this); }

uint32_t GameMenuPage::OnEvent(uint32_t type, Button* button) { return PopupEvent(this, type, button, {}); }

void GameMenuPage::Close() { CloseButtons(this); }

AboutPage::AboutPage(int32_t pageId) : Page(pageId, PageKindPopup, 539, 16, 799, 247, 542, 19, 796, 244, 0xFFFFFFFFu) {}

void AboutPage::Open() { Draw(); }

uint32_t AboutPage::Draw() {
    static HelpManualHandler help;
    MakeScreenViewCurrent();
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawRectOutline(FrameBuffer, &inner, UiColours[Charcoal], 0);
    FreeButtonList(buttons);
    Button* const manual = CreateButton(GetButtonLook(6), inner.x0, inner.y0, inner.x1 - inner.x0 + 1, 16);
    manual->labels[0].text = "Help Manual";
    manual->labels[2].text = "F1";
    manual->handler = &help;
    buttons = manual;

    const auto band = [this](int32_t top) {
        return Rect{inner.x0 + 8, inner.y0 + top, inner.x1 - 8, inner.y0 + top + 15};
    };
    // Drops the first eight characters, so a text of 12 keeps its last 4. A text of eight or fewer
    // is used whole, which keeps the title from ending in a bare "v".
    const std::string version = VersionText.size() > 8 ? VersionText.substr(8) : VersionText;
    const std::string title = WindowTitle + " v" + version;
    Rect r = band(15);
    DrawString(&r, UiColours[Lime], 2, AlignCentre, title.c_str(), 1);
    r = band(150);
    DrawString(&r, UiColours[Aqua], 2, AlignLeft, "Shift+Left click for help on most items.", 1);
    r = band(180);
    DrawString(&r, UiColours[Aqua], 2, AlignLeft, "Press the Tab key to recall the last tip.", 1);
    return RefreshAndDrawButtons(this);
}

uint32_t AboutPage::Update() { return UpdateButtons(this); }

uint32_t AboutPage::OnEvent(uint32_t type, Button* button) {
    // Whatever its button did, the page answers 0.
    return PopupEvent(this, type, button,
                      {.help = "Yes, even this popup has some help (although, not very helpful).",
                       .afterButton = [](Page*, uint32_t, Button*, uint32_t) -> uint32_t { return 0; }});
}

void AboutPage::Close() { CloseButtons(this); }

// A second call keeps the existing pages, so pointers to them stay good.
void BuildGameMenuPages() {
    if (!gGameMenu) gGameMenu = std::make_unique<GameMenuPage>(GameMenuPageId);
    if (!gAbout) gAbout = std::make_unique<AboutPage>(AboutPageId);
}
