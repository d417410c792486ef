// The log popup over a started game: the message log newest first with its size, rows without a
// place that do nothing, a row centring the solar view, and the attack log kept over a reopen but
// not over a new game.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_log.h"
#include "galaxy/space_object.h"
#include "screens/log_popup.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/new_game.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

class LogPopupGame : public InfoPopupGame {
protected:
    void SetUp() override {
        InfoPopupGame::SetUp();
        MessageLogReset();
        ResetCombatLog(&CombatLog);
    }
};

TEST_F(LogPopupGame, TheMessageLogSizesItselfAndListsTheNewestFirst) {
    Page* popup = Open(MessageLogPageId);
    EXPECT_EQ(popup->inner.y0, 509 - 2);
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{"Display Attack Log", "Close"}));

    for (int32_t i = 0; i < 17; ++i) MessageLogAppend(("Message " + std::to_string(i)).c_str(), 0xFFFF, 0, 0, 0);
    popup = Open(MessageLogPageId);
    EXPECT_EQ(popup->inner.y0, 269 - 2);
    const std::vector<Button*> rows = Rows(popup);
    ASSERT_EQ(rows.size(), 18u);
    // The oldest of the seventeen fell out of the ring of 16.
    EXPECT_EQ(Label(rows[0]), "Message 16");
    EXPECT_EQ(Label(rows[15]), "Message 1");
    EXPECT_EQ(rows.back()->rect.y1, popup->inner.y1);
}

TEST_F(LogPopupGame, ARowWithAPlaceCentresTheViewAndOneWithoutIsDisabled) {
    // A world away from the human's focus unit.
    SpaceObject* const far = PlayerWorldAt(GetPlayer(testgame::ComputerPlayers(1)[0]), 0);
    ASSERT_NE(far->GetStarIndex(), CurrentStarSystem);
    int32_t x = 0, y = 0;
    far->GetPosition(&x, &y);
    MessageLogAppend("Somewhere", 0xFFFF, 1, x, y);
    MessageLogAppend("Nowhere", 0xFFFF, 0, 0, 0);
    AutoCenterOnFocus = 1;
    Page* const popup = Open(MessageLogPageId);
    const std::vector<Button*> rows = Rows(popup);
    ASSERT_EQ(Label(rows[0]), "Nowhere");
    EXPECT_TRUE(rows[0]->flags & ButtonDisabled);
    EXPECT_FALSE(rows[1]->flags & ButtonDisabled);

    ClickOn(rows[0]);
    EXPECT_EQ(AutoCenterOnFocus, 1);
    ClickOn(Rows(popup)[1]);
    EXPECT_EQ(CurrentStarSystem, far->GetStarIndex());
    EXPECT_EQ(AutoCenterOnFocus, 0);
}

TEST_F(LogPopupGame, TheAttackLogStaysChosenOverAReopenButNotOverANewGame) {
    for (int32_t i = 0; i < 3; ++i) AddCombatLogLine(&CombatLog, "Raider", 0xFFFF, "Scout", 0xF800, "Missed");
    Page* popup = Open(MessageLogPageId);
    ClickOn(Rows(popup)[0]);
    ASSERT_EQ(AttackLogShown, 1u);
    // Title, column heads and three lines over the bottom row.
    EXPECT_EQ(popup->inner.y0, 539 - 6 * 15 - 2);
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{"Display Message Log", "Close"}));

    popup = Open(MessageLogPageId);
    EXPECT_EQ(AttackLogShown, 1u);
    EXPECT_EQ(Label(Rows(popup)[0]), "Display Message Log");

    CloseModalPopup(0);
    testgame::EndStartedGame();
    ASSERT_TRUE(testgame::StartBootedGame(3, 32));
    ShowPage(MainViewPageId, -1);
    GamePaused(1);
    popup = Open(MessageLogPageId);
    EXPECT_EQ(AttackLogShown, 0u);
    EXPECT_EQ(Label(Rows(popup).end()[-2]), "Display Attack Log");
}

}  // namespace
