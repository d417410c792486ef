/*
 * Drives the engine's frames and keeps its clocks. A timer tick sets the next deadline, then runs
 * one frame through TheApp if the window is active and FrameBusy is clear; AppFrame presents and
 * acts on a pending quit. The clocks move only through AppCountFrame, which AppFrame does not
 * call.
 */
#include "engine/app.h"

#include "engine/binary_io.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"

App* TheApp = nullptr;

uint32_t FrameCount = 0;
uint32_t GameTicks = 0;
uint32_t GameTime = 0;
uint32_t SpeedStep = 1;
uint32_t TimeStopped = 0;
uint32_t CalendarStartYear = 2000;
uint32_t FramesPerSecond = 20;
uint32_t ClockPaused = 0;

uint32_t FramePeriodMs = 0;
uint32_t FrameTimerId = 0;
uint32_t FrameTimerDeadline = 0;
// Starts at 1, so ticks re-arm the timer but run no frame until this is cleared.
uint32_t FrameBusy = 1;
uint32_t QuitRequested = 0;
uint32_t DoubleClickOption = 0;
uint64_t FramesStarted = 0;

namespace {
uint32_t gNextTimerId = 1;
}

void App::ResetCounters() { AppResetCounters(); }
void App::CountFrame() { AppCountFrame(); }
void App::Frame() { AppFrame(); }
void App::RequestQuit() { AppRequestQuit(); }

void AppInit(uint32_t fps, uint32_t doubleClickOption) {
    FramesPerSecond = fps < 1 ? 1 : fps;
    AppResetCounters();
    // InstallFolder must be set by now; an archive path chosen earlier is kept.
    if (ArchivePath.empty()) ArchivePath = InstallFolder + "util.ga";
    DoubleClickOption = doubleClickOption;
}

void AppResetCounters() {
    GameTicks = 0;
    GameTime = 0;
    SpeedStep = 1;
    TimeStopped = 0;
    CalendarStartYear = 2000;
}

void AppCountFrame() {
    FrameCount++;
    // FrameCount is already advanced, so Blink keeps going during a pause.
    if (ClockPaused) return;
    GameTicks++;
    if (!TimeStopped) GameTime += SpeedStep;
}

void AppFrame() {
    Present();
    QuitCheck();
}

void AppRequestQuit() { QuitRequested = 1; }

void QuitCheck() {
    if (QuitRequested) PostDestroy();
}

uint32_t ClampFramePeriod(uint32_t period) {
    const uint32_t minimum = 1000u / (FramesPerSecond ? FramesPerSecond : 1);
    if (period < minimum) return minimum;
    return period > 80 ? 80 : period;
}

uint32_t StartFrameTimer(uint32_t period) {
    FrameTimerDeadline = PlatformTimeMs() + period;
    FrameTimerId = gNextTimerId++;
    // Id 0 means no timer, so the counter skips it on wrapping.
    if (gNextTimerId == 0) gNextTimerId = 1;
    return 1;
}

void KillFrameTimer() { FrameTimerId = 0; }

void FrameTimerProc() {
    if (!EngineStopping && TheApp) {
        // Re-arming before the frame measures the period from the tick, not from the frame's end.
        FramePeriodMs = ClampFramePeriod(FramePeriodMs);
        if (!StartFrameTimer(FramePeriodMs)) {
            PlatformMessageBox("Fatal Error", "No timer resources available.");
            PostQuitMessage(0);
        }
    }
    if (EngineStopping || !WindowActive || !TheApp || FrameBusy) return;
    FrameBusy = 1;
    ++FramesStarted;
    TheApp->Frame();
    FrameBusy = 0;
}

void SkipTicksMissedDuringFrame() {
    while (FrameTimerId && !EngineStopping && TheApp &&
           static_cast<int32_t>(PlatformTimeMs() - FrameTimerDeadline) >= 0) {
        const uint32_t tick = FrameTimerDeadline;
        FramePeriodMs = ClampFramePeriod(FramePeriodMs);
        FrameTimerDeadline = tick + FramePeriodMs;
    }
}

uint32_t GetFramesPerSecond() { return FramesPerSecond; }
uint32_t GetGameTicks() { return GameTicks; }
uint32_t GetFrameCount() { return FrameCount; }

int32_t Blink(int32_t slow) {
    if (slow) return FrameCount % 10 > 5 ? 1 : 0;
    const uint32_t fps = FramesPerSecond ? FramesPerSecond : 1;
    // At 20 frames per second this gives 1 for remainders 11 to 19, nine frames in twenty.
    return (FrameCount % fps) % 20 > 10 ? 1 : 0;
}

namespace {
// The engine clock's saved record: seven words.
constexpr size_t EngineClockBytes = 28;

}  // namespace

void SaveEngineClock(FileWriter& file) {
    WriteFieldsTo(file, [](FieldWriter& io) { EngineClockFields(io); });
}

void LoadEngineClock(FileReader& file) {
    // Saving and loading share EngineClockFields, so the field order cannot differ; a changed
    // field count must also change EngineClockBytes.
    ReadFieldsFrom(file, EngineClockBytes, [](FieldReader& io) { EngineClockFields(io); });
}
