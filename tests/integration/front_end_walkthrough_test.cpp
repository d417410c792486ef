// A new user's road through the booted game with the mouse and the keys: from the title screen
// the top bar's game menu, "New Game...", "Start a New Game!", the main screen; V, a typed name
// and Enter save the game into "games/"; the game menu's "Load Game..." and the name load it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

TEST(FrontEndWalkthrough, TitleToNewGameThenSaveAndLoadByName) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    ASSERT_TRUE(headless::UseTempInstallFolder());
    SavedGameNames.clear();
    uitest::Move(400, 300);
    headless::DumpFrame("walk_title");

    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 27);  // "New Game..."
    ASSERT_TRUE(IsPageShown(NewGamePageId));
    headless::DumpFrame("walk_new_game");

    uitest::Click(403, 490);  // "Start a New Game!"
    EXPECT_STREQ(TextBox.body[0], "Generating the galaxy...");
    ASSERT_TRUE(IsGameInProgress());
    EXPECT_FALSE(IsPageShown(NewGamePageId));
    EXPECT_TRUE(IsPageShown(MainViewPageId));
    const Player* const human = GetPlayer(1);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->focusUnit, nullptr);
    const std::string home = StarSystemName(GetStarSystem(human->focusUnit->GetStarIndex()));
    EXPECT_FALSE(home.empty());
    const int32_t cash = human->cash;
    EXPECT_GT(cash, 0);
    uitest::Frames(3);
    headless::DumpFrame("walk_main_screen");

    uitest::Key(LetterKey('V'));
    uitest::Frames(2);
    ASSERT_EQ(GetModalPopupId(), SaveGamePageId);
    uitest::Click(400, 127);  // "Enter new file name" under an empty list
    ASSERT_TRUE(IsTextInputActive());
    for (const char c : std::string("walk")) uitest::Key(LetterKey(c));
    headless::DumpFrame("walk_save_popup");
    uitest::Key(KeyReturn);
    uitest::Frames(2);
    EXPECT_TRUE(std::filesystem::exists(InstallFolder + "games/Walk.sav"));
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Walk"});
    EXPECT_EQ(LastSaveDate, GetCurrentDate());
    const std::string date = CurrentDateText();
    HideTextBox();
    CloseModalPopup(0);
    uitest::Frames(2);

    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 57);  // "Load Game..."
    ASSERT_EQ(GetModalPopupId(), LoadGamePageId);
    headless::DumpFrame("walk_load_popup");
    // The file holds this game: its header is sound and carries the galaxy's seed.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(SaveGamePath("Walk"), &bytes));
    FieldReader reader(bytes);
    SaveHeader header;
    EXPECT_EQ(ReadSaveHeader(reader, &header), nullptr);
    EXPECT_EQ(header.galaxySeed, GalaxySeed);

    uitest::Click(400, 119);
    EXPECT_EQ(SelectedSavedGame, 0);
    // The game comes back: the same date text, home system and cash.
    EXPECT_STREQ(TextBox.body[0], "Loading game ...");
    EXPECT_EQ(CurrentDateText(), date);
    const Player* const loaded = GetPlayer(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->cash, cash);
    ASSERT_NE(loaded->focusUnit, nullptr);
    EXPECT_EQ(StarSystemName(GetStarSystem(loaded->focusUnit->GetStarIndex())), home);
    headless::RemoveTempInstallFolder();
    // The loaded game goes before the tables it stands on.
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}

// A game loaded from the New Game page keeps its own set-up when the page closes, so the game
// saved next loads back: save a 50-star game, start a 150-star one, open the page over it, load
// the first, save and load again.
TEST(FrontEndWalkthrough, AGameLoadedFromTheNewGamePageSavesAndLoadsBack) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    ASSERT_TRUE(headless::UseTempInstallFolder());
    SavedGameNames.clear();
    const auto startFromMenu = [](int32_t starChoice) {
        uitest::Click(720, 6);
        ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
        uitest::Click(730, 27);  // "New Game..."
        ASSERT_TRUE(IsPageShown(NewGamePageId));
        if (starChoice >= 0) {
            SetChoiceIndex(GetStarCountChoice(), starChoice);
            uitest::Click(403, 490);  // "Start a New Game!"
            HideTextBox();
            uitest::Frames(2);
        }
    };
    startFromMenu(0);
    ASSERT_TRUE(IsGameInProgress());
    const int32_t stars = GetStarCount();
    const std::string date = CurrentDateText();
    ASSERT_TRUE(SaveGame("Alpha"));
    HideTextBox();
    startFromMenu(3);
    ASSERT_GT(GetStarCount(), stars);

    startFromMenu(-1);
    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 57);  // "Load Game..."
    ASSERT_EQ(GetModalPopupId(), LoadGamePageId);
    uitest::Click(400, 119);
    HideTextBox();
    uitest::Frames(2);
    EXPECT_FALSE(IsPageShown(NewGamePageId));
    ASSERT_EQ(GetStarCount(), stars);

    ASSERT_TRUE(SaveGame("Again"));
    HideTextBox();
    EXPECT_TRUE(StartLoadGame("Again")) << "the saved game loads back";
    HideTextBox();
    EXPECT_EQ(GetStarCount(), stars);
    EXPECT_EQ(CurrentDateText(), date);
    headless::RemoveTempInstallFolder();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}

// The galaxy picture of a loaded game is the one the game showed before it was saved, its
// star-field background and nebulae alike, pixel for pixel.
TEST(FrontEndWalkthrough, ALoadedGameShowsTheGalaxyPictureItWasSavedWith) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    ASSERT_TRUE(headless::UseTempInstallFolder());
    SavedGameNames.clear();
    playtest::StartGameFromTheMenu();
    if (HasFatalFailure()) return;
    const std::vector<uint16_t> before = GalaxyPicture;
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(SaveGame("Picture"));
    HideTextBox();
    std::fill(GalaxyPicture.begin(), GalaxyPicture.end(), 0);
    ASSERT_TRUE(StartLoadGame("Picture"));
    HideTextBox();
    EXPECT_TRUE(GalaxyPicture == before) << "the loaded picture differs";
    headless::RemoveTempInstallFolder();
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}
