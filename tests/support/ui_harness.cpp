/*
 * Drives interface tests without the game's own main loop: synthetic mouse and key input goes in
 * through the platform layer, FrameApp turns it into page events frame by frame, and tests read
 * the result from the frame buffer or from TestPage's records. FrameBuffer points into gFrame, so
 * PrepareDrawing has to run before pixels are read. StartUi does this and also starts the engine,
 * which the input helpers need in order to step frames.
 */
#include "support/ui_harness.h"

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "shell/frame_state.h"
#include "shell/key_commands.h"
#include "support/headless.h"
#include "support/test_fonts.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_manager.h"

namespace uitest {

namespace {
std::vector<uint16_t> gFrame;
ScreenCanvas gCanvas;
ClipView gScreenView;
// One app object serves the whole test program. StartUi does not empty its eventTypes, so a test
// that counts events clears the list first.
FrameApp gApp;
// Frames for a press and release to come out of the translator as a click (ticks run on even
// frames), plus one to spare.
constexpr int DeliveryFrames = 4;
}  // namespace

void FrameApp::Frame() {
    if (FramesPerSecond == 10 || (FrameCount & 1) == 0) TranslateInput(InputTick, DevicePointer, 0);
    // Read once before the loop: the click that hides the box, and events queued behind it in the
    // same frame, are still swallowed and cannot reach a page underneath.
    const bool boxShown = TextBoxCountDown() != 0;
    while (const InputEvent* popped = PopInputEvent()) {
        const InputEvent event = *popped;
        eventTypes.push_back(event.type);
        // TestPage::OnEvent gets only a type and a button, so the pointer position and key are
        // left in globals before the dispatch.
        MouseX = static_cast<int16_t>(PositionX(event.position));
        MouseY = static_cast<int16_t>(PositionY(event.position));
        LastKeyCode = event.key;
        if (boxShown) {
            const bool dismisses = event.type == EventLeftClick || event.type == EventRightClick ||
                                   (event.type == EventKeyUp && event.key != 16);
            if (dismisses) HideTextBox();
            continue;
        }
        DispatchPageMouse(event);
    }
    UpdateShownPages();
    if (ButtonLayer.tooltipCountdown > 0) --ButtonLayer.tooltipCountdown;
    AppCountFrame();
    AppFrame();
}

void PrepareDrawing() {
    SetScreenHeight(600);
    SetScreenWidth(800);
    // The size comes from the two calls above, 800 x 600 = 480000 pixels. Assigning may move the
    // storage, hence FrameBuffer is set again right after it and before the canvas and clip view
    // take it.
    gFrame.assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    FrameBuffer = gFrame.data();
    AnalysePixelFormat();
    BuildUiColours();
    ScreenCanvasInit(&gCanvas, FrameBuffer, ScreenWidth, ScreenHeight);
    ClipViewInitScreen(&gScreenView, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    for (int32_t slot = 0; slot < 4; ++slot)
        SetFontSlot(slot, testfonts::LoadPatternFont(6, static_cast<uint32_t>(8 + slot), ScreenWidth));
    SelectFont(2);
    OpaqueButtons = 1;
    // Look 6 serves as the sign that the looks exist, so repeated set-ups create them once.
    if (!GetButtonLook(6)) CreateButtonLooks();
}

FrameApp& StartUi() {
    PrepareDrawing();
    headless::StartBareEngine(&gApp);
    // The window's focus arrives with the first pass of the loop.
    headless::StepFrames(1);
    return gApp;
}

void Frames(int n) { headless::StepFrames(n); }

void Click(int x, int y, bool right) {
    PlatformInjectMouseMove(x, y);
    PlatformInjectMouseButton(right, true, x, y);
    PlatformInjectMouseButton(right, false, x, y);
    Frames(DeliveryFrames);
}

void Move(int x, int y) {
    PlatformInjectMouseMove(x, y);
    Frames(1);
}

void Key(uint32_t key, uint32_t modifiers) {
    PlatformInjectKey(key, true, modifiers);
    PlatformInjectKey(key, false, modifiers);
    Frames(1);
}

// The key stays held until a call with false; a Shift+click is ShiftDown(true), Click,
// ShiftDown(false).
void ShiftDown(bool down) {
    PlatformInjectKey(KeyShift, down, down ? ModifierShift : ModifierNone);
    Frames(1);
}

// Rows are ScreenWidth pixels apart: at width 800, (3, 2) is index 1603. Coordinates must lie on
// the screen, as nothing checks them.
uint16_t Pixel(int x, int y) { return FrameBuffer[static_cast<size_t>(y) * ScreenWidth + x]; }

int CountPixels(const Rect& r, uint16_t colour) {
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += Pixel(x, y) == colour;
    return n;
}

bool OutlineIs(const Rect& r, uint16_t colour) {
    for (int x = r.x0; x <= r.x1; ++x)
        if (Pixel(x, r.y0) != colour || Pixel(x, r.y1) != colour) return false;
    for (int y = r.y0; y <= r.y1; ++y)
        if (Pixel(r.x0, y) != colour || Pixel(r.x1, y) != colour) return false;
    return true;
}

void ClearFrame(uint16_t colour) {
    for (auto& p : gFrame) p = colour;
}

TestPage::TestPage(int32_t pageId, int32_t pageKind, Rect r, uint16_t fill)
    : Page(pageId, pageKind, r.x0, r.y0, r.x1, r.y1, -1, 0, 0, 0, 0xFFFFFFFFu), colour(fill) {}

uint32_t TestPage::OnEvent(uint32_t type, Button* button) {
    // Recorded before handling, so events taken by the keyboard layer are listed too.
    events.push_back({type, button});
    if (KeyCommand(type)) return 1;
    if (button) return ButtonEvent(button, type);
    if (type == EventLeftClick && IsShiftDown() && helpText) {
        ShowHelpText(helpText);
        return 1;
    }
    return 0;
}

// Appends at the tail, so buttons are drawn in the order they were added.
Button* TestPage::AddButton(Button* button) {
    Button** tail = &buttons;
    while (*tail) tail = &(*tail)->next;
    *tail = button;
    return button;
}

void TestPage::Open() {
    ++opens;
    if (build) build(*this);
    // Full and base pages are stamped as drawn one frame back: opened at frame 12, they carry 11.
    if (kind == PageKindFull || kind == PageKindBase) lastDrawnFrame = GetFrameCount() - 1;
    redraw = 1;
}

void TestPage::Close() {
    ++closes;
    Page::Close();
}

uint32_t TestPage::Draw() {
    // Counts calls, even those without a frame buffer to paint.
    ++draws;
    if (FrameBuffer) {
        FillRect(FrameBuffer, &outer, colour);
        for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    }
    lastDrawnFrame = GetFrameCount();
    nextUpdateFrame = lastDrawnFrame + 1;
    return 1;
}

}  // namespace uitest
