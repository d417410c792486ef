// The input translator: mouse and key messages become InputEvents (moves, presses, clicks, drags,
// key strokes) in a 64-slot ring that the frame empties. A press becomes a click or a drag by a
// delay counted in frames, so the frame also ticks the translator. Keeps Shift and Control state.
#pragma once
#include <cstdint>

struct InputEvent {
    uint32_t type;
    uint32_t key;
    uint32_t position;  // x in the low 16 bits, y in the high 16 bits
};

enum InputType : uint32_t {
    EventMove = 1,
    EventLeftPress = 2,
    EventLeftClick = 4,
    EventLeftDrag = 8,
    EventLeftDouble = 16,
    EventRightPress = 32,
    EventRightClick = 64,
    EventRightDrag = 128,
    EventRightDouble = 256,
    EventKeyDown = 512,
    EventKeyUp = 1024,
};

// TranslateInput kinds and devices.
enum InputKind : uint32_t { InputTick = 0, InputMove = 1, InputPress = 2, InputRelease = 3, InputDoubleClick = 4 };
enum InputDevice : uint32_t { DeviceLeft = 5, DeviceRight = 6, DevicePointer = 7, DeviceKeyboard = 8 };

enum ButtonStateValue : uint32_t {
    ButtonIdle = 0,
    ButtonPressWait = 1,
    ButtonHeld = 2,
    ButtonDragging = 5,
    ButtonClickWait = 6,
    ButtonSecondPress = 8,
};

struct ButtonState {
    uint32_t state;
    uint32_t pressPos;
    uint32_t releasePos;
    uint32_t firstPressPos;
    uint32_t deadline;
};

constexpr int InputRingSize = 64;

extern ButtonState ButtonStates[2];
extern uint32_t LastPointerPos;
extern uint32_t ClickDelay;
extern uint32_t TranslatorStarted;
extern uint8_t ShiftDown;
extern uint8_t ControlDown;
// The key code of the event being handled: the game's frame sets it, key handlers and text input read it.
extern uint32_t LastKeyCode;

inline uint32_t PackPosition(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
}
inline int PositionX(uint32_t p) { return static_cast<int16_t>(p & 0xFFFF); }
inline int PositionY(uint32_t p) { return static_cast<int16_t>(p >> 16); }

void TranslateInput(uint32_t kind, uint32_t device, uint32_t data);
void PushInputEvent(uint32_t type, uint32_t position, uint32_t key);
// The oldest waiting event, or null; valid until the next call.
const InputEvent* PopInputEvent();
int IsShiftDown();
int IsControlDown();
// The system double-click time in milliseconds.
uint32_t GetDoubleClickMs();
// Back to the state before the first TranslateInput (tests and a fresh engine).
void ResetInputTranslator();
