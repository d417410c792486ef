// Headless set-up for the interface tests: a frame buffer, the interface colours, the screen
// clip view, fonts in slots 0-3 and the button looks; a test App whose frame does what the game's
// frame does with input and pages; a recording page; and helpers that inject real SDL input.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "ui/page.h"

namespace uitest {

// The game frame's input and page steps: translator tick on even frames, every queued event to
// the page manager (or, while the text box shows, to the box only), the page pass, the tooltip
// countdown, the frame count, then presentation.
class FrameApp : public App {
public:
    void Frame() override;
    std::vector<uint32_t> eventTypes;  // every event taken from the ring
};

// Drawing state without the engine loop: frame buffer, colours, canvas, screen clip view, fonts
// (slot n is a pattern font 6 x (8 + n)) and the looks.
void PrepareDrawing();
// PrepareDrawing plus the headless engine running FrameApp; returns the app.
FrameApp& StartUi();

void Frames(int n);
// Real SDL input, then enough frames for the translator to deliver it.
void Click(int x, int y, bool right = false);
void Move(int x, int y);
// Down and up of one key (a virtual-key code, modifiers as the platform names them), delivered.
void Key(uint32_t key, uint32_t modifiers = 0);
void ShiftDown(bool down);

uint16_t Pixel(int x, int y);
int CountPixels(const Rect& r, uint16_t colour);
// Every pixel of the rectangle's outline has the colour.
bool OutlineIs(const Rect& r, uint16_t colour);
void ClearFrame(uint16_t colour = 0);

struct EventRecord {
    uint32_t type;
    Button* button;
};

// A page that records what reaches it and handles events the way the game's pages do: the
// keyboard layer first, then the button under the pointer, Shift+click on no button shows help.
// Draw fills the outer rectangle with the page's colour and draws its buttons.
class TestPage : public Page {
public:
    TestPage(int32_t id, int32_t kind, Rect outer, uint16_t colour = 0);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override { ++resets; }

    // Makes the page's buttons in Open; append with AddButton.
    std::function<void(TestPage&)> build;
    Button* AddButton(Button* button);
    uint16_t colour;
    const char* helpText = nullptr;
    std::vector<EventRecord> events;
    int opens = 0, closes = 0, draws = 0, resets = 0;
};

}  // namespace uitest
