// The finance report the yearly block and a load build, and the finances popup showing it: the
// cash line's sign and colour, the table left out after a load, upkeep entries (a spy count, a
// unit freed since), lost resources, and a long report paged to its end and never past it.
#include <gtest/gtest.h>

#include <string>

#include "engine/pixel_format.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/finance_report.h"
#include "players/pirate_raids.h"
#include "players/upkeep_problems.h"
#include "screens/popups/finances_popup.h"
#include "shell/saved_game.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

// The tests set the player's money, losses and problems, have the global Finance report built, and
// compare its lines as text. The popup test fills the same report by hand and pages through it.
// Since the report is shared, a test builds or clears it before relying on its content. Units and
// raids go into it by reference, so some tests free a ship first and expect its entry to vanish.
std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < Finance.lineCount; ++i) lines.emplace_back(Finance.lines[i].text);
    return lines;
}

class FinancesGame : public InfoPopupGame {};

TEST_F(FinancesGame, TheCashLineShowsTheFlowsSignAndColour) {
    struct Case {
        int16_t income, expense;
        const char* text;
        UiColour colour;
    };
    // The flow is income less expense: 10 - 35 gives -25, with the sign before the dollar. Zero
    // counts as not negative and stays white.
    const Case cases[] = {
        {10, 35, "Total Cash: $500   Cash flow: -$25", Red},
        {20, 20, "Total Cash: $500   Cash flow: $0", White},
        {90, 20, "Total Cash: $500   Cash flow: $70", White},
    };
    human->cash = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        human->income = c.income;
        human->expense = c.expense;
        // The arguments do not follow the table's columns: 100 and 20 are the worlds' gains and
        // losses, 12 and 4 those of the improvements, 5 the ships lost and 3 the spies.
        BuildFinanceReport(100, 20, 0, 5, 12, 4, 3);
        ASSERT_GE(Finance.lineCount, 6);
        EXPECT_EQ(ReportLines()[0], c.text);
        EXPECT_EQ(Finance.lines[0].colour, UiColours[c.colour]);
        EXPECT_EQ(Finance.lines[0].alignment, 0);
    }
    // The losses row: worlds, improvements, ships, spies and their sum; the net row starts with
    // the worlds' and improvements' gains less their losses.
    EXPECT_EQ(ReportLines()[3], "$ Losses:     20               4       n/a            5         3        32");
    // Net values are 100 - 20 = 80 and 12 - 4 = 8; the comparison stops after these two columns.
    EXPECT_EQ(ReportLines()[4].substr(0, 33), "$ Net:        80               8 ");
}

TEST_F(FinancesGame, AfterALoadTheReportHasNoTable) {
    ASSERT_TRUE(headless::UseTempInstallFolder());
    // Set before saving, so that the loss comes back from the file and the report has something to
    // show.
    human->pirateLosses = 40;
    ASSERT_TRUE(SaveGame("Ledger"));
    // Puts a report with a table in memory first; without it, a load that built nothing could not
    // be told apart by the missing table alone.
    BuildFinanceReport(100, 20, 0, 5, 12, 4, 3);
    ASSERT_TRUE(StartLoadGame("Ledger"));
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 12), "Total Cash: ");
    EXPECT_EQ(lines[1], "Lost Resources: $40");
    EXPECT_EQ(lines[2], "  due to Pirates: $40");
    // No system under raid: the raided-systems line is two blanks.
    EXPECT_EQ(lines[3], "  ");
    headless::RemoveTempInstallFolder();
}

TEST_F(FinancesGame, UpkeepEntriesNameTheirUnitsOrSpyCountsAndSkipFreedUnits) {
    SpaceObject* const world = PlayerWorldAt(human, 0);
    Starship* const gone = StarshipInit("Lost", static_cast<int8_t>(human->id), world->GetStarIndex(), 0, 0, 3, 0, 0);
    AddUpkeepProblem(human, world, 0);
    AddUpkeepProblem(human, gone, 2);
    // For problem 4 the pointer argument carries a plain count, here 3 spies. It must not be
    // followed as an address.
    AddUpkeepProblem(human, reinterpret_cast<SpaceObject*>(static_cast<uintptr_t>(3)), 4);
    AddToDeleteList(gone);
    // Queuing alone does not free the ship; this call does, while its upkeep entry is still on the
    // list.
    DeletePendingObjects(1);
    // Without losses the report leaves out the lost resources lines, so the upkeep lines follow
    // the cash line directly.
    human->pirateLosses = human->raiderLosses = 0;
    BuildFinanceReport(FinanceNoTable, 0, 0, 0, 0, 0, 0);
    // The cash line depends on the started game, so it is compared with itself and the other lines
    // are what counts.
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{ReportLines()[0], "  Upkeep Problems:",
                                                       std::string("    ") + world->GetName() + ": loses skilled labor",
                                                       "    Spies desert: 3"}));
}

TEST_F(FinancesGame, RaidedSystemsAreListedInLinesOfAtMostNinetyCharacters) {
    auto* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    Starship* const pirate = StarshipInit("Corsair", 0, home->GetStarIndex(), 0, 0, 3, 0, 0);
    std::string names;
    std::vector<int32_t> stars;
    for (int32_t star = 0; star < GetStarCount() - 1 && stars.size() < 20; ++star) {
        // Home and stars already under raid are skipped, so the clean-up at the end removes just
        // the raids added here.
        if (star == home->GetStarIndex() || GetPirateRaid(star)) continue;
        PtrListAppend(&home->controlledStars, static_cast<uint32_t>(star));
        PirateRaidAdd(star, home, 0, pirate);
        // Each name brings its own two blanks, in the order the report is expected to list them.
        names += std::string("  ") + StarSystemName(GetStarSystem(star));
        stars.push_back(star);
    }
    human->pirateLosses = 50;
    human->raiderLosses = 0;
    BuildFinanceReport(FinanceNoTable, 0, 0, 0, 0, 0, 0);
    std::vector<std::string> lines = ReportLines();
    // At least two lines of names are needed, or the breaking of lines would go untested.
    ASSERT_GE(lines.size(), 5u);
    ASSERT_EQ(lines[2], "  due to Pirates: $50");
    std::string joined;
    for (size_t i = 3; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 90u) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 2), "  ");
        // Dropping each line's two-blank indent and joining the rest gives the full list wherever
        // the breaks fall, so no name may be lost, split wrongly or repeated.
        joined += lines[i].substr(2);
    }
    EXPECT_EQ(joined, names);

    // A raid whose pirate is gone lists nothing.
    AddToDeleteList(pirate);
    DeletePendingObjects(1);
    BuildFinanceReport(FinanceNoTable, 0, 0, 0, 0, 0, 0);
    lines = ReportLines();
    EXPECT_EQ(lines.back(), "  ");
    // Takes the raids out again so that none outlives the test.
    for (const int32_t star : stars) PirateRaidRemove(star, nullptr);
}

TEST_F(FinancesGame, ALongReportPagesToItsEndAndNeverPastIt) {
    ClearFinanceReport();
    for (int32_t i = 0; i < 120; ++i) AddFinanceLine(("Line " + std::to_string(i)).c_str(), 0xFFFF, -1);
    // The report holds 100 lines; the twenty beyond that are dropped.
    ASSERT_EQ(Finance.lineCount, 100);
    Page* const popup = Open(FinancesPageId);
    // 32 lines, "... More ..." and Close below the title: the top stays on the screen.
    EXPECT_EQ(popup->inner.y0, 14 - 2);
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{"... More ...", "Close"}));
    std::vector<int32_t> firsts;
    for (int32_t press = 0; press < 5; ++press) {
        firsts.push_back(Finance.firstShown);
        EXPECT_LE(Finance.firstShown + Finance.shownCount, Finance.lineCount);
        ClickOn(Rows(popup)[0]);
    }
    // Pages advance by 32, but 96 would run past the end, so the last one starts at 100 - 32 = 68.
    // The next press wraps to 0.
    EXPECT_EQ(firsts, (std::vector<int32_t>{0, 32, 64, 68, 0}));

    // 33 lines fit without paging.
    ClearFinanceReport();
    // Without the button for more, its row is free for one extra line, so 33 lines give the same
    // height as 32 with it.
    for (int32_t i = 0; i < 33; ++i) AddFinanceLine("x", 0xFFFF, -1);
    Open(FinancesPageId);
    EXPECT_EQ(Finance.shownCount, 33);
    EXPECT_EQ(Labels(GetPage(FinancesPageId)), std::vector<std::string>{"Close"});
    EXPECT_EQ(GetPage(FinancesPageId)->inner.y0, 14 - 2);
}

}  // namespace
