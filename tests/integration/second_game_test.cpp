// A second game in one run plays as the first after the boot: New Game from the title with the
// clock's seed fixed, 300 date units of play, a save and its load, play on, then New Game again:
// its save equals the first game's byte for byte at its start and 300 date units on. Along the
// way the autosave appears on schedule and loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_manager.h"
#include "ui/page_ids.h"
#include "screens/news.h"
#include "screens/event_line_query.h"

namespace {

constexpr uint32_t TimeSeed = 1234567;
constexpr uint32_t PlayUnits = 300;

struct Snapshot {
    std::vector<std::vector<uint8_t>> blocks;
};

Snapshot TakeSnapshot() {
    Snapshot s;
    std::vector<uint8_t> header;
    FieldWriter h(&header);
    WriteSavedGame(h);
    s.blocks.push_back({});  // the whole file first
    s.blocks[0] = header;
    for (const SaveBlock& block : SaveBlocks) {
        std::vector<uint8_t> one;
        FieldWriter b(&one);
        block.save(b);
        s.blocks.push_back(one);
    }
    return s;
}

void ExpectAlike(const Snapshot& a, const Snapshot& b, const char* when) {
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (size_t i = 1; i < a.blocks.size(); ++i) {
        size_t at = 0;
        while (at < a.blocks[i].size() && at < b.blocks[i].size() && a.blocks[i][at] == b.blocks[i][at]) ++at;
        EXPECT_TRUE(a.blocks[i] == b.blocks[i]) << when << ": block " << SaveBlocks[i - 1].name << " differs at "
                                                << at << " sizes " << a.blocks[i].size() << " " << b.blocks[i].size();
    }
    EXPECT_TRUE(a.blocks[0] == b.blocks[0]) << when << ": the saved files differ";
}

// From the title's game menu: "New Game...", "Start a New Game!".
void NewGameFromTitle() {
    HideTextBox();
    CloseModalPopup(0);
    // Paused on the way, so that a game just saved is still saved at the menu's click.
    GamePaused(1);
    uitest::Click(720, 6);
    EXPECT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 27);
    EXPECT_TRUE(IsPageShown(NewGamePageId));
    uitest::Click(403, 490);
    EXPECT_EQ(GetCurrentDate(), 0u);
    GamePaused(0);
    // No research prompt holds the clock: the player here only plays on.
    ResearchSuspended = 1;
}

void PlayUntil(uint32_t date) {
    for (int guard = 0; guard < 40 * static_cast<int>(date) + 400 && GetCurrentDate() < date; ++guard) {
        battle::PassHumanPrompts();
        headless::StepFrames(1);
    }
    ASSERT_GE(GetCurrentDate(), date);
}

class SecondGame : public ::testing::Test {
protected:
    void TearDown() override {
        FixTimeSeedForTests(false, 0);
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
};

TEST_F(SecondGame, PlaysAsTheFirstAfterTheBootByteForByte) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    ASSERT_TRUE(headless::UseTempInstallFolder());
    SavedGameNames.clear();
    // The options hold for both games: no tips, whose once-a-run showing is no part of a game.
    TipsOption = 0;
    FixTimeSeedForTests(true, TimeSeed);

    NewGameFromTitle();
    ASSERT_TRUE(IsGameInProgress());
    EXPECT_TRUE(std::all_of(std::begin(SaveHeaderReserved), std::end(SaveHeaderReserved),
                            [](uint8_t b) { return b == 0; }));
    const Snapshot first = TakeSnapshot();
    PlayUntil(PlayUnits);
    const Snapshot firstLater = TakeSnapshot();
    // A message that waits for the player, 300 units after the start: the autosave.
    PostEventMessage("A waiting message", 0xFFFF, 0, MessageQueued, 0, 0, nullptr);
    headless::StepFrames(1);
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Autosave"});
    EXPECT_EQ(LastSaveDate, GetCurrentDate());
    ClearEventLine();

    ASSERT_TRUE(SaveGame("Check"));
    HideTextBox();
    ASSERT_TRUE(StartLoadGame("Check"));
    EXPECT_EQ(LastSaveDate, GetCurrentDate()) << "a loaded game counts as saved";
    PlayUntil(PlayUnits + 40);
    ASSERT_TRUE(StartLoadGame("Autosave"));
    PlayUntil(GetCurrentDate() + 20);
    // Saved, so that the game menu's New Game does not first offer to save it.
    ASSERT_TRUE(SaveGame("Check"));

    NewGameFromTitle();
    ASSERT_TRUE(IsGameInProgress());
    ExpectAlike(first, TakeSnapshot(), "at the start");
    PlayUntil(PlayUnits);
    ExpectAlike(firstLater, TakeSnapshot(), "300 units on");
}

}  // namespace
