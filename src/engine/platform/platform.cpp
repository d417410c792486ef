/*
 * Connects the game to SDL and the operating system: window, picture, input, clock, files and the
 * single-instance lock. A frame is written to the back surface or lent by PlatformShowInPlace,
 * then PlatformShowBackSurface hands it to the current driver. Input, real or injected, waits in
 * SDL's queue until PlatformPumpEvents passes it through Deliver to the caller's handlers. The
 * state lives in the file's globals, not in the driver objects, so CurrentDriver can choose
 * between them on every call. Test mode has to be set before PlatformInit, because SDL picks its
 * video driver there.
 */
#include "engine/platform/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/virtual_keys.h"

namespace {

bool gTestMode = false;
std::string gTestOpenedDocument;
int gTestMinimiseCount = 0;
bool gTestSignals = false;
// Milliseconds; read as the clock only in test mode.
uint32_t gVirtualTime = 0;
bool gInitialised = false;
std::string gTestInstallFolder;

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
int gWidth = 0;
int gHeight = 0;
// Holds gBackPitch * gHeight bytes of 16-bit pixels. Being empty is how the surface functions
// recognise that no window has been set up yet.
std::vector<uint8_t> gBackSurface;
int gBackPitch = 0;
// A frame shown where it was drawn instead of through a copy in the back surface; null when the
// back surface holds the picture.
const uint8_t* gShownInPlace = nullptr;
// The open descriptor is the lock itself; -1 means that none is held.
int gInstanceLockFd = -1;

struct KeyMapping {
    int32_t sdl;
    uint32_t vk;
};

// SDL keys and the Windows virtual-key codes the game's key handling is written against.
constexpr KeyMapping kKeyTable[] = {
    {SDLK_BACKSPACE, KeyBackspace},
    {SDLK_TAB, KeyTab},
    {SDLK_RETURN, KeyReturn},
    {SDLK_KP_ENTER, KeyReturn},
    {SDLK_LSHIFT, KeyShift},
    {SDLK_RSHIFT, KeyShift},
    {SDLK_LCTRL, KeyControl},
    {SDLK_RCTRL, KeyControl},
    {SDLK_LALT, KeyAlt},
    {SDLK_RALT, KeyAlt},
    {SDLK_PAUSE, KeyPause},
    {SDLK_ESCAPE, KeyEscape},
    {SDLK_SPACE, KeySpace},
    {SDLK_PAGEUP, KeyPageUp},
    {SDLK_PAGEDOWN, KeyPageDown},
    {SDLK_END, KeyEnd},
    {SDLK_HOME, KeyHome},
    {SDLK_LEFT, KeyLeft},
    {SDLK_UP, KeyUp},
    {SDLK_RIGHT, KeyRight},
    {SDLK_DOWN, KeyDown},
    {SDLK_INSERT, KeyInsert},
    {SDLK_DELETE, KeyDelete},
    {SDLK_KP_0, KeyNumpad0},
    {SDLK_KP_1, KeyNumpad0 + 1},
    {SDLK_KP_2, KeyNumpad0 + 2},
    {SDLK_KP_3, KeyNumpad0 + 3},
    {SDLK_KP_4, KeyNumpad0 + 4},
    {SDLK_KP_5, KeyNumpad0 + 5},
    {SDLK_KP_6, KeyNumpad0 + 6},
    {SDLK_KP_7, KeyNumpad0 + 7},
    {SDLK_KP_8, KeyNumpad0 + 8},
    {SDLK_KP_9, KeyNumpad9},
    {SDLK_KP_MULTIPLY, KeyMultiply},
    {SDLK_KP_PLUS, KeyAdd},
    {SDLK_KP_MINUS, KeySubtract},
    {SDLK_KP_PERIOD, KeyDecimal},
    {SDLK_KP_DIVIDE, KeyDivide},
    {SDLK_F1, KeyF1},
    {SDLK_F2, KeyF2},
    {SDLK_F3, KeyF3},
    {SDLK_F4, KeyF4},
    {SDLK_F5, KeyF5},
    {SDLK_F6, KeyF6},
    {SDLK_F7, KeyF7},
    {SDLK_F8, KeyF8},
    {SDLK_F9, KeyF9},
    {SDLK_F10, KeyF10},
    {SDLK_F11, KeyF11},
    {SDLK_F12, KeyF12},
    {SDLK_SEMICOLON, KeySemicolon},
    {SDLK_EQUALS, KeyEquals},
    {SDLK_PLUS, KeyEquals},
    {SDLK_COMMA, KeyComma},
    {SDLK_MINUS, KeyMinus},
    {SDLK_PERIOD, KeyPeriod},
    {SDLK_SLASH, KeySlash},
    {SDLK_BACKQUOTE, KeyBackquote},
    {SDLK_LEFTBRACKET, KeyLeftBracket},
    {SDLK_BACKSLASH, KeyBackslash},
    {SDLK_RIGHTBRACKET, KeyRightBracket},
    {SDLK_QUOTE, KeyQuote},
};

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Window coordinates to frame-buffer coordinates (the picture is scaled and letter-boxed).
void ToFrameCoordinates(int wx, int wy, int* x, int* y) {
    // Without a renderer the coordinates pass through unscaled. The clamp then keeps positions on
    // the borders inside the picture: in a 640-pixel width, 700 becomes 639 and -5 becomes 0.
    float lx = static_cast<float>(wx), ly = static_cast<float>(wy);
    if (gRenderer) SDL_RenderWindowToLogical(gRenderer, wx, wy, &lx, &ly);
    *x = ClampInt(static_cast<int>(lx), 0, gWidth > 0 ? gWidth - 1 : 0);
    *y = ClampInt(static_cast<int>(ly), 0, gHeight > 0 ? gHeight - 1 : 0);
}

// Translates one SDL event into at most one kind of handler call. A handler left null means its
// events are dropped.
void Deliver(const PlatformEvents& h, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (h.closeRequest) h.closeRequest();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && h.activate) h.activate(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && h.activate) h.activate(false);
            // When the last window closes, SDL sends SDL_QUIT as well as this event, so
            // closeRequest can be called twice for one click.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && h.closeRequest) h.closeRequest();
            // Keep the picture scaled and letter-boxed to whatever size the window now has.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && gRenderer)
                SDL_RenderSetLogicalSize(gRenderer, gWidth, gHeight);
            break;
        case SDL_MOUSEMOTION: {
            if (!h.mouseMove) break;
            int x, y;
            ToFrameCoordinates(e.motion.x, e.motion.y, &x, &y);
            h.mouseMove(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!h.mouseButton) break;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            int x, y;
            ToFrameCoordinates(e.button.x, e.button.y, &x, &y);
            h.mouseButton(e.type == SDL_MOUSEBUTTONDOWN ? 2 : 3, e.button.button == SDL_BUTTON_LEFT ? 5 : 6, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!h.key) break;
            const uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym);
            // Keys without a virtual-key code never reach the game.
            if (vk == 0) break;
            // Code 18 is the Alt key itself in the Windows numbering, so pressing Alt alone is not
            // reported as a key combined with Alt.
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 && vk != 18;
            h.key(e.type == SDL_KEYDOWN, vk, alt);
            break;
        }
        default: break;
    }
}

// SDL's dummy and offscreen drivers: nothing to show and no events to wait on.
bool HeadlessDriver() {
    // SDL returns null while video is not initialised, which counts as headless; the clock and
    // message boxes therefore go through the null driver before PlatformInit.
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// The event is queued, not delivered at once: the activate handler hears of it at the next
// PlatformPumpEvents.
void PushWindowEvent(uint8_t which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = gWindow ? SDL_GetWindowID(gWindow) : 0;
    SDL_PushEvent(&e);
}

// The drivers behind the platform interface. The desktop driver presents through an SDL
// renderer, waits for events and shows message boxes; the null driver stands beside it for runs
// without a screen (SDL's dummy or offscreen video, and the test mode, where its clock is
// virtual and nothing ever waits).
class Driver {
public:
    virtual ~Driver() = default;
    // The window exists; make what presenting needs.
    virtual void Open(int width, int height) = 0;
    // False means that the picture could not be presented.
    virtual bool Show() = 0;
    virtual uint32_t TimeMs() = 0;
    // May take one event off the queue and deliver it; PlatformPumpEvents drains the rest.
    virtual void WaitForEvents(const PlatformEvents& handlers, uint32_t timeoutMs) = 0;
    virtual bool ShowsMessageBoxes() = 0;
};

class DesktopDriver final : public Driver {
public:
    void Open(int width, int height) override {
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
        const bool accelerated = gRenderer != nullptr;
        // Falls back to software drawing where no accelerated renderer can be made. If that fails
        // too, the window stays open and Show returns false.
        if (!gRenderer) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
        if (gRenderer) {
            // Smooth scaling costs nothing on a graphics card but a lot in software.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, accelerated ? "linear" : "nearest");
            SDL_RenderSetLogicalSize(gRenderer, width, height);
            // The texture takes the hint's scaling mode when it is created, so the hint has to be
            // set first. Its 5-6-5 format matches the two bytes per pixel of the back surface.
            gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
        }
        if (!gRenderer || !gTexture) std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
    }
    bool Show() override {
        if (!gRenderer || !gTexture) return false;
        const void* const pixels = gShownInPlace ? gShownInPlace : gBackSurface.data();
        // gBackPitch describes both sources, which is why PlatformShowInPlace refuses a frame with
        // another pitch.
        if (SDL_UpdateTexture(gTexture, nullptr, pixels, gBackPitch) != 0) return false;
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
        // Clearing paints the letter-box borders black; the copy covers only the picture's own
        // area.
        SDL_RenderClear(gRenderer);
        SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
        SDL_RenderPresent(gRenderer);
        return true;
    }
    uint32_t TimeMs() override { return SDL_GetTicks(); }
    void WaitForEvents(const PlatformEvents& handlers, uint32_t timeoutMs) override {
        SDL_Event e;
        // A successful wait removes the event from the queue, so it must be delivered here or it
        // would be lost. A timeout of 0 skips the wait.
        if (timeoutMs > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs))) Deliver(handlers, e);
    }
    bool ShowsMessageBoxes() override { return true; }
};

class NullDriver final : public Driver {
public:
    void Open(int, int) override {}
    // The back surface is the picture: there is nothing to present it on.
    bool Show() override { return true; }
    uint32_t TimeMs() override { return gTestMode ? gVirtualTime : SDL_GetTicks(); }
    void WaitForEvents(const PlatformEvents&, uint32_t timeoutMs) override {
        // No events to wait on: sleep until the deadline, unless the test steps the clock itself.
        if (!gTestMode && timeoutMs > 0) SDL_Delay(timeoutMs);
    }
    bool ShowsMessageBoxes() override { return !gTestMode; }
};

DesktopDriver gDesktopDriver;
NullDriver gNullDriver;

// Decided afresh on each call, so a change of test mode or of SDL's video driver takes effect at
// once.
Driver& CurrentDriver() {
    if (gTestMode || HeadlessDriver()) return gNullDriver;
    return gDesktopDriver;
}

}  // namespace

uint32_t VirtualKeyFromSdl(int32_t sdlKeycode) {
    // Letters and digits run consecutively in both numberings, so an offset converts them: SDLK_c
    // becomes KeyA + 2. Other keys are looked up in the table, and 0 means no match.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return static_cast<uint32_t>(KeyA + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return static_cast<uint32_t>(Key0 + (sdlKeycode - SDLK_0));
    for (const KeyMapping& m : kKeyTable)
        if (m.sdl == sdlKeycode) return m.vk;
    return 0;
}

int32_t SdlFromVirtualKey(uint32_t vk) {
    if (vk >= KeyA && vk <= KeyZ) return SDLK_a + static_cast<int32_t>(vk - KeyA);
    if (vk >= Key0 && vk <= Key9) return SDLK_0 + static_cast<int32_t>(vk - Key0);
    // Several SDL keys share one code, and the first table entry wins: KeyReturn gives SDLK_RETURN
    // rather than the keypad's Enter, and KeyShift the left Shift. Reordering the table changes
    // which key is injected.
    for (const KeyMapping& m : kKeyTable)
        if (m.vk == vk) return m.sdl;
    return SDLK_UNKNOWN;
}

// SDL reads these variables when it initialises, so a later call does not change its drivers.
// Switching test mode off leaves both variables set.
void PlatformSetTestMode(bool on) {
    gTestMode = on;
    gVirtualTime = 0;
    if (on) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
}

bool PlatformTestMode() { return gTestMode; }

std::string PlatformTestOpenedDocument() { return gTestOpenedDocument; }
int PlatformTestMinimiseCount() { return gTestMinimiseCount; }
void PlatformSetTestSignals(bool on) { gTestSignals = on; }

bool PlatformInit() {
    if (gInitialised) return true;
    // With "1" SDL leaves the interrupt and terminate signals alone, so they end a test run
    // directly instead of becoming SDL_QUIT events. The hint only works if set before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, gTestMode && !gTestSignals ? "1" : "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    SDL_DisableScreenSaver();
    gInitialised = true;
    return true;
}

// The window goes first because its texture and renderer need SDL still running. The lock is
// released even if SDL never started, and a second call finds nothing left to do.
void PlatformQuit() {
    PlatformDestroyWindow();
    PlatformReleaseInstanceLock();
    if (gInitialised) SDL_Quit();
    gInitialised = false;
}

void PlatformSetTestInstallFolder(const std::string& folder) { gTestInstallFolder = folder; }

std::string PlatformExecutableFolder() {
    // The test folder is returned just as it was given, with no slash added.
    if (gTestMode && !gTestInstallFolder.empty()) return gTestInstallFolder;
    // No length limit: the folder is taken whole, however deep it lies.
    char* base = SDL_GetBasePath();
    // SDL's string is copied before it is freed, and the current folder stands in if SDL cannot
    // tell.
    std::string folder = base ? base : "./";
    SDL_free(base);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

uint32_t PlatformTimeMs() { return CurrentDriver().TimeMs(); }
void PlatformAdvanceVirtualTime(uint32_t ms) { gVirtualTime += ms; }
void PlatformSetVirtualTime(uint32_t ms) { gVirtualTime = ms; }

bool PlatformCreateWindow(const char* title, int width, int height, bool fullScreen) {
    if (!PlatformInit()) return false;
    gWidth = width;
    gHeight = height;
    // Two bytes per pixel: a 640 by 480 picture has a pitch of 1280 and takes 614400 bytes,
    // cleared to black.
    gBackPitch = width * 2;
    gBackSurface.assign(static_cast<size_t>(gBackPitch) * height, 0);
    gShownInPlace = nullptr;
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    // The requested size also serves full screen if the desktop mode cannot be read. The picture
    // keeps its own size either way and is scaled to the window.
    int windowWidth = width, windowHeight = height;
    SDL_DisplayMode desktop;
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Created at the desktop's size, the window never has to be resized under the renderer.
        windowWidth = desktop.w;
        windowHeight = desktop.h;
    }
    gWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight, flags);
    if (!gWindow) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    CurrentDriver().Open(width, height);
    SDL_RaiseWindow(gWindow);
    // A shown window is the active one, as the desktop would report it.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    return true;
}

// Destroying a renderer also frees its textures, so the texture has to go before it. The pointers
// are cleared so that a repeated call does nothing. The back surface is kept and can still be
// locked.
void PlatformDestroyWindow() {
    gShownInPlace = nullptr;
    if (gTexture) SDL_DestroyTexture(gTexture);
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gTexture = nullptr;
    gRenderer = nullptr;
    gWindow = nullptr;
}

bool PlatformHasWindow() { return gWindow != nullptr; }

// The pointer handed out stays valid until PlatformCreateWindow or PlatformSetBackSurfacePitch
// reallocates the surface.
bool PlatformLockBackSurface(void** pixels, int* pitchBytes) {
    if (gBackSurface.empty()) return false;
    // Whoever locks it writes the whole picture into it.
    gShownInPlace = nullptr;
    *pixels = gBackSurface.data();
    *pitchBytes = gBackPitch;
    return true;
}

// The back surface is ordinary memory, so there is nothing to release.
void PlatformUnlockBackSurface() {}

bool PlatformShowBackSurface() {
    if (gBackSurface.empty()) return false;
    return CurrentDriver().Show();
}

const uint8_t* PlatformBackSurfacePixels(int* pitchBytes) {
    if (pitchBytes) *pitchBytes = gBackPitch;
    if (gBackSurface.empty()) return nullptr;
    return gShownInPlace ? gShownInPlace : gBackSurface.data();
}

// Only remembers the pointer: nothing is copied, and nothing appears until
// PlatformShowBackSurface. The caller's pixels must stay alive until another frame replaces them
// or PlatformKeepShownFrame copies them. The pitch must match and the rows cover the picture,
// because the driver reads gHeight rows at gBackPitch. On false the previous picture stays in
// force.
bool PlatformShowInPlace(const void* pixels, int pitchBytes, int rows) {
    if (gBackSurface.empty() || !pixels || pitchBytes != gBackPitch || rows < gHeight) return false;
    gShownInPlace = static_cast<const uint8_t*>(pixels);
    return true;
}

void PlatformKeepShownFrame() {
    if (!gShownInPlace) return;
    // Reads gBackPitch * gHeight bytes, which the checks in PlatformShowInPlace guarantee are
    // there.
    std::memcpy(gBackSurface.data(), gShownInPlace, gBackSurface.size());
    gShownInPlace = nullptr;
}

void PlatformSetBackSurfacePitch(int pitchBytes) {
    gShownInPlace = nullptr;
    // A pitch too small for a row is raised: at width 640, 1000 becomes 1280, while 2048 is kept.
    // The surface is cleared, and pointers from earlier locks no longer hold.
    gBackPitch = std::max(pitchBytes, gWidth * 2);
    gBackSurface.assign(static_cast<size_t>(gBackPitch) * gHeight, 0);
}

void PlatformShowSystemPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void PlatformPointerPosition(int* x, int* y) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    ToFrameCoordinates(wx, wy, x, y);
}

void PlatformMinimiseWindow() {
    if (gTestMode) ++gTestMinimiseCount;
    if (gWindow) SDL_MinimizeWindow(gWindow);
}

void PlatformRaiseWindow() {
    if (gWindow) SDL_RaiseWindow(gWindow);
}

// Waits first, then empties the queue, so events that arrived during the wait are handled in the
// same call. The null driver sleeps through the whole timeout, even with events queued.
void PlatformPumpEvents(const PlatformEvents& handlers, uint32_t timeoutMs) {
    CurrentDriver().WaitForEvents(handlers, timeoutMs);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Deliver(handlers, e);
}

void PlatformMessageBox(const char* caption, const char* text) {
    // The text always goes to the error stream too, so it is not lost when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    if (CurrentDriver().ShowsMessageBoxes())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, gWindow);
}

bool PlatformOpenDocument(const std::string& path) {
    // A test run records the request instead of starting a browser on the machine.
    if (gTestMode) {
        gTestOpenedDocument = path;
        return true;
    }
    // The rfind from position 0 tests only the beginning, so a path that already has the scheme is
    // not given a second one.
    const std::string url = path.rfind("file://", 0) == 0 ? path : "file://" + path;
    return SDL_OpenURL(url.c_str()) == 0;
}

bool PlatformSyncFile(std::FILE* file) {
    // Flushing moves the stream's buffer to the system, and fsync then forces it to disk. In the
    // other order the newest bytes could be missed.
    if (!file || std::fflush(file) != 0) return false;
    return fsync(fileno(file)) == 0;
}

// Syncing a file does not secure its directory entry; this does, so a newly created or renamed
// file is still found after a crash. An empty name means the current folder.
bool PlatformSyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// The open descriptor keeps the contents reachable even if the name is deleted or replaced.
// Failure gives -1, which PlatformReleaseFile ignores.
int PlatformHoldFile(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void PlatformReleaseFile(int hold) {
    if (hold >= 0) close(hold);
}

bool PlatformAcquireInstanceLock(const std::string& lockPath) {
    // A second open of the file would conflict with this process's own lock, so a repeated call
    // stops here, whatever path it names.
    if (gInstanceLockFd >= 0) return true;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // a read-only folder must not keep the game from starting
    // LOCK_NB makes the attempt return at once when another process holds the lock. The system
    // drops the lock when the process ends, so a crash leaves no stale one; the file itself
    // remains and means nothing alone.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    gInstanceLockFd = fd;
    return true;
}

void PlatformReleaseInstanceLock() {
    if (gInstanceLockFd >= 0) close(gInstanceLockFd);
    gInstanceLockFd = -1;
}

void PlatformInjectMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PlatformInjectMouseButton(bool right, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PlatformInjectKey(uint32_t virtualKey, bool down, uint32_t modifiers) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A code without an SDL key becomes SDLK_UNKNOWN, which Deliver then drops.
    e.key.keysym.sym = SdlFromVirtualKey(virtualKey);
    uint16_t mod = KMOD_NONE;
    if (modifiers & ModifierShift) mod |= KMOD_LSHIFT;
    if (modifiers & ModifierAlt) mod |= KMOD_LALT;
    if (modifiers & ModifierControl) mod |= KMOD_LCTRL;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PlatformWarpPointer(int x, int y) {
    SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
    if (!window) window = gWindow;
    SDL_WarpMouseInWindow(window, x, y);
    // Collects any motion event caused by the warp, so that the pointer position read next is up
    // to date.
    SDL_PumpEvents();
}

// SDL_QUERY asks for the state without changing it.
bool PlatformSystemPointerShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void PlatformInjectFocus(bool gained) {
    PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

// Sends SDL_QUIT alone, so closeRequest is called once.
void PlatformInjectClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
