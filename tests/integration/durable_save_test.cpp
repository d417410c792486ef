// A save survives the program being killed at any moment: a child process saves "Quick" over and
// over and is killed with SIGKILL at a random moment, 50 times; every time games/Quick.sav loads
// whole (the old game or the new one) and the saved-game list names nothing but it; the temporaries
// such kills leave beside the files go at the next start. The children are forks of the booted
// game, so the boot and the new game are made once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/engine_config.h"
#include "engine/music.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "shell/game_update.h"
#include "shell/saved_game.h"
#include "shell/settings_file.h"
#include "support/headless.h"

namespace {

constexpr int Runs = 50;

size_t ThreadCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The child: saves a changing game until it is killed, and never returns to the test.
[[noreturn]] void SaveQuickUntilKilled(const std::string& ready) {
    for (int i = 0; i < 100000; ++i) {
        GetPlayer(1)->cash += 1;
        if (!SaveGame("Quick")) _exit(2);
        HideTextBox();
        if (i == 0) std::fclose(std::fopen(ready.c_str(), "w"));
    }
    _exit(0);
}

TEST(DurableSave, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    ASSERT_TRUE(testgame::BootGameInTempFolder(2, 5));
    // A fork keeps only the calling thread: with the audio thread gone, no lock can be left held.
    SoundRelease();
    MusicClose();
    ASSERT_EQ(ThreadCount(), 1u);
    const std::string folder = InstallFolder;
    const std::string ready = folder + "ready";
    std::mt19937 draw(12345);
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove(ready);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) SaveQuickUntilKilled(ready);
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

}  // namespace
