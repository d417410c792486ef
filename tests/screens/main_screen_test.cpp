// The console and the main view on the headless engine while no game exists: the title screen's
// tooltip line, the console's small buttons, the main view's input and the top menu.
#include <gtest/gtest.h>

#include <string>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/console_buttons.h"
#include "screens/console_page.h"
#include "screens/main_view_page.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/page_manager.h"

namespace {

const Rect BottomLine = {0, 585, 799, 599};

struct HeadlessUi {
    HeadlessUi() {
        uitest::StartUi();
        // Without an archive the pages draw without pictures: the title screen is black.
        ArchivePath = ::testing::TempDir() + "no_such_archive.ga";
        // The console restores its background from the canvas's second buffer.
        ScreenCanvasInit(&canvas, FrameBuffer, ScreenWidth, ScreenHeight);
        TheScreenCanvas = &canvas;
    }
    ~HeadlessUi() { TheScreenCanvas = nullptr; }
    ScreenCanvas canvas;
};

struct MainScreen : HeadlessUi {
    MainViewPage view{4};
};

// The top menu's first button gets a tooltip to rest the pointer on.
Button* TopMenuButton(const MainViewPage& view) { return view.buttons; }

int BottomLineWhite() { return uitest::CountPixels(BottomLine, UiColours[White]); }

// The human player of a game in progress; nothing else of a galaxy exists.
class HumanPlayer : public Player {
public:
    HumanPlayer() : Player(1) { human = 1; }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

const Rect ConsoleTextLine = {0, 584, 799, 599};
// The left part, where the treasury stands, and the middle, where the date or the news does.
const Rect ConsoleCashText = {0, 584, 199, 599};
const Rect ConsoleMiddleText = {250, 584, 549, 599};

}  // namespace

TEST(MainScreen, TooltipShowsOnTheBottomLineForItsCountdown) {
    MainScreen screen;
    ShowPage(4, -1);
    uitest::Frames(2);
    Button* const button = TopMenuButton(screen.view);
    ASSERT_NE(button, nullptr);
    button->tooltip = "View options";

    uitest::Move(660, 6);
    ASSERT_EQ(GetHoverButton(), button);
    int shown = BottomLineWhite() > 0 ? 1 : 0;
    for (int frame = 0; frame < 30; ++frame) {
        uitest::Frames(1);
        if (BottomLineWhite() > 0) ++shown;
        else break;
    }
    // The countdown of 20 also counts the tip's own first picture.
    EXPECT_EQ(shown, 19);
    uitest::Frames(10);
    EXPECT_EQ(BottomLineWhite(), 0);

    // Moving onto another button with a tooltip starts it again.
    button->next->tooltip = "Game menu";
    uitest::Move(720, 6);
    EXPECT_GT(BottomLineWhite(), 0);
}

TEST(MainScreen, HiddenButtonNeverShowsItsTooltip) {
    MainScreen screen;
    ShowPage(4, -1);
    uitest::Frames(2);
    Button* const button = TopMenuButton(screen.view);
    button->tooltip = "View options";
    button->flags = ButtonHidden;
    uitest::Move(660, 6);
    ASSERT_EQ(GetHoverButton(), button);  // hidden buttons are still hit
    for (int frame = 0; frame < 25; ++frame) {
        EXPECT_EQ(BottomLineWhite(), 0);
        uitest::Frames(1);
    }
}

TEST(MainScreen, ConsoleWithoutAGameShowsTheMainViewAndGreysItsButtons) {
    MainScreen screen;
    ConsolePage console(5);
    ShowPage(5, -1);
    uitest::Frames(2);
    EXPECT_TRUE(IsPageShown(4));  // the console opens the main view with it

    int pageButtons = 0;
    for (Button* b = console.buttons; b; b = b->next) {
        if (b->rect.y0 == 547) {
            ++pageButtons;
            EXPECT_EQ(b->flags, ButtonDisplayOnly) << "x " << b->rect.x0;
            EXPECT_EQ(b->colours[0], UiColours[DarkGrey]);
        } else if (b->rect.x0 == 400 && b->rect.y0 == 545) {
            EXPECT_EQ(b->colours[0], UiColours[DarkGrey]);  // game speed
        } else {
            EXPECT_EQ(b->flags, ButtonHidden) << "x " << b->rect.x0 << " y " << b->rect.y0;
        }
    }
    EXPECT_EQ(pageButtons, 18);
    for (int32_t index = 0; index < ConsoleButtonIndexCount; ++index) EXPECT_EQ(ConsoleButtonState(index), 0);
    EXPECT_EQ(ConsoleButtonPage(7), 32);

    // The hidden pause button still takes a Shift+click for its help.
    uitest::ShiftDown(true);
    uitest::Click(385, 550);
    uitest::ShiftDown(false);
    ASSERT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.body[0], "Select to pause/un-pause the game.");
}

TEST(MainScreen, MainViewWithoutPlayersOffersWelcomeHelpAndClosesPopups) {
    MainScreen screen;
    uitest::TestPage popup(14, PageKindPopup, {100, 100, 300, 200});
    ShowPage(4, -1);
    ShowPage(14, 0);
    uitest::Frames(2);
    ASSERT_EQ(GetModalPopupId(), 14);

    uitest::Click(400, 300, true);  // right click on the view
    EXPECT_EQ(GetModalPopupId(), 0);

    uitest::ShiftDown(true);
    uitest::Click(400, 300);
    uitest::ShiftDown(false);
    ASSERT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.body[0], "Welcome to Quorvane");
}

TEST(MainScreen, TopMenuNeedsAGameForTheViewOptionsAndShowsItsHelp) {
    MainScreen screen;
    uitest::TestPage viewOptions(10, PageKindPopup, {583, 16, 768, 142});
    uitest::TestPage gameMenu(1, PageKindPopup, {679, 16, 789, 97});
    ShowPage(4, -1);
    uitest::Frames(2);

    uitest::Click(660, 6);
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_EQ(viewOptions.opens, 0);

    uitest::Click(720, 6);  // the game menu opens without a game, and closes on a second click
    EXPECT_EQ(GetModalPopupId(), 1);
    EXPECT_EQ(TopMenuButton(screen.view)->next->selected, 1);
    uitest::Click(720, 6);
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_EQ(TopMenuButton(screen.view)->next->selected, 0);

    uitest::ShiftDown(true);
    uitest::Click(660, 6);
    uitest::ShiftDown(false);
    ASSERT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.body[0],
                 "Allows you to change how things are viewed on either the main view or the Star Map.");
}

TEST(MainScreen, MainViewGivesWayToGameOverAndResetEmptiesTheNews) {
    MainScreen screen;
    uitest::TestPage gameOver(26, PageKindFull, {0, 0, 799, 599});
    PostEventMessage("news", 1, 2, MessageNews, 0, 1, nullptr);
    QueueEventMessage("waiting", 1, 2, 0, 1, nullptr);
    screen.view.Reset();
    EXPECT_EQ(EventLine.text, nullptr);
    EXPECT_TRUE(MessageLogQueueEmpty());

    GameOverFlag = 1;
    ShowPage(4, -1);
    uitest::Frames(1);
    EXPECT_TRUE(IsPageShown(26));
    EXPECT_FALSE(IsPageShown(4));
    GameOverFlag = 0;
}

TEST(MainScreen, ConsoleInAGameShowsTheDateOrTheNewsAndItsButtonsAct) {
    MainScreen screen;
    ConsolePage console(5);
    HumanPlayer human;
    AssignPlayerColours(1);
    uitest::TestPage messageLog(32, PageKindPopup, {0, 335, 560, 540});
    ShowPage(5, -1);
    uitest::Frames(2);
    ASSERT_TRUE(IsGameInProgress());
    const uint16_t playerColour = PlayerColour(1, -1);
    ASSERT_NE(playerColour, UiColours[Lime]);
    ASSERT_NE(playerColour, UiColours[Grey]);
    EXPECT_GT(uitest::CountPixels(ConsoleMiddleText, playerColour), 0);  // the date
    EXPECT_GT(uitest::CountPixels(ConsoleCashText, playerColour), 0);    // the treasury

    // The treasury stays on the line while the news shows; it follows the player's cash.
    PostEventMessage("2200.01: A test colony was founded!", UiColours[Lime], UiColours[Grey], MessageNews, 0, 1,
                     nullptr);
    uitest::Frames(1);
    EXPECT_EQ(uitest::CountPixels(ConsoleMiddleText, playerColour), 0);
    const int32_t poor = uitest::CountPixels(ConsoleCashText, playerColour);
    EXPECT_GT(poor, 0);
    human.cash = 88888;
    human.income = 300;
    uitest::Frames(1);
    EXPECT_GT(uitest::CountPixels(ConsoleCashText, playerColour), poor) << "$88888 ($300)";
    EXPECT_GT(
        uitest::CountPixels(ConsoleTextLine, UiColours[Lime]) + uitest::CountPixels(ConsoleTextLine, UiColours[Grey]),
        0);

    // The console button of the message log opens its popup on the press, and closes it again.
    uitest::Click(260, 560);
    EXPECT_EQ(GetModalPopupId(), 32);
    uitest::Click(260, 560);
    EXPECT_EQ(GetModalPopupId(), 0);

    uitest::Click(385, 550);  // pause
    EXPECT_EQ(GamePaused(-99), 1u);
    uitest::Frames(1);
    uitest::Click(385, 550);
    EXPECT_EQ(GamePaused(-99), 0u);

    // Acknowledging the news logs it and empties the line.
    ASSERT_EQ(AttentionKind, 1);
    uitest::Click(385, 565);
    EXPECT_EQ(AttentionKind, 0);
    EXPECT_EQ(EventLine.text, nullptr);
    ASSERT_EQ(MessageLogCount(), 1);
    EXPECT_STREQ(MessageLogGetText(0, nullptr), "2200.01: A test colony was founded!");
}
