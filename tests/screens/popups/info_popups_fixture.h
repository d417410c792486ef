// A started game on the booted engine, paused over the main view, for the console's information
// popups: opening one, its rows, clicking a row as the player would.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/new_game_fixture.h"
#include "../../support/ui_harness.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace infopopups {

class InfoPopupGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(Civilizations(), 31));
        ShowPage(MainViewPageId, -1);
        GamePaused(1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }
    virtual int32_t Civilizations() const { return 3; }

    Page* Open(int32_t pageId) {
        CloseModalPopup(0);
        headless::StepFrames(1);
        ShowPage(pageId, -1);
        headless::StepFrames(2);
        EXPECT_TRUE(IsPageShown(pageId));
        return GetPage(pageId);
    }
    static std::vector<Button*> Rows(const Page* page) {
        std::vector<Button*> rows;
        for (Button* b = page->buttons; b; b = b->next) rows.push_back(b);
        return rows;
    }
    static std::vector<std::string> Labels(const Page* page) {
        std::vector<std::string> labels;
        for (const Button* b : Rows(page)) labels.push_back(Label(b));
        return labels;
    }
    static std::string Label(const Button* b, int32_t n = 0) {
        return b->labels[n].text ? b->labels[n].text : "";
    }
    static void ClickOn(const Button* b, bool right = false) {
        uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2, right);
        headless::StepFrames(2);
    }
    static std::string Help() { return TextBox.shown ? TextBox.body[0] : ""; }
    // The calendar one date unit on, without the game's update: what a popup shows at its next
    // draw.
    static void NextDateUnit() { ++CurrentDate.currentDate; }

    Player* human = nullptr;
};

}  // namespace infopopups
