// Program entry, the window's message handling and the main loop. One thread: the loop waits for
// window events or the next frame-timer deadline, hands events to EngineWndProc and runs the timer
// tick when it is due. Tests drive the same loop frame by frame on the virtual clock.
#pragma once
#include <cstdint>

// The window messages the engine handles, as its window procedure receives them.
enum WindowMessage : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
};
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;
constexpr uint32_t KeyAltFlag = 1u << 29;  // lParam bit of a system key with Alt held
constexpr uint32_t AltLetterFlag = 0x2000;

// Runs the whole program; returns the exit code.
int EngineMain();
// Start-up up to the armed frame timer; 0 when the program is to end at once.
int Startup();
void Shutdown();
int IdleHook();
// Returns the message's result; 0 for messages that only get default processing.
intptr_t EngineWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// One pass of the main loop: wait (at most until the next tick), deliver events, run the tick when
// due. False once the quit message has arrived.
bool RunLoopOnce();
bool QuitMessagePosted();
void PostQuitMessage(int code);

// Test mode: moves the virtual clock to the next tick deadline and runs one pass of the loop.
// Returns true when a frame ran.
bool StepToNextTick();
