// Quitting the real game with a game in progress ends the program cleanly: a child process boots
// the game, starts a New Game from the title, plays 60 date units and quits, by the quit key or
// by SIGTERM, and runs the program's own end; it exits with status 0 and no sanitizer report.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "../../bench/battle_fixture.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "engine/app.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr const char* ChildWayVariable = "QUORVANE_QUIT_CHILD_WAY";
constexpr const char* ChildTest = "QuitGame.DISABLED_PlaysThenQuitsForAParentProcess";

struct ChildRun {
    int status = -1;
    std::string errors;
};

ChildRun RunChild(const char* way) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string log = ::testing::TempDir() + "quit_child_" + std::to_string(getpid()) + "_" + way + ".txt";
    setenv(ChildWayVariable, way, 1);
    std::string filter = std::string("--gtest_filter=") + ChildTest;
    char alsoDisabled[] = "--gtest_also_run_disabled_tests";
    char* const argv[] = {self, filter.data(), alsoDisabled, nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    pid_t child = 0;
    if (posix_spawn(&child, self, &files, nullptr, argv, environ) == 0) waitpid(child, &run.status, 0);
    posix_spawn_file_actions_destroy(&files);
    unsetenv(ChildWayVariable);
    std::ifstream file(log);
    run.errors.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    return run;
}

TEST(QuitGame, QuitKeyAndSigtermEndTheProgramCleanly) {
    for (const char* way : {"key", "term"}) {
        const ChildRun run = RunChild(way);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << way << ": status " << run.status << "\n" << run.errors;
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << way << ":\n" << run.errors;
        EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << way << ":\n" << run.errors;
    }
}

// Sends the quit once; the first asks to save the unsaved game, the second, with the Save popup
// open, ends it. True when the loop has ended.
bool Quit(bool bySignal) {
    if (bySignal) std::raise(SIGTERM);
    else uitest::Key(LetterKey('Q'), ModifierAlt);
    for (int i = 0; i < 20 && !QuitMessagePosted(); ++i) headless::StepFrames(1);
    return QuitMessagePosted();
}

// The child of the test above: disabled, so only the parent's command line runs it.
TEST(QuitGame, DISABLED_PlaysThenQuitsForAParentProcess) {
    const char* const way = std::getenv(ChildWayVariable);
    if (!way) GTEST_SKIP() << "run by QuitKeyAndSigtermEndTheProgramCleanly only";
    const bool bySignal = std::strcmp(way, "term") == 0;
    PlatformSetTestSignals(true);
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    HideTextBox();
    ASSERT_TRUE(headless::UseTempInstallFolder());
    uitest::Click(720, 6);
    uitest::Click(730, 27);   // "New Game..."
    uitest::Click(403, 490);  // "Start a New Game!"
    ASSERT_TRUE(IsGameInProgress());
    // No research prompt holds the clock: the player here only plays on.
    ResearchSuspended = 1;
    for (int guard = 0; guard < 4000 && GetCurrentDate() < 60; ++guard) {
        battle::PassHumanPrompts();
        headless::StepFrames(1);
    }
    ASSERT_GE(GetCurrentDate(), 60u) << "front end " << int(FrontEndOpen) << " attention " << int(AttentionKind)
                                     << " waiting " << int(PromptWaiting) << " stopped " << int(TimeStopped)
                                     << " popup " << GetModalPopupId() << " text box " << IsTextBoxShown();
    HideTextBox();
    CloseModalPopup(0);
    bool ended = Quit(bySignal);
    if (!ended) {
        EXPECT_EQ(GetModalPopupId(), SaveGamePageId) << "the unsaved game offers to save";
        ended = Quit(bySignal);
    }
    ASSERT_TRUE(ended);
    headless::RemoveTempInstallFolder();
    // As the program's entry ends: the engine's end, then the program's.
    Shutdown();
    std::fflush(nullptr);
    std::exit(0);
}

}  // namespace
