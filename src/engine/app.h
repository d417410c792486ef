// The engine's application object and frame timer. The game's Game subclass overrides the four
// hooks; the timer runs one frame per tick, never two at once, and the engine clock (frames, game
// ticks, game time) lives here and is saved with the game.
#pragma once
#include <cstdint>

class FileReader;
class FileWriter;

// The argument of the game's get-or-set functions (pause, random events, attention hold, music
// channels) that only reads.
constexpr int32_t ReadOnlyArgument = -99;

class App {
public:
    virtual ~App() = default;
    virtual void ResetCounters();
    virtual void CountFrame();
    virtual void Frame();
    virtual void RequestQuit();
};

extern App* TheApp;

// The engine clock.
extern uint32_t FrameCount;
extern uint32_t GameTicks;
extern uint32_t GameTime;
extern uint32_t SpeedStep;
extern uint32_t TimeStopped;
extern uint32_t CalendarStartYear;
extern uint32_t FramesPerSecond;
extern uint32_t ClockPaused;

// Frame scheduling.
extern uint32_t FramePeriodMs;
extern uint32_t FrameTimerId;
extern uint32_t FrameTimerDeadline;
extern uint32_t FrameBusy;
extern uint32_t QuitRequested;
extern uint32_t DoubleClickOption;
// Frames the timer has started since the program began.
extern uint64_t FramesStarted;

void AppInit(uint32_t fps, uint32_t doubleClickOption);
void AppResetCounters();
void AppCountFrame();
void AppFrame();
void AppRequestQuit();
void QuitCheck();
void PostDestroy();

// Arms the one-shot frame timer: the next tick is due `period` ms from now.
uint32_t StartFrameTimer(uint32_t period);
void KillFrameTimer();
// One tick of the frame timer: re-arms, then runs a frame unless one may not start.
void FrameTimerProc();
// The ticks that fell due while a frame ran: each only re-arms, as they would have found the frame busy.
void SkipTicksMissedDuringFrame();
// Period bounds applied at every tick: at least 1000 / fps, at most 80 once above it.
uint32_t ClampFramePeriod(uint32_t period);

uint32_t GetFramesPerSecond();
uint32_t GetGameTicks();
uint32_t GetFrameCount();
// 0 or 1 from the frame count, for flashing texts and buttons: slow, 1 on frames 6-9 of every
// ten; fast, 1 when (FrameCount mod FramesPerSecond) mod 20 is above 10.
int32_t Blink(int32_t slow);

// The engine clock's saved fields, in file order; also a part of the saved game's globals.
template <class Io>
void EngineClockFields(Io& io) {
    io.Field(SpeedStep);
    io.Field(CalendarStartYear);
    io.Field(TimeStopped);
    io.Field(FrameCount);
    io.Field(FramesPerSecond);
    io.Field(GameTicks);
    io.Field(GameTime);
    // A zero rate would divide by zero at the next tick.
    if (Io::kReading && FramesPerSecond < 1) FramesPerSecond = 1;
}
void SaveEngineClock(FileWriter& file);
void LoadEngineClock(FileReader& file);
