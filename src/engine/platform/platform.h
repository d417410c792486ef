// The one module that talks to the operating system: SDL2 window, events, clock, message boxes,
// the back surface that the frame is presented through, the single-instance lock and the shell.
// The engine reaches the system only through these calls. In test mode it is the null driver:
// SDL's dummy drivers, a virtual clock the test advances, and no instance lock.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Window-procedure side of the engine: the platform's event pump delivers every SDL event as one
// of these calls, the way a window procedure would receive its messages.
struct PlatformEvents {
    void (*activate)(bool active) = nullptr;
    void (*mouseMove)(int x, int y) = nullptr;
    // kind 2 press, 3 release; device 5 left, 6 right.
    void (*mouseButton)(int kind, int device, int x, int y) = nullptr;
    // A key with its Windows virtual-key code; alt is set when Alt was held.
    void (*key)(bool down, uint32_t virtualKey, bool alt) = nullptr;
    // The window manager's close button.
    void (*closeRequest)() = nullptr;
};

// Test mode: dummy video and audio drivers, a virtual clock that starts at 0, no instance lock.
void PlatformSetTestMode(bool on);
bool PlatformTestMode();
// Tests of quitting: SIGINT and SIGTERM become a quit request in test mode too, as they do in the
// game (set before PlatformInit).
void PlatformSetTestSignals(bool on);

bool PlatformInit();
void PlatformQuit();

// The folder of the executable, ending with '/'; in test mode the folder the test named, if any.
std::string PlatformExecutableFolder();
void PlatformSetTestInstallFolder(const std::string& folder);

// Milliseconds, wrapping. Virtual in test mode.
uint32_t PlatformTimeMs();
void PlatformAdvanceVirtualTime(uint32_t ms);
void PlatformSetVirtualTime(uint32_t ms);

// Window and back surface: the 16-bit RGB565 picture that FlipOrBlit shows scaled and letter-boxed.
bool PlatformCreateWindow(const char* title, int width, int height, bool fullScreen);
void PlatformDestroyWindow();
bool PlatformHasWindow();
// Locks the back surface for writing; pitch is in bytes.
bool PlatformLockBackSurface(void** pixels, int* pitchBytes);
void PlatformUnlockBackSurface();
// Shows the back surface on screen; false when it could not be shown.
bool PlatformShowBackSurface();
// The back surface as last presented (tests read the presented frame through it).
const uint8_t* PlatformBackSurfacePixels(int* pitchBytes);
// Makes pixels, laid out as the back surface is, the presented frame without copying them; they
// must stay put until the next lock or show in place. False, and nothing changed, when their
// layout differs.
bool PlatformShowInPlace(const void* pixels, int pitchBytes, int rows);
// Copies a frame shown in place into the back surface, before its pixels go away.
void PlatformKeepShownFrame();
// Tests: give the back surface a wider pitch than its rows need.
void PlatformSetBackSurfacePitch(int pitchBytes);
void PlatformShowSystemPointer(bool show);
// The pointer position in frame-buffer coordinates.
void PlatformPointerPosition(int* x, int* y);
void PlatformMinimiseWindow();
void PlatformRaiseWindow();

// Waits for events or until the timeout ends (no busy waiting) and delivers what came.
// Returns false when the event source is gone.
void PlatformPumpEvents(const PlatformEvents& handlers, uint32_t timeoutMs);

// Durable files: the written bytes of an open file, and a folder's list of names (a rename in it),
// reach the disk before these return true.
bool PlatformSyncFile(std::FILE* file);
bool PlatformSyncFolder(const std::string& folder);
// Keeps an existing file's contents alive while its name is replaced: freeing them then falls to
// the release, which can be done later, off the game's thread. -1 when there is no such file.
int PlatformHoldFile(const std::string& path);
void PlatformReleaseFile(int hold);

void PlatformMessageBox(const char* caption, const char* text);
// Opens a document with the desktop's viewer. In test mode nothing starts: the request is kept.
bool PlatformOpenDocument(const std::string& path);
// Test mode: the path of the last document asked for, and how often the window was minimised.
std::string PlatformTestOpenedDocument();
int PlatformTestMinimiseCount();

// Single instance: an advisory lock on a file in the installation folder. False when another
// instance holds it.
bool PlatformAcquireInstanceLock(const std::string& lockPath);
void PlatformReleaseInstanceLock();

// The test interface: tests push real SDL events, which the pump then translates like any other,
// and name keys by the game's own codes (virtual_keys.h), so no test needs SDL's headers.
enum PlatformModifier : uint32_t {
    ModifierNone = 0,
    ModifierShift = 1,
    ModifierAlt = 2,
    ModifierControl = 4,
};
void PlatformInjectMouseMove(int x, int y);
void PlatformInjectMouseButton(bool right, bool down, int x, int y);
// The SDL key the platform maps to this code (the first one where several do), with modifiers.
void PlatformInjectKey(uint32_t virtualKey, bool down, uint32_t modifiers);
void PlatformInjectFocus(bool gained);
void PlatformInjectClose();
// Moves the desktop pointer over the window (as the player's hand would) and pumps SDL's state.
void PlatformWarpPointer(int x, int y);
// Whether the desktop's own pointer is shown over the window.
bool PlatformSystemPointerShown();

// The Windows virtual-key code of an SDL key, 0 for keys the game does not know; and back.
uint32_t VirtualKeyFromSdl(int32_t sdlKeycode);
int32_t SdlFromVirtualKey(uint32_t virtualKey);
