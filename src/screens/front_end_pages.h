// The front end: the game menu and About popups, the New Game page, the Save Game and Load Game
// popups and the view options menu of the top bar. Each is a page built once for the run;
// tests build their own for a while.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "screens/setup_page.h"
#include "ui/page.h"

class ButtonHandler;
class OpenPageHandler;

// Set by the New Game entry when it shows the Save popup first; the Save popup clears it.
extern uint32_t SaveBeforeNewGame;

// The four picture buttons of a full page's top bar: view options, game menu, help, minimise.
Button* MakeTopBarButtons();

class GameMenuPage : public Page {
public:
    explicit GameMenuPage(int32_t id);
    ~GameMenuPage() override;
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;

    OpenPageHandler* saveHandler;
    OpenPageHandler* loadHandler;
    OpenPageHandler* optionsHandler;
};

class AboutPage : public Page {
public:
    explicit AboutPage(int32_t id);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
};

class NewGamePage : public SetupPage {
public:
    explicit NewGamePage(int32_t id);
    void Open() override;

protected:
    void DrawPicture() override;
};

// The Save (save = true) and Load popups share their list of saved names and its paging.
class SavedGamePopup : public Page {
public:
    SavedGamePopup(int32_t id, bool save);
    ~SavedGamePopup() override;
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    void Reset() override;

    bool save;
    uint32_t pagingOn = 0;
    int32_t firstIndex = 0;
    uint8_t rememberedFrontEnd = 0;
    std::unique_ptr<ButtonHandler> rowHandler;
};

class ViewOptionsMenu : public Page {
public:
    explicit ViewOptionsMenu(int32_t id);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
};

// The popup of the given id, or null when none of these is registered under it.
SavedGamePopup* GetSavedGamePopup(int32_t id);
// Index into SavedGameNames of the game last chosen for loading (its row is yellow); -1 none.
extern int32_t SelectedSavedGame;

// A saved name as the lists show it: the first character and each one after a space upper
// case, the others lower case.
std::string RecaseSavedName(const std::string& name);
// Fills SavedGameNames from the "*.sav" files of the games folder when it is empty.
void ListSavedGameNames();
// The Save popup's callback for a typed name: an empty text saves nothing; a name that differs
// from a listed one only by case overwrites that file; a refused name shows "Invalid file name".
void SaveTypedName(const char* text);

// Unit drawing shows targeting areas, rings and alert boxes of every unit (the view options
// menu's clutter row).
extern uint8_t ClutterShown;

// Build the pages once under their ids; BuildFrontEndPages builds all of them.
void BuildGameMenuPages();
void BuildNewGamePage();
void BuildSavedGamePopups();
void BuildViewOptionsMenu();
void BuildFrontEndPages();
