// The booted game's options and end, played with the mouse: the game menu's "Game Options..."
// shows page 22, a volume is dragged and "Done" returns to the main view; then the human loses its
// last world and ships, the game ends on the Game Over page with the console's buttons grey, and
// the game menu still opens over it.
#include <gtest/gtest.h>

#include <string>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "screens/news.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "screens/game_over_page.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Every unit of the player dies the way a destroyed unit does: marked and left for the next date
// unit to delete.
void DestroyEveryUnit(Player* player) {
    for (const PtrList* list : {&player->worlds, &player->starships, &player->freighters, &player->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const unit = PtrListGetPtr<SpaceObject>(list, i);
            unit->lifeState = LifeBeingDestroyed;
            AddToDeleteList(unit);
        }
}

int GreyConsoleButtons() {
    int grey = 0;
    for (const Button* b = GetPage(ConsolePageId)->buttons; b; b = b->next)
        if (b->colours[0] == UiColours[DarkGrey]) ++grey;
    return grey;
}

}  // namespace

TEST(GameOptionsGame, OptionsFromTheMenuThenTheHumanLosesEverythingAndTheGameEnds) {
    ASSERT_TRUE(testgame::BootGameInTempFolder(2, 0x0B7E));
    if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
    uitest::Move(400, 300);
    headless::StepFrames(3);

    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 42);  // "Game Options..."
    ASSERT_TRUE(IsPageShown(GameOptionsPageId));
    EXPECT_EQ(FrontEndOpen, 1);
    uitest::Frames(2);
    const std::string options = headless::DumpFrame("options_page");
    SCOPED_TRACE(options);

    const uint8_t overall = OverallVolume;
    uitest::Click(341 + 3 + 34, 219);  // the music slider's middle
    EXPECT_EQ(MusicVolume, 50);
    EXPECT_EQ(OverallVolume, overall);
    uitest::Frames(1);
    // Its bar is filled up to the middle.
    EXPECT_GT(uitest::CountPixels({341 + 4, 215, 341 + 3 + 34, 222}, UiColours[Olive]), 100);
    EXPECT_EQ(uitest::CountPixels({341 + 3 + 36, 215, 341 + 71, 222}, UiColours[Olive]), 0);
    uitest::Click(400, 442);  // "Done"
    EXPECT_FALSE(IsPageShown(GameOptionsPageId));
    EXPECT_TRUE(IsPageShown(MainViewPageId));
    EXPECT_EQ(FrontEndOpen, 0);

    const int greyInGame = GreyConsoleButtons();

    // The human's civilization goes; the next date units find it out.
    Player* const human = GetPlayer(1);
    ASSERT_NE(human, nullptr);
    DestroyEveryUnit(human);
    ResearchSuspended = 1;  // no research prompt waits on the event line
    ClearEventLine();
    for (int i = 0; i < 200 && !IsGameOver(); ++i) {
        battle::PassHumanPrompts();
        headless::StepFrames(1);
    }
    ASSERT_TRUE(IsGameOver());
    EXPECT_EQ(GetPlayer(1), nullptr);
    HideTextBox();
    uitest::Frames(3);
    EXPECT_TRUE(IsPageShown(GameOverPageId));
    EXPECT_FALSE(IsPageShown(MainViewPageId));
    const std::string over = headless::DumpFrame("game_over_page");
    SCOPED_TRACE(over);
    // The console's game buttons are out of play.
    EXPECT_GT(GreyConsoleButtons(), greyInGame);

    uitest::Click(720, 6);
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    headless::DumpFrame("game_over_menu");
    CloseModalPopup(0);
    uitest::Frames(1);

    ResearchSuspended = 0;
    testgame::EndStartedGame();
    Shutdown();
}
