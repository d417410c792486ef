// A save survives the program being killed at any moment: a child process saves "Quick" over and
// over and is killed with SIGKILL at a random moment, 50 times; every time games/Quick.sav loads
// whole (the old game or the new one) and the saved-game list names nothing but it; the temporaries
// such kills leave beside the files go at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/engine_config.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "shell/game_update.h"
#include "shell/saved_game.h"
#include "shell/settings_file.h"
#include "support/headless.h"

namespace {

constexpr const char* ChildFolderVariable = "QUORVANE_DURABLE_CHILD_FOLDER";
constexpr const char* ChildTest = "DurableSave.DISABLED_SavesQuickUntilKilled";
constexpr int Runs = 50;

pid_t StartChild(const std::string& folder) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    setenv(ChildFolderVariable, folder.c_str(), 1);
    std::string filter = std::string("--gtest_filter=") + ChildTest;
    char alsoDisabled[] = "--gtest_also_run_disabled_tests";
    char* const argv[] = {self, filter.data(), alsoDisabled, nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0) child = -1;
    unsetenv(ChildFolderVariable);
    return child;
}

TEST(DurableSave, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    ASSERT_TRUE(headless::UseTempInstallFolder());
    const std::string folder = InstallFolder;
    const std::string ready = folder + "ready";
    std::mt19937 draw(12345);
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove(ready);
        const pid_t child = StartChild(folder);
        ASSERT_GT(child, 0);
        for (int wait = 0; wait < 6000 && !std::filesystem::exists(ready); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(ready)) << "the child never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(draw() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

        SavedGameNames.clear();
        ListSavedGameNames();
        EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Quick"});
        HideTextBox();
        EXPECT_TRUE(StartLoadGame("Quick"));
        EXPECT_NE(std::string(TextBox.body[0]), SaveCorruptText);
        HideTextBox();
        if (HasFailure()) break;
    }
    // What a kill mid-write leaves beside the files goes at the next start; the files stay.
    for (const char* stray : {"games/Quick.sav.tmp", "games/Other.sav.tmp", "data/options.dat.tmp"}) {
        std::filesystem::create_directories(std::filesystem::path(folder + stray).parent_path());
        std::FILE* const file = std::fopen((folder + stray).c_str(), "wb");
        ASSERT_NE(file, nullptr) << stray;
        std::fclose(file);
    }
    RemoveStrayTemporaries();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_TRUE(std::filesystem::exists(folder + "games/Quick.sav"));
    ResetForNewGame();
    DeleteAllPlayers();
    headless::RemoveTempInstallFolder();
    Shutdown();
}

// The child of the test above: saves a changing game until it is killed.
TEST(DurableSave, DISABLED_SavesQuickUntilKilled) {
    const char* const folder = std::getenv(ChildFolderVariable);
    if (!folder) GTEST_SKIP() << "run by AKilledSaveLeavesTheOldFileOrTheNewOne only";
    ASSERT_TRUE(headless::BootGame());
    InstallFolder = folder;
    ASSERT_TRUE(testgame::StartBootedGame(2, 5));
    const std::string ready = std::string(folder) + "ready";
    for (int i = 0; i < 100000; ++i) {
        GetPlayer(1)->cash += 1;
        ASSERT_TRUE(SaveGame("Quick"));
        HideTextBox();
        if (i == 0) std::fclose(std::fopen(ready.c_str(), "w"));
    }
}

}  // namespace
