/*
 * Starts the game, runs its main loop on one thread and takes it down again. Platform events come
 * in through small handlers that turn them into window messages for EngineWndProc, which passes
 * input on and reacts to activation and closing. Ending takes two steps: a posted destroy is
 * delivered as WM_DESTROY at fixed points of the loop, and that posts the quit which makes
 * RunLoopOnce return false. Startup must succeed before the loop runs, and Shutdown then releases
 * things in a set order.
 */
#include "engine/program_entry.h"

#include <cctype>

#include "engine/app.h"
#include "engine/background_work.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/music.h"
#include "engine/platform/platform.h"
#include "engine/sound.h"

std::string WindowTitle;
int32_t ScreenWidth = 640;
int32_t ScreenHeight = 480;
// Two bytes per pixel: 640 pixels make 1280 bytes a row and 480 rows make 614,400 bytes. The two
// setters below keep these figures in step with the size.
int32_t FrameRowBytes = 640 * 2;
int32_t FrameBytes = 640 * 2 * 480;
int32_t FullScreen = 0;
uint16_t IconId = 0;
std::string VersionText = "Version 0.0";
std::string NoticeText = "Made with the Quorvane engine";

std::string InstallFolder;
uint32_t WindowActive = 0;
uint32_t EngineStopping = 0;
// Cleared by the first WM_DESTROY, so a second one neither kills the timer nor posts quit again.
uint32_t TimerLive = 1;
// Lets the first activation be told from a return to the game, when full-screen surfaces have to
// be restored.
uint8_t NeverActivated = 1;
std::string ArchivePath;
GameHooks RegisteredGame;

namespace {

bool gDestroyPosted = false;
bool gQuitPosted = false;
int gQuitCode = 0;

void OnActivate(bool active) { EngineWndProc(WM_ACTIVATEAPP, active ? 1 : 0, 0); }

void OnMouseMove(int x, int y) { EngineWndProc(WM_MOUSEMOVE, 0, static_cast<intptr_t>(PackPosition(x, y))); }

void OnMouseButton(int kind, int device, int x, int y) {
    const bool left = device == DeviceLeft;
    // Any kind other than a press counts as a release, and any device other than the left button
    // as the right one.
    const uint32_t message =
        kind == InputPress ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
    EngineWndProc(message, 0, static_cast<intptr_t>(PackPosition(x, y)));
}

void OnKey(bool down, uint32_t vk, bool alt) {
    // F10 and Alt itself arrive as system keys without Alt: they get default processing.
    const bool systemKey = alt || vk == 121 || vk == 18;
    uint32_t message = down ? WM_KEYDOWN : WM_KEYUP;
    if (systemKey) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // F10 pressed alone therefore arrives as a system key without KeyAltFlag, which EngineWndProc
    // ignores.
    EngineWndProc(message, vk, alt ? KeyAltFlag : 0);
}

void OnCloseRequest() { EngineWndProc(WM_CLOSE, 0, 0); }

// Filled by position, so the order must match the fields of PlatformEvents.
const PlatformEvents kHandlers = {OnActivate, OnMouseMove, OnMouseButton, OnKey, OnCloseRequest};

// The key code upper-cased as a character, as Alt+key combinations are read.
uint32_t AltLetter(uintptr_t key) {
    const int c = std::toupper(static_cast<int>(key & 0xFF));
    // The range test uses the whole key, since masking alone would turn 0x141 into 'A'. Anything
    // but a letter gives 0.
    return (key <= 0xFF && c >= 'A' && c <= 'Z') ? static_cast<uint32_t>(c) : 0;
}

void HandlePostedDestroy() {
    if (!gDestroyPosted) return;
    // Cleared before the call, so one request is delivered once.
    gDestroyPosted = false;
    EngineWndProc(WM_DESTROY, 0, 0);
}

}  // namespace

void RegisterGameHooks(const GameHooks& hooks) { RegisteredGame = hooks; }

void SetScreenWidth(int32_t width) {
    ScreenWidth = width;
    // The row size must be renewed first because the frame size is built on it: width 800 gives
    // 1600 bytes a row, and 768,000 bytes at height 480.
    FrameRowBytes = width * 2;
    FrameBytes = FrameRowBytes * ScreenHeight;
}

void SetScreenHeight(int32_t height) {
    ScreenHeight = height;
    FrameBytes = FrameRowBytes * ScreenHeight;
}

// Only records the request; the loop sees it at its next check, and the code of the last call
// becomes the exit code.
void PostQuitMessage(int code) {
    gQuitPosted = true;
    gQuitCode = code;
}

bool QuitMessagePosted() { return gQuitPosted; }

// Does nothing without a window. EngineStopping is set at once, while WM_DESTROY waits until the
// loop next looks for it.
void PostDestroy() {
    if (!PlatformHasWindow()) return;
    gDestroyPosted = true;
    EngineStopping = 1;
}

int IdleHook() { return 1; }

intptr_t EngineWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const uint32_t data = static_cast<uint32_t>(lParam);
    switch (message) {
        case WM_CREATE: return 0;
        case WM_DESTROY:
            EngineStopping = 1;
            if (TimerLive) {
                TimerLive = 0;
                if (FrameTimerId) KillFrameTimer();
                PostQuitMessage(0);
            }
            return 0;
        case WM_CLOSE:
            // The window's close button goes through the game's own quit handling (it may offer
            // to save); the program ends at the end of the next frame.
            if (TheApp) TheApp->RequestQuit();
            else PostDestroy();
            return 0;
        case WM_ACTIVATEAPP:
            // Must come before NeverActivated is cleared below, or the first activation would
            // restore surfaces too.
            if (!NeverActivated && wParam && FullScreen) RestoreSurfaces();
            [[fallthrough]];
        case WM_ACTIVATE:
            WindowActive = static_cast<uint32_t>(wParam & 0xFFFF);
            if (WindowActive) {
                NeverActivated = 0;
                MusicResume();
            } else {
                MusicPause();
            }
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_SYSCOMMAND: return 0;  // screen saver and monitor power-down are refused; nothing else arrives here
        case WM_MOUSEMOVE: TranslateInput(InputMove, DevicePointer, data); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        // The offset from the button-down message picks the kind: 0 for a press, 1 for a release,
        // 2 for a double click.
        case WM_LBUTTONDBLCLK: TranslateInput(InputPress + (message - WM_LBUTTONDOWN), DeviceLeft, data); return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK: TranslateInput(InputPress + (message - WM_RBUTTONDOWN), DeviceRight, data); return 0;
        case WM_KEYDOWN: TranslateInput(InputPress, DeviceKeyboard, static_cast<uint32_t>(wParam)); return 0;
        case WM_KEYUP: TranslateInput(InputRelease, DeviceKeyboard, static_cast<uint32_t>(wParam)); return 0;
        case WM_SYSKEYDOWN:
            if (!(data & KeyAltFlag)) return 0;
            // Alt+Q asks the game to quit, and the press is not passed on as input.
            if (wParam == 'Q') {
                if (TheApp) TheApp->RequestQuit();
                return 0;
            }
            // Alt+S reaches the game as 0x53 + 0x2000 = 0x2053, which keeps it apart from a plain
            // S.
            if (const uint32_t letter = AltLetter(wParam))
                TranslateInput(InputPress, DeviceKeyboard, letter + AltLetterFlag);
            return 0;
        case WM_SYSKEYUP:
            if (!(data & KeyAltFlag)) return 0;
            if (const uint32_t letter = AltLetter(wParam))
                TranslateInput(InputRelease, DeviceKeyboard, letter + AltLetterFlag);
            return 0;
        default: return 0;
    }
}

int Startup() {
    // An empty title means the game has not been configured yet. The folder is set first, so the
    // configure hook can already use it.
    if (WindowTitle.empty()) {
        InstallFolder = PlatformExecutableFolder();
        if (RegisteredGame.configure) RegisteredGame.configure();
    }
    if (!PlatformTestMode() && !PlatformAcquireInstanceLock(InstallFolder + "quorvane.lock")) {
        // Another copy runs: it keeps the field, this one ends before creating anything.
        return 0;
    }
    if (RegisteredGame.create) RegisteredGame.create();
    if (!PlatformCreateWindow(WindowTitle.c_str(), ScreenWidth, ScreenHeight, FullScreen != 0)) {
        PlatformMessageBox(WindowTitle.c_str(), "Unable to create the game window");
        return 0;
    }
    EngineWndProc(WM_CREATE, 0, 0);
    if (!DisplayInit()) return 0;
    PlatformShowSystemPointer(!SoftwarePointer);
    FrameBusy = 0;
    // Whole milliseconds: 30 frames a second give 33 ms, and a rate of 0 is treated as 1 to avoid
    // dividing by zero.
    if (!StartFrameTimer(1000u / (FramesPerSecond ? FramesPerSecond : 1))) {
        PlatformMessageBox("Fatal Error", "No timer resources available.");
        // Start-up still reports success here, so the first loop pass sees the quit and the normal
        // Shutdown cleans up.
        PostQuitMessage(0);
    }
    return 1;
}

bool RunLoopOnce() {
    HandlePostedDestroy();
    if (gQuitPosted) return false;
    uint32_t wait = 100;
    if (FrameTimerId) {
        // The signed difference stays right when the clock wraps: deadline 5 at time 0xFFFFFFFB
        // leaves 10 ms. A deadline already past gives a wait of 0.
        const int32_t left = static_cast<int32_t>(FrameTimerDeadline - PlatformTimeMs());
        wait = left > 0 ? static_cast<uint32_t>(left) : 0;
    }
    PlatformPumpEvents(kHandlers, wait);
    HandlePostedDestroy();
    // Checked afresh, because the events just delivered may have stopped the timer or posted quit.
    if (FrameTimerId && !gQuitPosted && static_cast<int32_t>(PlatformTimeMs() - FrameTimerDeadline) >= 0) {
        FrameTimerProc();
        SkipTicksMissedDuringFrame();
    }
    // A destroy requested during the frame ends the loop in this same pass.
    HandlePostedDestroy();
    return !gQuitPosted;
}

bool StepToNextTick() {
    // The clock is only moved forward; a tick that is already due runs at the present time.
    if (FrameTimerId && static_cast<int32_t>(FrameTimerDeadline - PlatformTimeMs()) > 0)
        PlatformSetVirtualTime(FrameTimerDeadline);
    const uint64_t before = FramesStarted;
    RunLoopOnce();
    return FramesStarted != before;
}

void Shutdown() {
    EngineStopping = 1;
    // What the background thread was handed (a save being written) is done before the game goes.
    StopBackgroundWork();
    if (RegisteredGame.destroy) RegisteredGame.destroy();
    // One thread: no frame can be running while the loop is here.
    MusicClose();
    SetSoundEnabled(0);
    ReleaseDisplay();
    if (PlatformHasWindow()) {
        PlatformDestroyWindow();
        // Delivered by hand after the window is gone. If the loop ended through WM_DESTROY,
        // TimerLive is already 0 and this changes nothing more.
        EngineWndProc(WM_DESTROY, 0, 0);
    }
    PlatformQuit();
}

int EngineMain() {
    if (!Startup()) {
        // The platform is shut down here because Shutdown, which otherwise does it, is skipped
        // when start-up fails.
        PlatformQuit();
        return 0;
    }
    while (RunLoopOnce()) {}
    Shutdown();
    return gQuitCode;
}
