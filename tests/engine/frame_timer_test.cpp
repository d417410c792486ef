/*
 * Steps the engine's frame timer on virtual time and checks when frames start, are skipped or
 * stop, then tests the clock counters and their saved form. The app used here notes each start
 * time and can stretch a frame by advancing the virtual clock. Engine state is global, so each
 * test sets the values it depends on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/app.h"
#include "engine/binary_io.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "support/headless.h"

namespace {

// Records when each frame started and can make frames take long.
class RecordingApp : public App {
public:
    std::vector<uint32_t> starts;
    uint32_t frameLength = 0;
    // The start is noted before time advances, and QuitCheck comes last, so a quit requested
    // between frames still lets one more frame run.
    void Frame() override {
        starts.push_back(PlatformTimeMs());
        CountFrame();
        PlatformAdvanceVirtualTime(frameLength);
        QuitCheck();
    }
};

}  // namespace

TEST(FrameTimer, PeriodClamp) {
    FramesPerSecond = 20;
    // At 20 frames per second the shortest period is 1000 / 20 = 50 ms; 120 is cut to 80, and 65
    // lies between and is kept.
    EXPECT_EQ(ClampFramePeriod(0), 50u);
    EXPECT_EQ(ClampFramePeriod(120), 80u);
    EXPECT_EQ(ClampFramePeriod(65), 65u);
    FramesPerSecond = 0;  // never divides by zero
    EXPECT_EQ(ClampFramePeriod(0), 1000u);
}

TEST(FrameTimer, FramesStartOnePeriodApart) {
    RecordingApp app;
    headless::StartBareEngine(&app);
    WindowActive = 1;
    headless::StepFrames(3);
    EXPECT_EQ(app.starts, (std::vector<uint32_t>{50, 100, 150}));
    EXPECT_EQ(FramePeriodMs, 50u);
}

TEST(FrameTimer, LongFrameSkipsTicksThatFindItBusy) {
    RecordingApp app;
    headless::StartBareEngine(&app);
    WindowActive = 1;
    // The first frame starts at 50 and ends at 50 + 130 = 180.
    app.frameLength = 130;
    headless::StepFrames(1);
    app.frameLength = 0;
    headless::StepFrames(1);
    // Ticks at 100 and 150 fell inside the frame [50, 180); the next frame waits for 200.
    EXPECT_EQ(app.starts, (std::vector<uint32_t>{50, 200}));
}

TEST(FrameTimer, NoFramesWhileInactive) {
    RecordingApp app;
    headless::StartBareEngine(&app);
    PlatformInjectFocus(false);
    const uint32_t frames = FrameCount;
    headless::RunFor(500);
    EXPECT_TRUE(app.starts.empty());
    EXPECT_EQ(FrameCount, frames);
    EXPECT_GT(FrameTimerDeadline, 450u);  // the timer kept ticking
    // Activating the window lets frames run again without restarting the engine.
    EngineWndProc(WM_ACTIVATE, 1, 0);
    EXPECT_EQ(headless::StepFrames(1), 1);
}

TEST(FrameTimer, QuitRequestedInAFrameEndsAfterThatFrame) {
    RecordingApp app;
    headless::StartBareEngine(&app);
    WindowActive = 1;
    headless::StepFrames(1);
    // The request alone posts nothing; the next frame's QuitCheck does, and by then the timer is
    // gone too.
    app.RequestQuit();
    EXPECT_FALSE(QuitMessagePosted());
    headless::StepFrames(1);
    EXPECT_EQ(app.starts.size(), 2u);
    EXPECT_TRUE(QuitMessagePosted());
    EXPECT_EQ(FrameTimerId, 0u);
    EXPECT_EQ(headless::StepFrames(1), 0);
}

TEST(EngineClock, CountingPausingAndReset) {
    FrameCount = 10;
    // The reset restarts GameTicks and GameTime but leaves FrameCount at 10. Of the three counted
    // frames, the second adds a tick but no time, and the paused third raises only FrameCount, to
    // 13.
    AppResetCounters();
    EXPECT_EQ(FrameCount, 10u);
    SpeedStep = 5;
    AppCountFrame();
    EXPECT_EQ(GameTicks, 1u);
    EXPECT_EQ(GameTime, 5u);
    TimeStopped = 1;
    AppCountFrame();
    EXPECT_EQ(GameTicks, 2u);
    EXPECT_EQ(GameTime, 5u);
    ClockPaused = 1;
    AppCountFrame();
    EXPECT_EQ(FrameCount, 13u);
    EXPECT_EQ(GameTicks, 2u);
    ClockPaused = 0;
}

TEST(EngineClock, SaveAndLoadAllSevenValues) {
    SpeedStep = 10;
    CalendarStartYear = 2200;
    TimeStopped = 1;
    FrameCount = 1234;
    FramesPerSecond = 17;
    GameTicks = 99;
    GameTime = 777;
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    FileWriter w(f);
    SaveEngineClock(w);
    // Closing the stream brings buf and len up to date, so it must come before they are used; 7
    // values of 4 bytes make 28.
    std::fclose(f);
    ASSERT_EQ(len, 28u);
    // Wiping the globals makes sure the values checked below come from the load.
    SpeedStep = CalendarStartYear = TimeStopped = FrameCount = GameTicks = GameTime = 0;
    FramesPerSecond = 20;
    FILE* in = fmemopen(buf, len, "rb");
    FileReader r(in);
    LoadEngineClock(r);
    std::fclose(in);
    free(buf);
    EXPECT_EQ(SpeedStep, 10u);
    EXPECT_EQ(CalendarStartYear, 2200u);
    EXPECT_EQ(TimeStopped, 1u);
    EXPECT_EQ(FrameCount, 1234u);
    EXPECT_EQ(FramesPerSecond, 17u);
    EXPECT_EQ(GameTicks, 99u);
    EXPECT_EQ(GameTime, 777u);
}
