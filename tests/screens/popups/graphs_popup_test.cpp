// The comparison graphs popup over a started game: the scale's rounding, the grid without
// history, a mixed range with its zero line in the middle, samples in the millions, the spy rule
// hiding opponents on the harder skills, the player row, and a new game's empty history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/display.h"
#include "engine/pixel_format.h"
#include "players/player_colours.h"
#include "players/player_save.h"
#include "players/relations.h"
#include "screens/popups/graphs_popup.h"
#include "shell/galaxy_generation.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

TEST(GraphScale, RoundsUpAtTheLeadingDigit) {
    const std::pair<int64_t, int64_t> cases[] = {{7, 10},       {11, 20},          {95, 100},
                                                 {2345, 3000},  {0, 10},           {10, 10},
                                                 {8000000, 8000000}, {2147483647, 3000000000}};
    for (const auto& [m, top] : cases) EXPECT_EQ(GraphScaleTop(m), top) << m;
}

class GraphsGame : public InfoPopupGame {
protected:
    void SetUp() override {
        InfoPopupGame::SetUp();
        std::memset(GraphHistory, 0, sizeof GraphHistory);
        std::memset(GraphRange, 0, sizeof GraphRange);
        GraphFirstSample = GraphSampleCount = 0;
        SetComputerSkill(0);
    }
    std::vector<int64_t> Labels() const {
        return {std::begin(LastGraphScale.labels), std::end(LastGraphScale.labels)};
    }
    static std::vector<int64_t> Steps(int64_t from, int64_t step) {
        std::vector<int64_t> labels;
        for (int32_t k = 0; k <= 10; ++k) labels.push_back(from + k * step);
        return labels;
    }
    // Samples of statistic kind for player index p, ring from 0, with their range.
    static void History(int32_t kind, int32_t p, std::vector<int32_t> samples) {
        for (size_t j = 0; j < samples.size(); ++j) GraphHistory[kind][p][j] = samples[j];
        GraphRange[kind][p][0] = *std::min_element(samples.begin(), samples.end());
        GraphRange[kind][p][1] = *std::max_element(samples.begin(), samples.end());
        GraphSampleCount = static_cast<uint32_t>(samples.size());
    }
};

TEST_F(GraphsGame, WithoutHistoryTheGridCountsToTen) {
    Page* const popup = Open(ComparisonGraphsPageId);
    EXPECT_EQ(Labels(), Steps(0, 1));
    EXPECT_EQ(LastGraphScale.zeroLine, 0);
    // The human alone is listed: no player row, five statistics and Close.
    const std::vector<std::string> labels = InfoPopupGame::Labels(popup);
    EXPECT_EQ(labels, (std::vector<std::string>{"$", "$/year", "Population", "Score", "Technologies", "Close"}));
    EXPECT_EQ(Rows(popup)[4]->rect.x1, popup->inner.x1);
}

TEST_F(GraphsGame, DebtAndProfitPutTheZeroLineInTheMiddle) {
    History(1, 0, {-50, 30, 120});
    Page* const popup = Open(ComparisonGraphsPageId);
    ClickOn(Rows(popup)[1]);
    ASSERT_EQ(SelectedGraph, 1);
    EXPECT_EQ(Labels(), Steps(-200, 40));
    EXPECT_EQ(LastGraphScale.zeroLine, 5);
    // Debt alone: the zero line on top.
    History(1, 0, {-7, -3});
    headless::StepFrames(2);
    GetPage(ComparisonGraphsPageId)->redraw = 1;
    headless::StepFrames(2);
    EXPECT_EQ(Labels(), Steps(-10, 1));
    EXPECT_EQ(LastGraphScale.zeroLine, 10);
}

TEST_F(GraphsGame, CashInTheMillionsIsPlottedOnTheTopLine) {
    History(0, 0, {8000000, 8000000});
    Page* const popup = Open(ComparisonGraphsPageId);
    EXPECT_EQ(Labels(), Steps(0, 800000));
    // The first sample is a point of the player's colour on the top grid line.
    const int32_t x0 = popup->inner.x0 + 70, y0 = popup->inner.y1 - 45 - 38;
    EXPECT_EQ(FrameBuffer[(y0 - 301) * GetScreenWidth() + x0 - 1], PlayerColour(1, -1));
}

TEST_F(GraphsGame, OnTheHarderSkillsOnlyPlayersSpiedOnAreShown) {
    const int32_t other = testgame::ComputerPlayers(2)[1];
    SetRelation(human->relations.get(), other, 1);
    SetComputerSkill(3);
    GraphPlayerShown[other - 1] = 1;
    Page* popup = Open(ComparisonGraphsPageId);
    EXPECT_EQ(GraphPlayerShown[other - 1], 0);
    std::vector<Button*> rows = Rows(popup);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1]->userValue, other - 1);
    EXPECT_EQ(rows[1]->colours[0], UiColours[DarkGrey]);
    ClickOn(rows[1]);
    EXPECT_EQ(GraphPlayerShown[other - 1], 0);

    human->relations->spies.resize(static_cast<size_t>(other) + 1);
    human->relations->spies[static_cast<size_t>(other)] = 1;
    popup->redraw = 1;
    headless::StepFrames(2);
    ClickOn(Rows(popup)[1]);
    EXPECT_EQ(GraphPlayerShown[other - 1], 1);
    EXPECT_EQ(Rows(popup)[1]->colours[0], PlayerColour(other, -1));
}

TEST_F(GraphsGame, ANewGameStartsWithoutTheLastGamesHistory) {
    CloseModalPopup(0);
    testgame::EndStartedGame();
    // What the last game left, whatever ended it.
    History(3, 0, {5, 6, 7});
    GraphStartDate = 600;
    NewGame();
    ASSERT_NE(GetHumanPlayer(), nullptr);
    EXPECT_EQ(GraphSampleCount, 0u);
    EXPECT_EQ(GraphStartDate, 0u);
    EXPECT_EQ(GraphRange[3][0][1], 0);
}

}  // namespace
