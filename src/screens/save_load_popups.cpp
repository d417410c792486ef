// The Save Game and Load Game popups: at most 12 saved names at a time with a "... More ..." row
// that pages through a longer list, a row for a new name (Save) and the bottom buttons. Names
// are shown word-capitalised but opened and overwritten under their real file names.
#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/file_list.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "screens/front_end_pages.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/saved_game.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"
#include "ui/text_input.h"

// Index into SavedGameNames of the game last chosen for loading, -1 until there is one. The Load
// popup draws that row in yellow, so the value means something only while the list keeps its
// order.
int32_t SelectedSavedGame = -1;

namespace {

// Rows given to the list, the "... More ..." row included: a list that has to page shows 11 names
// at a time, not 12.
constexpr int32_t ListRows = 12;
// This and NewNameRow are negative so that they can share userValue with the list indices, which
// start at 0.
constexpr intptr_t MoreRow = -1;
constexpr intptr_t NewNameRow = -2;
constexpr int32_t TypedNameLength = 8;
constexpr const char* RefusedNameText = "Invalid file name";

// Both popups are owned here from BuildSavedGamePopups on; GetSavedGamePopup hands out borrowed
// pointers.
std::unique_ptr<SavedGamePopup> gSavePopup;
std::unique_ptr<SavedGamePopup> gLoadPopup;
// Re-cased labels of the rows being shown; the buttons point into it.
std::vector<std::string> gSaveLabels;
// Kept apart from the Save labels because each popup has its own button list, and redrawing one
// must not free text the other's buttons still point at.
std::vector<std::string> gLoadLabels;

// Sizes are compared first because std::equal reads as many characters from b as a holds. The
// casts matter too: tolower is undefined for a negative char.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void RefuseName() {
    TextBoxTimeout = 0;
    InfoMessage("%s", RefusedNameText);
}

// Both ways of saving, a click on a listed name and a typed name, end here, so the name check
// cannot be bypassed by either.
void SaveUnderName(const std::string& name) {
    if (!IsSafeSaveName(name)) {
        RefuseName();
        return;
    }
    SaveGame(name);
}

// Serves the name rows, the "... More ..." row and the new-name row of one popup. userValue tells
// them apart: 0 and up is an index into SavedGameNames, -1 pages, -2 asks for a name.
class SavedRowHandler : public ButtonHandler {
public:
    explicit SavedRowHandler(SavedGamePopup* owner) : popup(owner) {}
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        const intptr_t row = button->userValue;
        // Help comes before the availability check, so a Shift-click explains a row even when it
        // cannot be used.
        if (IsShiftDown()) {
            ShowHelpText(Help(row));
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        PlayGameSound(SoundClick);
        if (row == MoreRow) {
            // Moves on by the 11 names a page holds and leaves the result unchecked; the next Draw
            // clamps it or wraps it to the start.
            if (popup->pagingOn) popup->firstIndex += ListRows - 1;
            return 0;
        }
        if (row == NewNameRow) {
            // Returns at once; the save happens later, when the text input calls SaveTypedName
            // with what was typed.
            BeginTextInput(button->rect.x0 + 20, button->rect.y0, TypedNameLength, SaveTypedName, nullptr, 0);
            return 0;
        }
        // The row was numbered when it was drawn, so the index is checked against the list as it
        // is now.
        if (row < 0 || row >= static_cast<intptr_t>(SavedGameNames.size())) return 0;
        // Copied: a save or load may change the list.
        const std::string name = SavedGameNames[static_cast<size_t>(row)];
        if (popup->save) {
            SaveUnderName(name);
        } else if (!IsSafeSaveName(name)) {
            RefuseName();
        } else {
            SelectedSavedGame = static_cast<int32_t>(row);
            StartLoadGame(name);
        }
        return 0;
    }

private:
    const char* Help(intptr_t row) const {
        if (popup->save) {
            if (row == MoreRow) return "Scrolls through the list of saved files (the F5 key saves to Quick.sav)";
            if (row == NewNameRow) return "Lets you enter a file name you wish to save the game to";
            return "Saves the game to the given file (the F5 key saves to Quick.sav)\nAutosave is created every 5 "
                   "minutes of unpaused gameplay.";
        }
        return row == MoreRow ? "Scrolls through the list of saved files" : "Loads the selected game";
    }
    SavedGamePopup* popup;
};

// Close button of both popups. The help text depends on which page is showing, and the Save popup
// gets the general wording unless one of the two named pages is up.
class FrontEndCloseHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            const char* help = "Removes the popup";
            if (IsPageShown(LoadGamePageId)) help = "Removes the Load Game popup";
            else if (IsPageShown(GameOptionsPageId)) help = "Removes the Game Options screen";
            ShowHelpText(help);
            return 0;
        }
        PlayGameSound(SoundClick);
        CloseModalPopup(0);
        return 0;
    }
};

// Asks through ConfirmExit instead of leaving directly. Only the Save popup offers this button,
// and only when no new game is being set up.
class ExitGameHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Exits the game after hitting anything but the Esc Key.");
            return 0;
        }
        PlayGameSound(SoundClick);
        ConfirmExit();
        return 1;
    }
};

// Takes the place of Exit and Close while SaveBeforeNewGame is set. Clearing the flag afterwards
// brings those two back the next time the popup is drawn.
class ContinueSetupHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Removes Save Game overlay and continues with pre-game setup");
            return 0;
        }
        PlayGameSound(SoundClick);
        SetPopupLevel(1);
        ShowPage(NewGamePageId, 0);
        SaveBeforeNewGame = 0;
        return 1;
    }
};

// The tail is passed by reference so that the caller's append position moves on with each row,
// keeping the list in the order of the calls.
Button* AddRow(Button**& tail, int32_t x, int32_t y, int32_t width, int32_t height) {
    return AppendButton(tail, GetButtonLook(7), x, y, width, height);
}

}  // namespace

// Only a space starts a new word: "my GAME 2" becomes "My Game 2", but "old_save" becomes
// "Old_save". The result is for display; files are opened under the untouched name.
std::string RecaseSavedName(const std::string& name) {
    std::string shown = name;
    bool wordStart = true;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = c == ' ';
    }
    return shown;
}

// Can be called again without harm, since a popup that exists is kept. Building one also fills
// SavedGameNames through the constructor.
void BuildSavedGamePopups() {
    if (!gSavePopup) gSavePopup = std::make_unique<SavedGamePopup>(SaveGamePageId, true);
    if (!gLoadPopup) gLoadPopup = std::make_unique<SavedGamePopup>(LoadGamePageId, false);
}

// Scans the folder only while the list is empty, so the second popup built reuses the first one's
// result. A list that already has names is not refreshed here.
void ListSavedGameNames() {
    if (!SavedGameNames.empty()) return;
    const std::string pattern = InstallSubfolder("games/") + "*.sav";
    ListFiles(pattern.c_str(), &SavedGameNames, 1);
}

// Called by the text input. Empty text is dropped silently, while a name over 8 characters or with
// anything but letters, digits and spaces is refused with a message. Typing "ALPHA" when "alpha"
// is listed saves to "alpha".
void SaveTypedName(const char* text) {
    if (!text || !*text) return;
    std::string name = text;
    const bool plain = name.size() <= TypedNameLength && std::all_of(name.begin(), name.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == ' ';
                       });
    if (!plain) {
        RefuseName();
        return;
    }
    // The file already listed under another case is the one overwritten, so no twin appears.
    for (const std::string& listed : SavedGameNames)
        if (EqualIgnoringCase(listed, name)) name = listed;
    SaveUnderName(name);
}

// Null for any other id, and also before BuildSavedGamePopups has run.
SavedGamePopup* GetSavedGamePopup(int32_t id) {
    if (gSavePopup && gSavePopup->id == id) return gSavePopup.get();
    if (gLoadPopup && gLoadPopup->id == id) return gLoadPopup.get();
    return nullptr;
}

// The inner area lies 3 pixels inside the outer one. The Save popup is 15 pixels taller to make
// room for the new-name row.
SavedGamePopup::SavedGamePopup(int32_t pageId, bool saving)
    : Page(pageId, PageKindPopup, ScreenWidth / 2 - 133, 90, ScreenWidth / 2 + 142, saving ? 395 : 380,
           ScreenWidth / 2 - 130, 93, ScreenWidth / 2 + 139, saving ? 392 : 377, 0xFFFFFFFFu),
      save(saving),
      rowHandler(std::make_unique<SavedRowHandler>(this)) {
    ListSavedGameNames();
}

SavedGamePopup::~SavedGamePopup() = default;

// Sends the list back to its first page; Draw works out pagingOn again from the number of names.
void SavedGamePopup::Reset() {
    pagingOn = 0;
    firstIndex = 0;
}

// Each Open must be matched by a Close before the next one: a second Open would remember the 1 set
// here in place of the front end's earlier state.
void SavedGamePopup::Open() {
    rememberedFrontEnd = FrontEndOpen;
    FrontEndOpen = 1;
    Draw();
}

void SavedGamePopup::Close() {
    Page::Close();
    FrontEndOpen = rememberedFrontEnd;
    // The offer to continue with the new game setup lasts for one opening of the Save popup.
    if (save) SaveBeforeNewGame = 0;
}

// Redrawing rebuilds the rows, which is how a page turn made by the row handler becomes visible.
uint32_t SavedGamePopup::Update() { return Draw(); }

uint32_t SavedGamePopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

uint32_t SavedGamePopup::Draw() {
    // The three handlers hold no state, so both popups share them; being static, they outlive the
    // buttons that point to them.
    static FrontEndCloseHandler closeHandler;
    static ExitGameHandler exitHandler;
    static ContinueSetupHandler continueHandler;
    if (ScreenClipView) CurrentClipView = ScreenClipView;
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    const Rect title = {outer.x0, outer.y0, outer.x1, inner.y0 + 15};
    DrawString(&title, save ? UiColours[Yellow] : UiColours[Aqua], 2, 0,
               save ? "Save Current Game As?" : "Load a Saved Game", 1);

    // The old buttons go before the labels are replaced below, so none is left pointing at freed
    // text.
    FreeButtonList(buttons);
    buttons = nullptr;
    const int32_t n = static_cast<int32_t>(SavedGameNames.size());
    const int32_t shown = std::min(n, ListRows);
    // Paging past the end starts over. With 30 names firstIndex runs 0, 11, then 22, which is
    // pulled back to 19 to fill the page with names 19 to 29; the next click makes it 30 and it
    // wraps to 0.
    if (firstIndex >= n) firstIndex = 0;
    if (n <= ListRows) {
        pagingOn = 0;
        firstIndex = 0;
    } else {
        pagingOn = 1;
        if (firstIndex + ListRows - 1 > n) firstIndex = n - (ListRows - 1);
    }

    std::vector<std::string>& labels = save ? gSaveLabels : gLoadLabels;
    // Sized once before any c_str() is taken: growing the vector row by row could move the strings
    // and leave earlier buttons with dangling text.
    labels.assign(static_cast<size_t>(shown), std::string());
    Button** tail = &buttons;
    const int32_t x = inner.x0 + 5;
    const int32_t width = inner.x1 - inner.x0 + 1 - 10;
    int32_t y = inner.y0 + 19;
    for (int32_t row = 0; row < shown; ++row, y += 19) {
        Button* const button = AddRow(tail, x, y, width, 15);
        button->handler = rowHandler.get();
        // When paging, the twelfth row gives up its name to the "... More ..." row.
        if (pagingOn && row == ListRows - 1) {
            button->userValue = MoreRow;
            button->labels[0].text = "... More ...";
            button->colours[0] = UiColours[Aqua];
            continue;
        }
        const int32_t index = firstIndex + row;
        labels[static_cast<size_t>(row)] = RecaseSavedName(SavedGameNames[static_cast<size_t>(index)]);
        button->userValue = index;
        button->labels[0].text = labels[static_cast<size_t>(row)].c_str();
        // Compared after re-casing, so the file is recognised however its name is cased on disk.
        if (save && labels[static_cast<size_t>(row)] == "Autosave") button->colours[0] = UiColours[DarkGrey];
        if (!save && index == SelectedSavedGame) button->colours[0] = UiColours[Yellow];
    }

    const int32_t bottomY = inner.y1 - 19;
    if (save) {
        // y has moved past the last list row, so this row follows a short list closely, whereas
        // the bottom buttons stay fixed to the popup's lower edge.
        Button* const newName = AddRow(tail, x, y + 8, width, 15);
        newName->handler = rowHandler.get();
        newName->userValue = NewNameRow;
        newName->labels[0].text = "Enter new file name";
        if (SaveBeforeNewGame) {
            Button* const next = AddRow(tail, x, bottomY, width, 15);
            next->handler = &continueHandler;
            next->labels[0].text = "Continue with New Game Setup";
            next->colours[0] = UiColours[Aqua];
        } else {
            // Exit takes about a third of the row and Close the rest, with a gap of 4: for a width
            // of 260 that is 82 + 4 + 174.
            const int32_t exitWidth = width / 3 - 4;
            Button* const exitButton = AddRow(tail, x, bottomY, exitWidth, 15);
            exitButton->handler = &exitHandler;
            exitButton->labels[0].text = "Exit Game";
            exitButton->colours[0] = UiColours[Red];
            Button* const close = AddRow(tail, x + exitWidth + 4, bottomY, width - exitWidth - 4, 15);
            close->handler = &closeHandler;
            close->labels[0].text = "Close";
            close->labels[1].text = "";
            close->colours[0] = UiColours[Aqua];
        }
    } else {
        Button* const close = AddRow(tail, x, bottomY, width, 15);
        close->handler = &closeHandler;
        close->labels[0].text = "Close";
        close->labels[1].text = "";
        close->colours[0] = UiColours[Aqua];
    }
    // Drawn only once the list is complete, because texts and colours are set after a button is
    // appended.
    for (Button* button = buttons; button; button = button->next) DrawButton(button, 0);
    AddDirtyRect(&outer);
    return 1;
}
