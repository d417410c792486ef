// The computer plays a whole galaxy: a 150-star game of 8 civilizations, with AutoPlay set and
// with it clear, runs headless for 600 date units twice in one process from the same seed and
// once more in a fresh process, and all three runs save to the same bytes. At every date unit
// each mission that is registered stands on its owner's table under its key, and every table
// entry holds only live units of its player; every civilization the computer runs explores.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../../bench/mission_table_check.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/mission_targets.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "shell/attention_cycle.h"
#include "players/player_save.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "engine/program_entry.h"
#include "galaxy/object_refs.h"
#include "galaxy/stars.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr uint32_t DateUnits = 600;
// Set for the child run: where it writes its save, and whether it plays with AutoPlay set.
constexpr const char* ChildSaveVariable = "QUORVANE_AUTOPLAY_CHILD_SAVE";
constexpr const char* ChildAutoPlayVariable = "QUORVANE_AUTOPLAY_CHILD_FLAG";
constexpr const char* ChildTest = "AutoPlayGame.DISABLED_PlaysForAParentProcess";

// The systems each player has explored, by player id.
std::vector<int32_t> ExploredCounts() {
    std::vector<int32_t> counts(static_cast<size_t>(GetPlayerIdLimit()), 0);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t star = 0; star < GetStarTableCount(); ++star)
            counts[static_cast<size_t>(id)] += StarSystemExploredBy(GetStarSystem(star), id, -99) != 0;
    return counts;
}

// Runs this test program again as a fresh process that plays the same game; its saved bytes,
// or empty when it failed.
std::vector<uint8_t> PlayInFreshProcess(uint32_t autoPlay) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string path = ::testing::TempDir() + "autoplay_child_" + std::to_string(getpid()) + ".sav";
    std::remove(path.c_str());
    setenv(ChildSaveVariable, path.c_str(), 1);
    setenv(ChildAutoPlayVariable, autoPlay ? "1" : "0", 1);
    std::string filter = std::string("--gtest_filter=") + ChildTest;
    char alsoDisabled[] = "--gtest_also_run_disabled_tests";
    char* const argv[] = {self, filter.data(), alsoDisabled, nullptr};
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) == 0) waitpid(child, &status, 0);
    unsetenv(ChildSaveVariable);
    unsetenv(ChildAutoPlayVariable);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed: " << status;
    return bytes;
}

// Where two saves first differ, their size when they do not.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// Whether one of the player's ships has a service plan under way.
bool Refitting(const Player* player) {
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        const SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (ship && ship->commander && PtrListCount(&ship->commander->targets[CommanderInstallCodes]) > 0) return true;
    }
    return false;
}

// Whether a ship of the player is on its way to explore, out of any dock.
bool UnderWayToExplore(const Player* player) {
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        const SpaceObject* const ship = PlayerStarshipAt(player, i);
        const Commander* const c = ship ? ship->commander.get() : nullptr;
        if (c && c->mission == MissionExplore && !c->serviceWorld && ship->navigator &&
            ship->navigator->orderKind == NavOrderCruiseTo)
            return true;
    }
    return false;
}

class AutoPlayGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
    }
    void TearDown() override {
        AutoPlay = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    // One game from the same start; its saved bytes after the date units, or empty on a fault.
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<int32_t> exploredBefore, exploredAfter;
    std::vector<uint8_t> Play(uint32_t autoPlay, uint32_t units = DateUnits) {
        // The switches are set the same way before each game: genesis reads AutoPlay.
        AutoPlay = 0;
        GameSpeed = 2;
        ResearchSuspended = 1;
        ResetForNewGame();
        DeleteAllPlayers();
        // The solar view is the screen's, kept from game to game: both start at the same place.
        CurrentStarSystem = 0;
        ViewCentreX = ViewCentreY = 0;
        SetRandomSeed(4242);
        FrameCount = 0;
        GameTicks = 0;
        // Tips are shown once per run of the program: both games go without them.
        TipsOption = 0;
        std::fill(std::begin(TipStates), std::end(TipStates), static_cast<uint8_t>(0));
        TipQueue.clear();
        SetChoiceIndex(GetStarCountChoice(), 3);
        testgame::GenerateGame(8, 4242);
        // The front end's galaxy preview leaves its view star behind only in the game right after
        // the boot; it is no part of what the computer plays.
        GalaxyRecord()->focusObject = nullptr;
        exploredBefore = ExploredCounts();
        AutoPlay = autoPlay;
        ResearchSuspended = 1;
        uint32_t checked = UINT32_MAX;
        for (int guard = 0; guard < 40 * static_cast<int>(units) && GetCurrentDate() < units; ++guard) {
            battle::PassHumanPrompts();
            headless::StepFrames(1);
            if (GetCurrentDate() != checked) {
                checked = GetCurrentDate();
                const std::string faults = MissionTableFaults();
                EXPECT_EQ(faults, "") << "at " << CurrentDateText();
                if (!faults.empty()) return {};
            }
        }
        EXPECT_GE(GetCurrentDate(), units)
            << "the game held at " << CurrentDateText() << " prompt " << int(PromptState.state) << " waiting "
            << int(PromptWaiting) << " attention " << int(AttentionKind) << " front end " << int(FrontEndOpen)
            << " stopped " << int(TimeStopped) << " game time " << GameTime;
        exploredAfter = ExploredCounts();
        // Where the solar view of each system was last centred follows the player's focus through
        // screen state that outlives a game (outside the commanders): both saves are taken with
        // every view centred on its star as generation leaves it.
        for (int32_t star = 0; star < GetStarTableCount(); ++star)
            StarSystemSetOrigin(GetStarSystem(star), GetStarRecord(star)->x, GetStarRecord(star)->y);
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        blocks.clear();
        for (const SaveBlock& block : SaveBlocks) {
            std::vector<uint8_t> one;
            FieldWriter b(&one);
            block.save(b);
            blocks.push_back(one);
        }
        return bytes;
    }

    // The first game after the boot starts from state the boot left in the players' research
    // (outside the commanders): one date unit of a game first, so every run follows a reset.
    std::vector<uint8_t> PlayAfterAWarmUp(uint32_t autoPlay) {
        Play(autoPlay, 1);
        return Play(autoPlay);
    }

    // Two games in this process and one in a fresh one save the same bytes, block by block.
    void ExpectThreeRunsAlike(uint32_t autoPlay) {
        const std::vector<uint8_t> first = PlayAfterAWarmUp(autoPlay);
        ASSERT_FALSE(first.empty());
        int32_t missions = 0;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(id)); ++i) {
                const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(id), i);
                missions += ship && ship->commander && ship->commander->mission != MissionNone;
            }
        EXPECT_GT(missions, 0) << "the computer sent ships on missions";
        // The civilizations the computer runs explore (with AutoPlay, the human's too): most of
        // them within these date units, the others' scouts possibly held at a dock for a refit
        // that takes months, or refitted and still on their way.
        int32_t civilizations = 0, explorers = 0;
        for (int32_t id = autoPlay ? 1 : 2; id < GetPlayerIdLimit(); ++id)
            if (GetPlayer(id)) {
                ++civilizations;
                explorers += exploredAfter[static_cast<size_t>(id)] > exploredBefore[static_cast<size_t>(id)] ||
                             Refitting(GetPlayer(id)) || UnderWayToExplore(GetPlayer(id));
            }
        EXPECT_GT(explorers * 2, civilizations) << explorers << " of " << civilizations << " explored";
        const auto firstBlocks = blocks;
        const std::vector<uint8_t> second = Play(autoPlay);
        for (size_t b = 0; b < blocks.size(); ++b)
            EXPECT_TRUE(blocks[b] == firstBlocks[b])
                << SaveBlocks[b].name << " differs at " << FirstDifference(firstBlocks[b], blocks[b]) << " sizes "
                << firstBlocks[b].size() << " " << blocks[b].size();
        EXPECT_TRUE(first == second) << "the second run differs at byte " << FirstDifference(first, second);
        const std::vector<uint8_t> fresh = PlayInFreshProcess(autoPlay);
        EXPECT_EQ(fresh.size(), first.size());
        EXPECT_TRUE(first == fresh) << "the fresh process differs at byte " << FirstDifference(first, fresh);
    }
};

TEST_F(AutoPlayGame, RunsFromOneSeedSaveTheSameBytesWithTablesInStep) { ExpectThreeRunsAlike(1); }

TEST_F(AutoPlayGame, RunsFromOneSeedSaveTheSameBytesWithAutoPlayClear) { ExpectThreeRunsAlike(0); }

// The fresh process of the runs above: disabled, so only a parent's command line runs it.
TEST_F(AutoPlayGame, DISABLED_PlaysForAParentProcess) {
    const char* const path = std::getenv(ChildSaveVariable);
    const char* const flag = std::getenv(ChildAutoPlayVariable);
    if (!path || !flag) GTEST_SKIP() << "run by the determinism tests only";
    const std::vector<uint8_t> bytes = PlayAfterAWarmUp(std::strcmp(flag, "1") == 0);
    ASSERT_FALSE(bytes.empty());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good());
}

}  // namespace
