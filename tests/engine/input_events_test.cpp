/*
 * Feeds raw presses, releases, moves and ticks to TranslateInput and compares the events that come
 * out of the queue. A press is held back for ClickDelay frames, so the result depends on
 * FrameCount as much as on the order of calls. The translator keeps its state in globals, which
 * the fixture resets before each test. Tests set the frame first, then translate, then drain the
 * queue.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "engine/input_events.h"

namespace {

// Holds just the two fields the tests compare, with a defaulted equality so that whole event lists
// can be matched at once.
struct Ev {
    uint32_t type, pos;
    bool operator==(const Ev&) const = default;
};

// Empties the queue, so a second call shows only events queued since the first. A null pointer
// marks the end.
std::vector<Ev> Drain() {
    std::vector<Ev> out;
    while (const InputEvent* e = PopInputEvent()) out.push_back({e->type, e->position});
    return out;
}

// Three distinct positions, so an expected list also proves which input each event took its
// position from.
const uint32_t P1 = PackPosition(10, 20), P2 = PackPosition(30, 40), P3 = PackPosition(50, 60);

class InputTranslator : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputTranslator();
        // Without double-click detection ClickDelay is one frame, which is why the tests tick two
        // frames after a press.
        DoubleClickOption = 0;
        FramesPerSecond = 20;
        FrameCount = 100;
    }
    void TickAt(uint32_t frame) {
        FrameCount = frame;
        TranslateInput(InputTick, DevicePointer, 0);
    }
};

}  // namespace

TEST_F(InputTranslator, QuickReleaseBecomesPressAndClickAtNextTick) {
    TranslateInput(InputPress, DeviceLeft, P1);
    EXPECT_EQ(ClickDelay, 1u);
    FrameCount = 101;
    // Frame 101 is one frame after the press, still within the delay, so press and click both
    // wait. The tick at 102 is two frames on and releases them, followed by a move to the latest
    // pointer position.
    TranslateInput(InputRelease, DeviceLeft, P2);
    TranslateInput(InputMove, DevicePointer, P3);  // moves while waiting queue nothing
    EXPECT_TRUE(Drain().empty());
    TickAt(102);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventLeftPress, P1}, {EventLeftClick, P2}, {EventMove, P3}}));
    EXPECT_EQ(ButtonStates[0].state, ButtonIdle);
}

TEST_F(InputTranslator, HeldPressBecomesDrag) {
    TranslateInput(InputPress, DeviceLeft, P1);
    TickAt(102);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventLeftPress, P1}}));
    TranslateInput(InputMove, DevicePointer, P2);
    EXPECT_TRUE(Drain().empty());  // held, not dragging yet
    // A second delay has to pass before holding turns into dragging. From then on moves and the
    // release are reported at once, without another tick.
    TickAt(104);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventLeftDrag, P2}}));
    TranslateInput(InputMove, DevicePointer, P3);
    TranslateInput(InputRelease, DeviceLeft, P1);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventLeftDrag, P3}, {EventLeftClick, P1}}));
}

TEST_F(InputTranslator, OneMoveEventWithBothButtonsUpAndButtonsIndependent) {
    TranslateInput(InputMove, DevicePointer, P1);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventMove, P1}}));
    TranslateInput(InputPress, DeviceRight, P2);
    EXPECT_EQ(ButtonStates[0].state, ButtonIdle);
    EXPECT_EQ(ButtonStates[1].state, ButtonPressWait);
    TickAt(102);
    TranslateInput(InputRelease, DeviceRight, P3);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventRightPress, P2}, {EventRightClick, P3}}));
    EXPECT_EQ(ButtonStates[0].state, ButtonIdle);
}

TEST_F(InputTranslator, SecondPressWithinDelayIsANewPress) {
    TranslateInput(InputPress, DeviceLeft, P1);
    TranslateInput(InputRelease, DeviceLeft, P1);
    // The new press cannot share the state of the old one, so it first flushes the waiting press
    // and click, with no tick needed, and then starts its own wait.
    TranslateInput(InputPress, DeviceLeft, P2);
    EXPECT_EQ(Drain(), (std::vector<Ev>{{EventLeftPress, P1}, {EventLeftClick, P1}}));
    EXPECT_EQ(ButtonStates[0].state, ButtonPressWait);
}

TEST_F(InputTranslator, RingHoldsSixtyThreeEvents) {
    EXPECT_EQ(PopInputEvent(), nullptr);  // never run yet
    TranslateInput(InputPress, DeviceKeyboard, 'A');
    // Together with the first key this makes 64 presses for 63 places, so the ring is full before
    // the Shift key arrives.
    for (int i = 1; i < 64; ++i) TranslateInput(InputPress, DeviceKeyboard, 'A' + (i % 20));
    TranslateInput(InputPress, DeviceKeyboard, 16);  // dropped, and its Shift with it
    EXPECT_EQ(IsShiftDown(), 0);
    // Taking one event frees one place: 62 old events plus the Shift press make the 63 counted
    // below.
    ASSERT_NE(PopInputEvent(), nullptr);
    TranslateInput(InputPress, DeviceKeyboard, 16);
    EXPECT_EQ(IsShiftDown(), 1);
    int n = 0;
    uint32_t lastKey = 0;
    while (const InputEvent* e = PopInputEvent()) {
        ++n;
        lastKey = e->key;
    }
    EXPECT_EQ(n, 63);
    EXPECT_EQ(lastKey, 16u);
}

TEST_F(InputTranslator, KeysCarryPointerAndTrackShiftControl) {
    TranslateInput(InputMove, DevicePointer, P2);
    TranslateInput(InputPress, DeviceKeyboard, 16);
    TranslateInput(InputPress, DeviceKeyboard, 17);
    EXPECT_EQ(IsShiftDown(), 1);
    EXPECT_EQ(IsControlDown(), 1);
    TranslateInput(InputRelease, DeviceKeyboard, 16);
    EXPECT_EQ(IsShiftDown(), 0);
    // The order is move, Shift down, Control down, Shift up. Key input has no position of its own,
    // so the key events repeat the last pointer position.
    const auto events = Drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], (Ev{EventKeyDown, P2}));
    EXPECT_EQ(events[3], (Ev{EventKeyUp, P2}));
}

TEST_F(InputTranslator, ClickDelayWithDoubleClickDetection) {
    DoubleClickOption = 1;
    TranslateInput(InputTick, DevicePointer, 0);
    // 400 ms at 20 frames a second is 400 * 20 / 1000 = 8 frames.
    EXPECT_EQ(ClickDelay, 8u);  // 500 ms capped at 400, at 20 fps
}
