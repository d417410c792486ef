/*
 * Turns raw button, pointer, key and tick messages into queued events such as press, click, drag
 * and double click. TranslateInput feeds StepButton, a state machine kept per button, which holds
 * a press back for ClickDelay frames in case it belongs to a double click. Results go through
 * PushInputEvent into a ring that PopInputEvent empties in order. Ticks must keep coming, since
 * the waiting states time out only on them, against FrameCount.
 */
#include "engine/input_events.h"

#include "engine/app.h"

ButtonState ButtonStates[2];
uint32_t LastPointerPos = 0;
uint32_t ClickDelay = 1;
uint32_t TranslatorStarted = 1;
uint8_t ShiftDown = 0;
uint8_t ControlDown = 0;
uint32_t LastKeyCode = 0;

namespace {

InputEvent gRing[InputRingSize];
// The next event goes to the slot before gWrite, so gWrite - 1 == gRead means empty and gWrite ==
// gRead means full; InputRingSize - 1 events fit.
uint32_t gWrite = 1;
uint32_t gRead = 0;

constexpr uint32_t kPress[2] = {EventLeftPress, EventRightPress};
constexpr uint32_t kClick[2] = {EventLeftClick, EventRightClick};
constexpr uint32_t kDrag[2] = {EventLeftDrag, EventRightDrag};
constexpr uint32_t kDouble[2] = {EventLeftDouble, EventRightDouble};

void ComputeClickDelay() {
    if (!DoubleClickOption) {
        ClickDelay = 1;
        return;
    }
    uint32_t t = GetDoubleClickMs();
    if (t > 400) t = 400;
    const uint32_t fps = FramesPerSecond ? FramesPerSecond : 1;
    // Frame time in 1/128 ms, so the next line works in 1/128 frames and rounds. At 30 frames per
    // second, 400 ms gives 4266, then 1536, and a delay of 12 frames. The cap on t also keeps the
    // product within 32 bits.
    const uint32_t q = 128000u / fps;
    uint32_t delay = ((t * 128u * 128u) / (q ? q : 1) + 64u) / 128u;
    ClickDelay = delay < 2 ? 2 : delay;
}

void StepButton(int b, uint32_t kind, uint32_t data) {
    ButtonState& s = ButtonStates[b];
    const ButtonState& other = ButtonStates[1 - b];
    const bool due = kind == InputTick && FrameCount >= s.deadline;
    switch (s.state) {
        case ButtonIdle:
            if (kind == InputPress || kind == InputDoubleClick) {
                s.pressPos = data;
                s.deadline = FrameCount + ClickDelay;
                s.state = ButtonPressWait;
            } else if (kind == InputMove && other.state == ButtonIdle && b == 0) {
                // One move event per message, even though both buttons see it.
                PushInputEvent(EventMove, data, 0);
            }
            break;
        case ButtonPressWait:
            if (due) {
                PushInputEvent(kPress[b], s.pressPos, 0);
                // The deadline has already passed and is not renewed, so the next tick without a
                // release starts a drag.
                s.state = ButtonHeld;
            } else if (kind == InputRelease) {
                s.releasePos = data;
                s.state = ButtonClickWait;
            }
            break;
        case ButtonHeld:
            if (kind == InputRelease) {
                s.releasePos = data;
                PushInputEvent(kClick[b], s.releasePos, 0);
                s.state = ButtonIdle;
            } else if (due) {
                PushInputEvent(kDrag[b], LastPointerPos, 0);
                s.state = ButtonDragging;
            }
            break;
        case ButtonDragging:
            if (kind == InputMove) {
                PushInputEvent(kDrag[b], data, 0);
            } else if (kind == InputRelease) {
                s.releasePos = data;
                PushInputEvent(kClick[b], s.releasePos, 0);
                s.state = ButtonIdle;
            }
            break;
        case ButtonClickWait:
            if (kind == InputPress) {
                PushInputEvent(kPress[b], s.pressPos, 0);
                PushInputEvent(kClick[b], s.releasePos, 0);
                s.pressPos = data;
                s.deadline = FrameCount + ClickDelay;
                s.state = ButtonPressWait;
            } else if (kind == InputDoubleClick) {
                // A double click is reported where its first press was. With a delay of 12, a
                // press at frame 100, release at 104, double-click at 108 and release at 110 give
                // one double event and no press or click.
                s.firstPressPos = s.pressPos;
                s.pressPos = data;
                s.deadline = FrameCount + ClickDelay;
                s.state = ButtonSecondPress;
            } else if (due) {
                PushInputEvent(kPress[b], s.pressPos, 0);
                PushInputEvent(kClick[b], s.releasePos, 0);
                // Moves were not reported while the click waited; this one brings the reader up to
                // date.
                if (s.releasePos != LastPointerPos && other.state == ButtonIdle)
                    PushInputEvent(EventMove, LastPointerPos, 0);
                s.state = ButtonIdle;
            }
            break;
        case ButtonSecondPress:
            if (kind == InputRelease) {
                PushInputEvent(kDouble[b], s.firstPressPos, 0);
                s.state = ButtonIdle;
            } else if (due) {
                PushInputEvent(kPress[b], LastPointerPos, 0);
                PushInputEvent(kClick[b], s.releasePos, 0);
                s.pressPos = 0;
                s.state = ButtonHeld;
            }
            break;
        default: break;
    }
}

}  // namespace

void TranslateInput(uint32_t kind, uint32_t device, uint32_t data) {
    if (TranslatorStarted) {
        TranslatorStarted = 0;
        // Computed once, before a deadline uses it; later changes of the frame rate or the option
        // take effect only after ResetInputTranslator.
        ComputeClickDelay();
    }
    if (device == DeviceKeyboard) {
        PushInputEvent(kind == InputRelease ? EventKeyUp : EventKeyDown, LastPointerPos, data);
        return;
    }
    if (kind != InputTick) LastPointerPos = data;
    if (device == DeviceLeft || device == DevicePointer) StepButton(0, kind, data);
    if (device == DeviceRight || device == DevicePointer) StepButton(1, kind, data);
}

void PushInputEvent(uint32_t type, uint32_t position, uint32_t key) {
    if (gWrite == gRead) return;  // full: the event is dropped
    InputEvent& e = gRing[(gWrite + InputRingSize - 1) % InputRingSize];
    e.type = type;
    e.position = position;
    e.key = key;
    // Follows the queueing of keys, not their reading, so it can be ahead of the event just
    // popped.
    if (key == 16) ShiftDown = type == EventKeyDown ? 1 : 0;
    if (key == 17) ControlDown = type == EventKeyDown ? 1 : 0;
    gWrite = (gWrite + 1) % InputRingSize;
}

const InputEvent* PopInputEvent() {
    if (TranslatorStarted) return nullptr;
    if ((gWrite + InputRingSize - 1) % InputRingSize == gRead) return nullptr;
    // The slot just read is not refilled before the next pop or a reset, as the ring counts as
    // full one slot short of it; a caller that needs the event longer must copy it.
    const InputEvent* e = &gRing[gRead];
    gRead = (gRead + 1) % InputRingSize;
    return e;
}

int IsShiftDown() { return ShiftDown; }
int IsControlDown() { return ControlDown; }

uint32_t GetDoubleClickMs() { return 500; }

void ResetInputTranslator() {
    for (ButtonState& s : ButtonStates) s = ButtonState{};
    LastPointerPos = 0;
    ClickDelay = 1;
    TranslatorStarted = 1;
    ShiftDown = 0;
    ControlDown = 0;
    gWrite = 1;
    gRead = 0;
}
