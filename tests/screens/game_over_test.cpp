// The end of a booted three-civilization game: the summary's texts after a destruction and after
// a conquest (rows, colours, every civilization listed), its greyed view, the Game Over page that
// shows it under popups, the galaxy picture the Star Map keeps, and GameOver drawing once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "galaxy/stars.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "screens/game_over_page.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "technology/technology.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 0x6A3E));
        TimeStopped = 1;
        if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
        uitest::Move(400, 300);
        headless::StepFrames(2);
        HideTextBox();
    }
    void TearDown() override {
        TimeStopped = 0;
        LastMapPage = MainViewPageId;
        CloseModalPopup(0);
        ClearGameOverFlag();
        testgame::EndStartedGame();
        Shutdown();
    }
    // Discovered technologies that make the share exactly that percentage.
    static uint32_t DiscoveredFor(int32_t percent) {
        const int32_t others = GetTechnologyCount() - 1;
        uint32_t d = 0;
        while (static_cast<int32_t>(d) * 100 / others < percent) ++d;
        EXPECT_EQ(static_cast<int32_t>(d) * 100 / others, percent);
        return d;
    }
    static bool HasLine(const std::vector<SummaryLine>& lines, const std::string& part) {
        for (const SummaryLine& line : lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    static int32_t RowOf(const std::vector<SummaryLine>& lines, const std::string& part) {
        for (const SummaryLine& line : lines)
            if (line.text.find(part) != std::string::npos) return line.row;
        return -1;
    }
    // Pixels of the colour in rows y0..y1 of the summary picture.
    static int CountInSummary(int32_t y0, int32_t y1, uint16_t colour, int32_t x0 = 0) {
        const uint16_t* const picture = GetGameOverPicture();
        int n = 0;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x < ScreenWidth; ++x) n += picture[y * ScreenWidth + x] == colour;
        return n;
    }
};

TEST_F(GameOverTest, DestroyedOrConqueredTheSummarySaysSoAndListsEveryCivilization) {
    struct Case {
        const char* name;
        bool lost;
        int32_t header;
    };
    for (const Case& c : {Case{"destroyed", true, 160}, Case{"conquered", false, 240}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testgame::StartBootedGame(3, 0x6A3E));
        Player* const human = GetPlayer(1);
        ASSERT_NE(human, nullptr);
        human->polityForm = 1;
        human->research->discoveredCount = DiscoveredFor(30);
        human->score = 1234;
        BuiltLostTable[3][6][0] = 4;
        BuiltLostTable[3][6][1] = 3;
        const std::string singular = PlayerRaceName(human, 0);
        // Player 3 was beaten earlier: still listed.
        DeletePlayer(3);
        if (c.lost) DeletePlayer(1);
        int32_t owned = 0;
        for (int32_t i = 0; i < GetStarTableCount(); ++i) owned += GetStarObject(i)->ownerWord == 1;
        ASSERT_GT(owned, 0);
        const std::string date = CurrentDateText();
        GameOver(c.lost ? 1 : 0);
        ASSERT_TRUE(IsGameOver());
        const std::vector<SummaryLine> lines = GameOverSummaryLines(c.lost ? 1 : 0);

        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].text, "GAME OVER");
        EXPECT_EQ(lines[0].row, 40);
        EXPECT_EQ(lines[0].colour, PlayerColour(1, -1));
        if (c.lost) {
            EXPECT_EQ(lines[1].text, "The " + singular + " Empire has been destroyed in " + date + "!");
            EXPECT_EQ(lines[2].text, "Had discovered 30% of all possible Technologies");
            EXPECT_FALSE(HasLine(lines, "Owns"));
            EXPECT_FALSE(HasLine(lines, "Scores"));
        } else {
            EXPECT_EQ(lines[1].text, "The " + singular + " Empire has conquered the Galaxy in " + date + "!");
            EXPECT_EQ(lines[2].text, "Discovered 30% of all possible Technologies");
            EXPECT_EQ(lines[3].text, "Owns " + std::to_string(owned * 100 / GetStarTableCount()) + "% of the galaxy");
            EXPECT_EQ(lines[3].row, 160);
            EXPECT_EQ(lines[4].text, "Scores 1234 points");
        }
        EXPECT_EQ(lines[1].row, 80);
        EXPECT_EQ(lines[2].row, 120);
        EXPECT_EQ(RowOf(lines, "Worlds     Cruisers"), c.header);
        EXPECT_EQ(RowOf(lines, "Built/Lost"), c.header + 20);
        // One row for every id from 1, each in its colour, the beaten ones too.
        ASSERT_EQ(lines.size(), (c.lost ? 5u : 7u) + 3u);
        for (int32_t id = 1; id <= 3; ++id) {
            const SummaryLine& row = lines[lines.size() - 4 + static_cast<size_t>(id)];
            EXPECT_EQ(row.row, c.header + 20 + 20 * id);
            EXPECT_EQ(row.colour, PlayerColour(id, -1));
            // The race of the face each was given, as in play.
            ASSERT_NE(GetRaceProfile(id), nullptr);
            EXPECT_EQ(row.text.rfind(GetRaceName(GetRaceProfile(id)->portrait, 1), 0), 0u) << row.text;
        }
        EXPECT_NE(lines.back().text.find(" 4/ 3"), std::string::npos) << lines.back().text;

        // Drawn where the lines say: "GAME OVER" in the player's colour, the header from x 86.
        EXPECT_GT(CountInSummary(34, 46, PlayerColour(1, -1)), 20);
        EXPECT_GT(CountInSummary(c.header - 5, c.header + 5, UiColours[White], 86), 50);
        EXPECT_EQ(CountInSummary(c.header - 5, c.header + 5, UiColours[White], 0) ,
                  CountInSummary(c.header - 5, c.header + 5, UiColours[White], 86));
        ClearGameOverFlag();
        BuiltLostTable[3][6][0] = BuiltLostTable[3][6][1] = 0;
    }
}

TEST_F(GameOverTest, TheLastViewIsGreyedPixelByPixel) {
    // The main view's picture of this frame, drawn again by the summary.
    headless::StepFrames(1);
    const std::vector<uint16_t> view(FrameBuffer, FrameBuffer + ScreenWidth * 544);
    GameOver(0);
    const uint16_t* const picture = GetGameOverPicture();
    ASSERT_NE(picture, nullptr);
    // Below the texts and above the chairs (drawn on the screen, not in the view's picture):
    // every pixel is the grey (r + g + b) / 4 of the view's pixel but for a blinking mark.
    int32_t same = 0, total = 0, coloured = 0;
    for (int32_t y = 330; y < 490; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x, ++total) {
            uint32_t r = 0, g = 0, b = 0;
            UnpackPixel(view[static_cast<size_t>(y * ScreenWidth + x)], &r, &g, &b);
            coloured += r != g || g != b;
            const int32_t grey = static_cast<int32_t>((r + g + b) / 4);
            same += picture[y * ScreenWidth + x] == ToDisplayPixel(Rgb565(grey, grey, grey));
        }
    EXPECT_GT(same, total * 995 / 1000);
    EXPECT_GT(coloured, total / 4);  // not a black sky, where any grey would do
}

TEST_F(GameOverTest, ThePageShowsTheSummaryAgainAfterAPopupAndGameOverDrawsOnce) {
    GameOver(1);
    uitest::Frames(2);
    ASSERT_TRUE(IsPageShown(GameOverPageId));
    EXPECT_FALSE(IsPageShown(MainViewPageId));
    const Rect body = {0, 20, ScreenWidth - 1, 543};
    auto Body = [&] {
        std::vector<uint16_t> pixels;
        for (int32_t y = body.y0; y <= body.y1; ++y)
            pixels.insert(pixels.end(), FrameBuffer + y * ScreenWidth, FrameBuffer + (y + 1) * ScreenWidth);
        return pixels;
    };
    const std::vector<uint16_t> before = Body();
    EXPECT_EQ(std::vector<uint16_t>(GetGameOverPicture() + 20 * ScreenWidth, GetGameOverPicture() + 544 * ScreenWidth),
              before);

    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    EXPECT_NE(Body(), before);
    uitest::Click(720, 6);  // closed again
    EXPECT_EQ(GetModalPopupId(), 0);
    uitest::Frames(2);
    EXPECT_EQ(Body(), before);
    // Closed by the options page, and back through its "Done" and the main view.
    ShowPage(GameOptionsPageId, -1);
    uitest::Frames(1);
    EXPECT_FALSE(IsPageShown(GameOverPageId));
    uitest::Click(400, 442);
    uitest::Frames(2);
    EXPECT_TRUE(IsPageShown(GameOverPageId));
    EXPECT_EQ(Body(), before);

    // Once over, the game is not ended a second time.
    GetGameOverPicture()[300 * ScreenWidth + 5] ^= 0xFFFF;
    const uint16_t marked = GetGameOverPicture()[300 * ScreenWidth + 5];
    GameOver(0);
    EXPECT_EQ(GetGameOverPicture()[300 * ScreenWidth + 5], marked);
}

TEST_F(GameOverTest, TheGalaxyPictureStaysTheStarMapsAndDoneGoesThere) {
    ASSERT_NE(GalaxyPicture.size(), 0u);
    const std::vector<uint16_t> galaxy = GalaxyPicture;
    GameOver(0);
    EXPECT_EQ(GalaxyPicture, galaxy);
    EXPECT_NE(GetGameOverPicture(), GalaxyPicture.data());

    LastMapPage = StarMapPageId;
    ShowPage(GameOptionsPageId, -1);
    uitest::Frames(1);
    uitest::Click(400, 442);  // "Done"
    EXPECT_TRUE(IsPageShown(StarMapPageId));
    EXPECT_FALSE(IsPageShown(GameOptionsPageId));
    EXPECT_FALSE(IsPageShown(GameOverPageId));
    EXPECT_EQ(GalaxyPicture, galaxy);
}

}  // namespace
