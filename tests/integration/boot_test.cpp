/*
 * Boots the game headless, checks the settings it starts with, and steps five frames, which the
 * frame counter must match. It then injects Alt+Q, lets two more frames run so the quit message
 * gets posted, and expects Shutdown to leave the frame buffer null.
 */
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/virtual_keys.h"
#include "support/headless.h"

TEST(Boot, GameStartsWithItsConfigurationAndQuitsOnAltQ) {
    ASSERT_TRUE(headless::BootGame());
    EXPECT_EQ(WindowTitle, "Quorvane");
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
    EXPECT_EQ(FullScreen, 1);
    EXPECT_EQ(VersionText, "Version 3.5");
    EXPECT_EQ(FramesPerSecond, 20u);
    EXPECT_EQ(CalendarStartYear, 2200u);
    EXPECT_NE(FrameBuffer, nullptr);
    EXPECT_TRUE(ArchivePath.ends_with("demo.ga"));
    EXPECT_EQ(InstallFolder.back(), '/');

    EXPECT_EQ(headless::StepFrames(5), 5);
    EXPECT_EQ(FrameCount, 5u);
    PlatformInjectKey(LetterKey('q'), true, ModifierAlt);
    headless::StepFrames(2);
    EXPECT_TRUE(QuitMessagePosted());
    Shutdown();
    EXPECT_EQ(FrameBuffer, nullptr);
}
