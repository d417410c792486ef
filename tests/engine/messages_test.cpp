/*
 * Checks where three kinds of report end up: fatal errors, info messages and the debug log. The
 * functions under test act on global state, so the order inside a test matters. A fatal handler
 * has to be installed before the first FatalError, and InfoMessage changes its target from stderr
 * to TextBox once a window exists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/engine_config.h"
#include "engine/messages.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"

namespace {

// Leaves FatalError by unwinding the stack, which lets the test process survive and read the
// formatted text from the exception.
[[noreturn]] void ThrowFatal(const char* message) { throw std::runtime_error(message); }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Messages, FatalErrorHandsTheFormattedReasonToTheHandler) {
    SetFatalErrorHandler(ThrowFatal);
    try {
        FatalError("%s: %s %d", "LoadWave", "Unable to open file", 7);
        FAIL() << "FatalError returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "LoadWave: Unable to open file 7");
    }
}

TEST(MessagesDeathTest, FatalErrorInFullScreenReportsTheReasonAndEnds) {
    // The threadsafe style runs the death test in a freshly started process, so the platform setup
    // in the statement does not depend on threads lost in a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlatformSetTestMode(true);
            PlatformInit();
            FullScreen = 1;
            PlatformCreateWindow("Quorvane", ScreenWidth, ScreenHeight, true);
            FatalError("LoadRLSprite: Unable to open file");
        },
        ::testing::ExitedWithCode(1), "Fatal Error: LoadRLSprite: Unable to open file");
}

TEST(Messages, InfoMessageGoesToABoxOrTheTextBox) {
    PlatformSetTestMode(true);
    ::testing::internal::CaptureStderr();
    InfoMessage("Button look %d already defined!", 4);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Info: Button look 4 already defined!"), std::string::npos);
    EXPECT_FALSE(IsTextBoxShown());

    PlatformInit();
    ASSERT_TRUE(PlatformCreateWindow("Test", ScreenWidth, ScreenHeight, false));
    InfoMessage("Loading %s ...", "settings");
    EXPECT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.title, "Info");
    ASSERT_EQ(TextBox.bodyLineCount, 1);
    EXPECT_STREQ(TextBox.body[0], "Loading settings ...");

    // Far more text than the message buffer and the box's lines hold: cut, never overflowed.
    const std::string huge(9000, 'w');
    InfoMessage("%s\n%s", huge.c_str(), "tail");
    ASSERT_EQ(TextBox.bodyLineCount, 1);
    // The 9000 letters use up the message buffer before the newline, so "tail" is lost and one
    // body line of 127 characters remains.
    EXPECT_EQ(std::string(TextBox.body[0]), std::string(127, 'w'));
    PlatformDestroyWindow();
    PlatformQuit();
}

TEST(Messages, DebugLogWritesOnlyWhenSwitchedOnAndOpen) {
    const std::string path = (std::filesystem::temp_directory_path() / ("qv_log_" + std::to_string(getpid()))).string();
    std::remove(path.c_str());
    DebugLog("no file %d\n", 1);
    ASSERT_TRUE(DebugLogOpen(path.c_str()));
    DebugLog("switched off\n");
    DebugLogOn = 1;
    DebugLog("first %d\n", 1);
    // Asks for a reopen around the next write; "first 1" must survive it, so reopening may not
    // truncate the file.
    DebugLogReopen = 1;
    DebugLog("second\n");
    DebugLog("third\n");
    DebugLogClose();
    DebugLog("closed\n");
    EXPECT_EQ(ReadAll(path), "first 1\nsecond\nthird\n");
    std::remove(path.c_str());
}
