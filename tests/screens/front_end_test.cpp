// The front-end pages of the booted game, driven by real clicks and keys: the game menu and
// About, the New Game page, the Save and Load popups with their paging and name rules, and the
// view options menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/bridge_blocks.h"
#include "screens/front_end_pages.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/stub_units.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

namespace {

constexpr int32_t MenuX = 730;
// Gives a y inside a menu row rather than on its edge: rows are 15 pixels apart from y 19, so row
// 0 is 27 and row 3 is 72.
int32_t MenuRowY(int32_t row) { return 19 + 15 * row + 8; }
// Save and load rows are 19 pixels apart from y 112: row 0 gives 119 and row 11 gives 328. The
// new-name row sits 8 pixels lower than the list spacing alone would put it, hence the "+ 8" in
// the tests that use it.
int32_t ListRowY(int32_t row) { return 112 + 19 * row + 7; }
constexpr int32_t ListX = 400;

// Boots the whole game for every test. A failed assertion in SetUp skips the test body, but
// TearDown still runs, so it has to cope with a partly prepared fixture.
class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ASSERT_TRUE(headless::UseTempInstallFolder());
        std::filesystem::create_directories(InstallFolder + "games");
        // The saved-game globals outlive a single test, so they are put back to "nothing listed,
        // nothing selected" here. Tests that need names fill the list themselves or call
        // ListSavedGameNames.
        SavedGameNames.clear();
        SaveBeforeNewGame = 0;
        SelectedSavedGame = -1;
        uitest::Move(400, 300);
    }
    void TearDown() override {
        CloseModalPopup(0);
        // The stub player goes before Shutdown, while the game it belongs to is still up.
        human.reset();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    // A game in progress that has run since it started and was not saved at this date; paused,
    // so that its date stays while the test clicks.
    void RunningGame() {
        // Assigning over an existing stub would construct the new player 1 before the old one is
        // destroyed, so loops that call this more than once reset human between rounds.
        human = std::make_unique<stubs::StubPlayer>(1);
        GamePaused(1);
        GameStarting = 0;
        // Any date other than LastSaveDate makes the game count as unsaved; 40 against 0 does
        // that.
        CurrentDate.currentDate = 40;
        LastSaveDate = 0;
    }
    // Walks the page's linked list and returns the first button whose rectangle holds the point,
    // or null when the page or the button is missing. Several tests dereference the result
    // directly, so they rely on the button being there.
    static Button* ButtonAt(int32_t pageId, int32_t x, int32_t y) {
        const Page* const page = GetPage(pageId);
        if (!page) return nullptr;
        for (Button* b = page->buttons; b; b = b->next)
            if (PointInRect(&b->rect, {static_cast<int16_t>(x), static_cast<int16_t>(y)})) return b;
        return nullptr;
    }
    static std::string Label(int32_t pageId, int32_t x, int32_t y, int32_t slot = 0) {
        const Button* const b = ButtonAt(pageId, x, y);
        return b && b->labels[slot].text ? b->labels[slot].text : "<none>";
    }
    static void ShiftClick(int32_t x, int32_t y) {
        // Shift has to be released again, or later clicks in the same test would ask for help
        // instead of acting.
        uitest::ShiftDown(true);
        uitest::Click(x, y);
        uitest::ShiftDown(false);
    }
    // Reads just the first body entry, and gives an empty string when the box is hidden. The box
    // stays open, so a test that checks a second message must hide it first or it could read the
    // old one.
    static std::string Help() { return TextBox.shown ? TextBox.body[0] : ""; }
    // A failed assertion in a helper returns from the helper alone; the calling test carries on.
    static void OpenGameMenu() {
        uitest::Click(720, 6);
        ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    }
    static void OpenPopup(int32_t id) {
        ShowPage(id, -1);
        uitest::Frames(2);
        ASSERT_EQ(GetModalPopupId(), id);
    }
    static void MakeSaveFiles(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            FILE* const f = std::fopen((InstallFolder + "games/" + name + ".sav").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // One byte is enough to be listed but is no valid game. Its size of 1 also lets tests
            // tell an untouched file from one that a save has overwritten.
            std::fputs("x", f);
            std::fclose(f);
        }
    }
    static std::vector<std::string> RowLabels(int32_t pageId, int32_t rows) {
        std::vector<std::string> labels;
        for (int32_t row = 0; row < rows; ++row) labels.push_back(Label(pageId, ListX, ListRowY(row)));
        return labels;
    }

    std::unique_ptr<stubs::StubPlayer> human;
};

TEST_F(FrontEnd, GameMenuGreysLoadAndSaveUntilTheyCanActAndStillHelps) {
    OpenGameMenu();
    const std::string png = headless::DumpFrame("front_game_menu");
    SCOPED_TRACE(png);
    EXPECT_EQ(Label(GameMenuPageId, MenuX, MenuRowY(2), 1), "Load Game...");
    // The save list is empty after SetUp, which greys Load; Save is grey because there is no
    // player yet.
    EXPECT_EQ(ButtonAt(GameMenuPageId, MenuX, MenuRowY(2))->colours[0], UiColours[DarkGrey]);
    EXPECT_EQ(ButtonAt(GameMenuPageId, MenuX, MenuRowY(3))->colours[0], UiColours[DarkGrey]);  // no game

    // A click on a greyed entry leaves the menu open, while the same entry still answers Shift
    // with its help.
    uitest::Click(MenuX, MenuRowY(2));
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    ShiftClick(MenuX, MenuRowY(2));
    EXPECT_EQ(Help(), "Allows you to start from a saved game.");
    HideTextBox();
    uitest::Frames(1);

    // A right click reaches no entry.
    uitest::Click(MenuX, MenuRowY(0), true);
    EXPECT_FALSE(IsPageShown(NewGamePageId));
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    CloseModalPopup(0);

    // With a saved game and a game, both entries act.
    SavedGameNames = {"One"};
    RunningGame();
    OpenGameMenu();
    // Colour 0 is the entry's normal state, so this shows that the grey has gone.
    EXPECT_EQ(ButtonAt(GameMenuPageId, MenuX, MenuRowY(2))->colours[0], 0u);
    uitest::Click(MenuX, MenuRowY(3));
    EXPECT_EQ(GetModalPopupId(), SaveGamePageId);
}

TEST_F(FrontEnd, NewGameEntryOffersTheSavePopupForAnUnsavedGameThatHasRun) {
    // The save popup is expected just when a game exists, has run and was not saved at the current
    // date; each other row breaks one of those conditions.
    struct Case {
        const char* name;
        bool game;
        bool started;
        bool savedNow;
        bool offersSave;
    };
    for (const Case& c :
         {Case{"before any game", false, false, false, false}, Case{"unsaved after running", true, false, false, true},
          Case{"saved at this date", true, false, true, false}, Case{"not yet run", true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.game) RunningGame();
        // Comes after RunningGame, which clears GameStarting and would otherwise undo the "not yet
        // run" case.
        GameStarting = c.started ? 1 : 0;
        if (c.savedNow) LastSaveDate = GetCurrentDate();
        // Leaves the New Game page opened by the previous round, so that each case starts from the
        // console.
        ShowPage(ConsolePageId, -1);
        uitest::Frames(2);
        OpenGameMenu();
        uitest::Click(MenuX, MenuRowY(0));
        if (c.offersSave) {
            ASSERT_EQ(GetModalPopupId(), SaveGamePageId);
            // The flag tells the Save popup that it was reached on the way to a new game, which
            // gives it the "Continue" row; it must be 0 again once that page opens.
            EXPECT_EQ(SaveBeforeNewGame, 1u);
            EXPECT_EQ(Label(SaveGamePageId, ListX, 373 + 7), "Continue with New Game Setup");
            uitest::Click(ListX, 373 + 7);
        }
        EXPECT_TRUE(IsPageShown(NewGamePageId));
        // A depth of 1 shows that neither the menu nor the Save popup is left on the stack with
        // the New Game page.
        EXPECT_EQ(GetPopupStackDepth(), 1);
        EXPECT_EQ(SaveBeforeNewGame, 0u);
        EXPECT_EQ(FrontEndOpen, 1);
        human.reset();
    }
}

TEST_F(FrontEnd, AboutShowsTheTitleAndVersionInLimeAndItsHelp) {
    uitest::Click(774, 6);
    ASSERT_EQ(GetModalPopupId(), AboutPageId);
    const std::string png = headless::DumpFrame("front_about");
    SCOPED_TRACE(png);
    const Rect band = {550, 34, 788, 49};
    const int32_t lime = uitest::CountPixels(band, UiColours[Lime]);
    EXPECT_GT(lime, 20);
    // Centred: as wide as "Quorvane v3.5" in slot 2 and as far from both sides.
    int32_t left = 800, right = -1;
    // Finds the outermost lime pixels. The start values lie outside the band, so with no lime at
    // all the width would be -1 - 800 + 1 = -800 and the check below would fail.
    for (int32_t y = band.y0; y <= band.y1; ++y)
        for (int32_t x = band.x0; x <= band.x1; ++x)
            if (uitest::Pixel(x, y) == UiColours[Lime]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(right - left + 1, StringWidth(2, "Quorvane v3.5"), 2);
    // Compares the left and right margins; a difference of up to 3 pixels allows for rounding when
    // the text is centred.
    EXPECT_NEAR(left - 550, 788 - right, 3);
    EXPECT_EQ(Label(AboutPageId, 660, 27), "Help Manual");

    ShiftClick(660, 150);
    EXPECT_EQ(Help(), "Yes, even this popup has some help (although, not very helpful).");
}

TEST_F(FrontEnd, NewGamePageUndoesChangesOfARunningGameOnCancel) {
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "in a game" : "no game");
        if (game) RunningGame();
        GalaxyShape = 1;
        ShowPage(NewGamePageId, -1);
        uitest::Frames(2);
        ASSERT_EQ(Label(NewGamePageId, 597, 243), "Ring Galaxy");
        uitest::Click(597, 243);
        EXPECT_EQ(GalaxyShape, 2);
        EXPECT_EQ(Label(NewGamePageId, 597, 243), "Elliptical Galaxy");
        uitest::Click(597, 490);  // Cancel
        EXPECT_FALSE(IsPageShown(NewGamePageId));
        EXPECT_EQ(FrontEndOpen, 0);
        // Cancel restores the shape of a running game (2 back to 1), but without a game the new
        // choice of 2 is kept.
        EXPECT_EQ(GalaxyShape, game ? 1 : 2);
        human.reset();
    }
}

TEST_F(FrontEnd, NewGameChoicesCycleAndHelpWithShift) {
    // One flag per style: styles 1 and 3 are allowed, so the list becomes {1, 3} and
    // SpeakingStyleChoice indexes that list, not the styles themselves.
    const uint8_t two[SpeakerStyleCount] = {0, 1, 0, 1, 0};
    SetAllowedSpeakerStyles(two);
    SpeakingStyleChoice = 0;
    SetComputerSkill(0);
    WeaponsHeadstart = 0;
    ComputerWeaponsHeadstart = 0;
    ShowPage(NewGamePageId, -1);
    uitest::Frames(2);
    const std::string png = headless::DumpFrame("front_new_game");
    SCOPED_TRACE(png);

    std::vector<std::string> skills;
    // Each label is read before its click, so the sixth reading shows the wrap back to level 1 and
    // the sixth click leaves level 2.
    for (int i = 0; i < 6; ++i) {
        skills.push_back(Label(NewGamePageId, 209, 263));
        uitest::Click(209, 263);
    }
    EXPECT_EQ(skills,
              (std::vector<std::string>{"Skill level 1 (easiest)", "Skill level 2", "Skill level 3 (intermediate)",
                                        "Skill level 4", "Skill level 5 (hardest)", "Skill level 1 (easiest)"}));
    uitest::Click(209, 263, true);  // from level 2 back to 1, then round to 5
    uitest::Click(209, 263, true);
    EXPECT_EQ(Label(NewGamePageId, 209, 263), "Skill level 5 (hardest)");

    const std::string first = Label(NewGamePageId, 602, 128);
    uitest::Click(602, 128);
    const std::string second = Label(NewGamePageId, 602, 128);
    uitest::Click(602, 128);
    EXPECT_NE(first, second);
    EXPECT_EQ(Label(NewGamePageId, 602, 128), first);
    // The second choice is entry 1 of the allowed list, which is style 3; the styles between are
    // skipped.
    EXPECT_EQ(second, SpeakerStyleNames[AllowedSpeakerStyles[1]]);

    // Weapons headstart: back from none to "Wave", then forward round to none.
    uitest::Click(403, 373, true);
    // Stepping back from 0 wraps to 9, the last family, and one step forward returns to 0.
    EXPECT_EQ(WeaponsHeadstart, 9);
    EXPECT_EQ(Label(NewGamePageId, 403, 373), "Wave Weapons Headstart");
    EXPECT_EQ(ButtonAt(NewGamePageId, 403, 373)->colours[0], UiColours[Yellow]);
    uitest::Click(403, 373);
    EXPECT_EQ(Label(NewGamePageId, 403, 373), "No Weapons Headstart");
    EXPECT_EQ(ButtonAt(NewGamePageId, 403, 373)->colours[0], 0u);
    ShiftClick(403, 373);
    // The Shift click must give help without stepping the choice on.
    EXPECT_EQ(WeaponsHeadstart, 0);
    EXPECT_EQ(Help(), "Allows you to have a head start in one of the weapon families.");
    HideTextBox();
    uitest::Frames(1);

    // The computer's toggle ignores right clicks.
    uitest::Click(403, 439, true);
    EXPECT_EQ(ComputerWeaponsHeadstart, 0);
    uitest::Click(403, 439);
    EXPECT_EQ(ComputerWeaponsHeadstart, 1);
    EXPECT_EQ(Label(NewGamePageId, 403, 439), "Weapons Headstart");
}

TEST_F(FrontEnd, AgesChoiceGivesItsAgeRange) {
    struct Case {
        int32_t index, first, last;
    };
    // Index 6 gives a single age (2 to 2) and index 9 a span of 1 to 2. Indexes 12 and -1 give the
    // same 0 to 3 as index 0.
    for (const Case& c : {Case{0, 0, 3}, Case{6, 2, 2}, Case{9, 1, 2}, Case{12, 0, 3}, Case{-1, 0, 3}}) {
        SetChoiceIndex(GetAgesChoice(), c.index);
        EXPECT_EQ(StartingAge(), c.first) << c.index;
        EXPECT_EQ(LastAge(), c.last) << c.index;
    }
    // The loop ends with -1 in the choice, so a valid index is put back.
    SetChoiceIndex(GetAgesChoice(), 0);
}

TEST_F(FrontEnd, RightClickOnTheNewGamePageBackgroundClosesPopupsOnly) {
    ShowPage(NewGamePageId, -1);
    uitest::Frames(2);
    OpenGameMenu();
    uitest::Click(720, 6);  // the top bar's button of an open page closes it
    EXPECT_EQ(GetModalPopupId(), 0);
    OpenGameMenu();
    uitest::Click(50, 300, true);
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_TRUE(IsPageShown(NewGamePageId));
}

TEST_F(FrontEnd, SaveListPagesThroughMoreThanTwelveNames) {
    RunningGame();
    // 12 names just fill the rows; 13 is the smallest number that needs paging.
    for (const int32_t n : {12, 13}) {
        SCOPED_TRACE(n);
        SavedGameNames.clear();
        for (int32_t i = 0; i < n; ++i) SavedGameNames.push_back("Game " + std::to_string(i));
        OpenPopup(SaveGamePageId);
        std::vector<std::string> expected;
        for (int32_t i = 0; i < 12; ++i) expected.push_back("Game " + std::to_string(i));
        // The paging entry takes the last row, so the first page holds 11 names, Game 0 to Game
        // 10.
        if (n == 13) expected[11] = "... More ...";
        EXPECT_EQ(RowLabels(SaveGamePageId, 12), expected);
        EXPECT_EQ(Label(SaveGamePageId, ListX, ListRowY(12) + 8), "Enter new file name");
        if (n == 13) {
            uitest::Click(ListX, ListRowY(11));
            uitest::Frames(1);
            std::vector<std::string> later;
            // The last page is filled from the end of the list: 13 names less 11 rows starts it at
            // Game 2, so Game 2 to Game 10 appear on both pages. Its own paging entry leads back
            // to the first page.
            for (int32_t i = 2; i <= 12; ++i) later.push_back("Game " + std::to_string(i));
            later.push_back("... More ...");
            EXPECT_EQ(RowLabels(SaveGamePageId, 12), later);
            uitest::Click(ListX, ListRowY(11));
            uitest::Frames(1);
            EXPECT_EQ(RowLabels(SaveGamePageId, 12), expected);
        }
        CloseModalPopup(0);
        uitest::Frames(1);
    }
}

TEST_F(FrontEnd, ListedNamesAreRecasedAndAutosaveIsOnlyLoadable) {
    RunningGame();
    MakeSaveFiles({"AUTOSAVE", "my old GAME"});
    ListSavedGameNames();
    ASSERT_EQ(SavedGameNames.size(), 2u);
    OpenPopup(SaveGamePageId);
    const std::string png = headless::DumpFrame("front_save_popup");
    SCOPED_TRACE(png);
    // The order of the listed names is not assumed, so the row is looked up. The list keeps the
    // spelling found on disk; the recasing shows in the labels alone.
    const int32_t autosaveRow = SavedGameNames[0] == "AUTOSAVE" ? 0 : 1;
    EXPECT_EQ(Label(SaveGamePageId, ListX, ListRowY(autosaveRow)), "Autosave");
    EXPECT_EQ(Label(SaveGamePageId, ListX, ListRowY(1 - autosaveRow)), "My Old Game");
    EXPECT_EQ(ButtonAt(SaveGamePageId, ListX, ListRowY(autosaveRow))->colours[0], UiColours[DarkGrey]);
    uitest::Click(ListX, ListRowY(autosaveRow));
    EXPECT_EQ(std::filesystem::file_size(InstallFolder + "games/AUTOSAVE.sav"), 1u);  // not overwritten

    OpenPopup(LoadGamePageId);
    headless::DumpFrame("front_load_popup");
    // The file is no game: the load is refused, but the row was taken.
    uitest::Click(ListX, ListRowY(autosaveRow));
    EXPECT_EQ(SelectedSavedGame, autosaveRow);
    HideTextBox();
    uitest::Frames(1);
}

TEST_F(FrontEnd, TypedNameOverwritesTheListedFileWhateverItsCase) {
    RunningGame();
    MakeSaveFiles({"MYGAME"});
    ListSavedGameNames();
    OpenPopup(SaveGamePageId);
    // The new-name row follows directly after the listed names, so with one name it takes the
    // place of row 1.
    uitest::Click(ListX, ListRowY(1) + 8);  // the new-name row under the one name
    ASSERT_TRUE(IsTextInputActive());
    for (const char c : std::string("MYGAME")) uitest::Key(LetterKey(c));
    uitest::Key(KeyReturn);
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"MYGAME"});
    // More than the one byte written by MakeSaveFiles means that the save went into the existing
    // file.
    EXPECT_GT(std::filesystem::file_size(InstallFolder + "games/MYGAME.sav"), 1u);
    EXPECT_FALSE(std::filesystem::exists(InstallFolder + "games/Mygame.sav"));

    // A new name joins the list once its save succeeded, and only then.
    SaveWriteFaultAt = 0;
    SaveTypedName("Broken");
    // The fault must be switched off before the next save, which is expected to succeed.
    SaveWriteFaultAt = -1;
    EXPECT_EQ(SavedGameNames.size(), 1u);
    SaveTypedName("Second");
    EXPECT_EQ(SavedGameNames, (std::vector<std::string>{"MYGAME", "Second"}));
}

TEST_F(FrontEnd, HostileNamesAreRefusedWithAMessage) {
    RunningGame();
    // Covers path separators, the parent folder, a control character, an 11-character name and a
    // name with a dot in it.
    for (const char* name : {"../x", "a/b", "a\\b", "..", "tab\tname", "toolongname", "dot.sav"}) {
        SCOPED_TRACE(name);
        // Without this the message of the previous name would still be showing, and the check
        // would pass even if this name were accepted.
        HideTextBox();
        SaveTypedName(name);
        EXPECT_EQ(Help(), "Invalid file name");
    }
    // Listed names are used as found, and refused when they would leave the folder.
    for (const std::string& name : {std::string("..") + "/escape", std::string("bell\a"), std::string(300, 'n')}) {
        HideTextBox();
        uitest::Frames(1);
        SavedGameNames = {name};
        OpenPopup(SaveGamePageId);
        uitest::Click(ListX, ListRowY(0));
        EXPECT_EQ(Help(), "Invalid file name");
        HideTextBox();
        uitest::Frames(1);
        OpenPopup(LoadGamePageId);
        uitest::Click(ListX, ListRowY(0));
        EXPECT_EQ(Help(), "Invalid file name");
        // Unlike a readable name with bad contents, whose row is taken before the load fails, a
        // refused name never becomes the selection.
        EXPECT_EQ(SelectedSavedGame, -1);
        CloseModalPopup(0);
    }
    size_t files = 0;
    // The search starts at the install folder, not at games: "../x" taken from games would land
    // one level up, and would still be counted here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(InstallFolder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
}

TEST_F(FrontEnd, ViewOptionsNeedAGameAndCycleTheirSettings) {
    uitest::Click(660, 6);
    EXPECT_EQ(GetModalPopupId(), 0);

    RunningGame();
    uitest::Click(660, 6);
    ASSERT_EQ(GetModalPopupId(), ViewOptionsPageId);
    const std::string png = headless::DumpFrame("front_view_options");
    SCOPED_TRACE(png);
    std::vector<std::string> routes;
    // Four readings and four clicks over three settings: the last reading is back at "All", and
    // the last click moves on to "My", which is mode 1.
    for (int i = 0; i < 4; ++i) {
        routes.push_back(Label(ViewOptionsPageId, 675, 101));
        uitest::Click(675, 101);
    }
    EXPECT_EQ(routes, (std::vector<std::string>{"All Freighter Routes Shown", "My Freighter Routes Shown",
                                                "All Freighter Routes Hidden", "All Freighter Routes Shown"}));
    EXPECT_EQ(FreighterRouteMode, 1);

    ShiftClick(675, 116);
    EXPECT_EQ(Help(), "Handles the display of star names on the star map.");
    HideTextBox();
    uitest::Frames(1);

    uitest::Click(660, 6);  // its top-bar button closes it again
    EXPECT_EQ(GetModalPopupId(), 0);
}

}  // namespace
