/*
 * Starts the engine in the platform's test mode, bare around an App or as the booted game, then
 * lets the test drive it. StepFrames counts frames and RunFor counts time, but both advance
 * through StepToNextTick and stop once a quit message is posted.
 */
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "shell/game.h"
#include "support/test_paths.h"
#include "writers/png_writer.h"

namespace headless {

void StartBareEngine(App* app, uint32_t fps) {
    PlatformSetTestMode(true);
    if (WindowTitle.empty()) WindowTitle = "Test";
    PlatformCreateWindow(WindowTitle.c_str(), ScreenWidth, ScreenHeight, false);
    TheApp = app;
    FramesPerSecond = fps;
    FrameBusy = 0;
    StartFrameTimer(1000 / fps);
}

bool BootGame() {
    PlatformSetTestMode(true);
    RegisterGame();
    PlatformSetTestInstallFolder(TestInstallTree());
    return Startup() == 1;
}

bool UseTempInstallFolder() {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char folder[] = "/tmp/quorvane_install_XXXXXX";
    if (!mkdtemp(folder)) return false;
    InstallFolder = std::string(folder) + "/";
    return true;
}

void RemoveTempInstallFolder() {
    std::error_code error;
    // The prefix check keeps remove_all away from an installation folder that was not made above.
    if (InstallFolder.rfind("/tmp/quorvane_install_", 0) == 0) std::filesystem::remove_all(InstallFolder, error);
}

int StepFrames(int frames) {
    int ran = 0;
    // A tick need not run a frame, so the guard bounds the ticks: at most 300 for 2 frames.
    for (int guard = 0; ran < frames && guard < frames * 100 + 100; ++guard) {
        if (QuitMessagePosted()) break;
        if (StepToNextTick()) ++ran;
    }
    return ran;
}

void RunFor(uint32_t ms) {
    const uint32_t end = PlatformTimeMs() + ms;
    // The signed difference stays right when the 32-bit clock wraps: a deadline of 5 against an
    // end of 0xFFFFFFFB gives 10, so it is not yet due.
    while (!QuitMessagePosted() && FrameTimerId && static_cast<int32_t>(FrameTimerDeadline - end) <= 0)
        StepToNextTick();
    PlatformSetVirtualTime(end);
}

bool WritePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitchPixels) {
    return writers::WritePng565(path, pixels, width, height, pitchPixels);
}

std::string DumpFrame(const std::string& name) {
    const std::string path = name + ".png";
    if (FrameBuffer) WritePng565(path, FrameBuffer, ScreenWidth, ScreenHeight, ScreenWidth);
    return path;
}

}  // namespace headless
