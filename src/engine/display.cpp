/*
 * Keeps one 16-bit frame in memory and presents it through the platform's back surface.
 * DisplayInit must succeed first, since it allocates the frame and sets ClipStride. Present then
 * draws the text box and, when enabled, the pointer into that same frame, shows it, and puts back
 * the pixels the pointer covered from PointerSave. ReleaseDisplay drops the frame, and with
 * FrameBuffer null Present and the pointer routines skip their drawing.
 */
#include "engine/display.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "engine/trig.h"

// Points into FrameStorage, which owns the memory; null before DisplayInit and after
// ReleaseDisplay.
uint16_t* FrameBuffer = nullptr;
uint32_t SoftwarePointer = 0;
float PresentTimeAvg = 0;
float PresentTimeMax = 0;
int32_t PresentCounter = 10;
PointerSaveArea PointerSave = {};

namespace {

std::unique_ptr<uint16_t[]> FrameStorage;
// Size of the current allocation in pixels, compared by DisplayInit to decide whether the old
// storage can be kept.
size_t FramePixels = 0;
// Milliseconds summed over the current block of presents; PresentMax holds the longest one. Both
// restart when Present publishes the figures.
uint32_t PresentSum = 0;
uint32_t PresentMax = 0;
// The system's show-pointer counter: the pointer is visible while it is 0 or more.
int PointerDisplayCounter = 0;
ClipView PointerClipView;
bool PointerClipViewMade = false;

// The platform's surface is always RGB565.
constexpr uint32_t SurfaceRedMask = 0xF800, SurfaceGreenMask = 0x07E0, SurfaceBlueMask = 0x001F;

bool BackSurfaceExists() { return PlatformBackSurfacePixels(nullptr) != nullptr; }

// ClipLine gets the endpoints by address, and the unclipped drawing runs only when it reports
// something left to draw.
void PointerSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(FrameBuffer, x0, y0, x1, y1, colour);
}

// Stores straight into FrameBuffer, so it tests the point against CurrentClipView itself;
// DrawPointer must have made its own view current.
void PointerPixel(int32_t x, int32_t y, uint16_t colour) {
    const ClipView* v = CurrentClipView;
    if (x > v->x0 && x < v->x1 && y > v->y0 && y < v->y1)
        FrameBuffer[static_cast<std::ptrdiff_t>(y) * ScreenWidth + x] = colour;
}

// The help question mark drawn beside the arrow while Shift is held.
void DrawQuestionMark(int32_t X, int32_t Y) {
    // The strokes reach from X + 9 to X + 16 and from Y + 2 to Y + 13, which stays inside the area
    // DrawPointer saves. A stroke beyond X + 16 or Y + 18 would stay in the frame after the
    // restore.
    uint16_t* const fb = FrameBuffer;
    const uint16_t white = UiColours[White], black = 0;
    DrawHLine(fb, X + 11, Y + 2, X + 14, black, 0);
    DrawHLine(fb, X + 11, Y + 3, X + 14, white, 0);
    PointerPixel(X + 10, Y + 3, black);
    PointerPixel(X + 10, Y + 6, black);
    PointerPixel(X + 15, Y + 3, black);
    DrawHLine(fb, X + 10, Y + 4, X + 15, white, 0);
    DrawVLine(fb, X + 10, Y + 4, Y + 5, white, 0);
    DrawVLine(fb, X + 9, Y + 4, Y + 5, black, 0);
    DrawVLine(fb, X + 16, Y + 4, Y + 6, black, 0);
    DrawHLine(fb, X + 11, Y + 5, X + 13, black, 0);
    DrawVLine(fb, X + 14, Y + 5, Y + 7, white, 0);
    DrawVLine(fb, X + 15, Y + 5, Y + 6, white, 0);
    DrawVLine(fb, X + 13, Y + 7, Y + 9, white, 0);
    PointerPixel(X + 13, Y + 6, black);
    PointerPixel(X + 12, Y + 7, black);
    PointerPixel(X + 15, Y + 7, black);
    DrawVLine(fb, X + 12, Y + 8, Y + 9, white, 0);
    DrawVLine(fb, X + 11, Y + 8, Y + 12, black, 0);
    DrawVLine(fb, X + 14, Y + 8, Y + 12, black, 0);
    DrawHLine(fb, X + 12, Y + 10, X + 13, black, 0);
    DrawHLine(fb, X + 12, Y + 11, X + 13, white, 0);
    DrawHLine(fb, X + 12, Y + 12, X + 13, white, 0);
    DrawHLine(fb, X + 12, Y + 13, X + 13, black, 0);
}

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

uint32_t AnalysePixelFormat() { return SetPixelFormatFromMasks(SurfaceRedMask, SurfaceGreenMask, SurfaceBlueMask); }

int ClearBackSurface(uint16_t colour) {
    void* pixels = nullptr;
    int pitch = 0;
    if (!PlatformLockBackSurface(&pixels, &pitch)) return 0;
    // The pitch counts bytes and may exceed the visible row, so each row address is worked out on
    // a byte pointer.
    for (int32_t y = 0; y < ScreenHeight; ++y)
        FillSpan(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch), colour,
                 ScreenWidth);
    PlatformUnlockBackSurface();
    return 1;
}

int DisplayInit() {
    BuildTrigTables();
    if (!BackSurfaceExists()) {
        PlatformMessageBox(WindowTitle.c_str(), "Failed to create background surface");
        return 0;
    }
    AnalysePixelFormat();
    BuildUiColours();
    ClearBackSurface(0);
    const size_t pixels = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    // A repeated call keeps the storage if the pixel count is unchanged. Otherwise the old block
    // is freed and pointers into it go stale, which is why DrawPointer hands its view the buffer
    // again every time.
    if (!FrameBuffer || FramePixels != pixels) {
        FrameStorage.reset(new uint16_t[pixels]());
        FramePixels = pixels;
        FrameBuffer = FrameStorage.get();
    }
    std::memset(FrameBuffer, 0, pixels * sizeof(uint16_t));
    ClipStride = ScreenWidth;
    // Shows the cleared frame before the game's resources are loaded.
    Present();
    if (RegisteredGame.loadResources) RegisteredGame.loadResources();
    return 1;
}

void Present() {
    // Counts calls, even those that find nothing to show, so a block of statistics is ten calls
    // long.
    --PresentCounter;
    const uint32_t start = GetTimeMs();
    if (FrameBuffer && BackSurfaceExists()) {
        void* pixels = nullptr;
        int pitch = 0;
        const bool locked = PlatformLockBackSurface(&pixels, &pitch);
        // The text box goes in before the pointer, so the pointer lies over it and the saved
        // pixels include it. Both are drawn even if the lock failed, and the restore below
        // likewise runs in either case.
        DrawTextBox();
        if (SoftwarePointer) DrawPointer();
        // Without the pointer, which is drawn for the show alone, the copy would be the frame
        // itself: the frame buffer is shown as it stands.
        if (locked && !SoftwarePointer && PlatformShowInPlace(FrameBuffer, FrameRowBytes, ScreenHeight)) {
            PlatformUnlockBackSurface();
            FlipOrBlit();
        } else if (locked) {
            // With equal row lengths one copy does the whole frame. Otherwise padding has to be
            // stepped over: with 1600-byte rows and a pitch of 1664, 64 bytes are skipped after
            // each row.
            if (pitch == FrameRowBytes) {
                std::memcpy(pixels, FrameBuffer, static_cast<size_t>(FrameBytes));
            } else {
                uint8_t* row = static_cast<uint8_t*>(pixels);
                const uint16_t* source = FrameBuffer;
                for (int32_t y = 0; y < ScreenHeight; ++y, row += pitch, source += ScreenWidth)
                    std::memcpy(row, source, static_cast<size_t>(FrameRowBytes));
            }
            PlatformUnlockBackSurface();
            FlipOrBlit();
        }
        if (SoftwarePointer) RestoreUnderPointer();
    }
    // Unsigned subtraction gives the right difference even when the millisecond count wraps past
    // zero between the two readings.
    const uint32_t elapsed = GetTimeMs() - start;
    PresentSum += elapsed;
    if (elapsed > PresentMax) PresentMax = elapsed;
    // Averages change only at the end of a block: ten presents totalling 45 ms publish 4.5, which
    // stands until the next ten are done.
    if (PresentCounter <= 0) {
        PresentTimeAvg = static_cast<float>(PresentSum / 10.0);
        PresentTimeMax = static_cast<float>(PresentMax);
        PresentMax = 0;
        PresentSum = 0;
        PresentCounter = 10;
    }
}

int FlipOrBlit() {
    // Our surfaces are never lost, so a failed show just loses this frame; the next one shows.
    return PlatformShowBackSurface() ? 1 : 0;
}

// Recreates nothing; it only reports whether the back surface is there.
int RestoreSurfaces() { return BackSurfaceExists() ? 1 : 0; }

void ReleaseDisplay() {
    // Comes before the storage is freed, because Present may have handed FrameBuffer itself to the
    // platform to show in place.
    PlatformKeepShownFrame();
    FrameStorage.reset();
    FramePixels = 0;
    FrameBuffer = nullptr;
    if (PointerClipViewMade) {
        ClipViewRelease(&PointerClipView);
        PointerClipViewMade = false;
    }
}

// Each loop stops as soon as the counter crosses zero, so the result is -1 when the software
// pointer is on and 0 when it is off. Repeating a call with the same argument changes nothing.
int ShowPointer(int on) {
    SoftwarePointer = on != 0;
    if (SoftwarePointer) {
        while (PointerDisplayCounter >= 0) --PointerDisplayCounter;
    } else {
        while (PointerDisplayCounter < 0) ++PointerDisplayCounter;
    }
    PlatformShowSystemPointer(PointerDisplayCounter >= 0);
    return PointerDisplayCounter;
}

void DrawPointer() {
    if (!FrameBuffer) return;
    // The caller's clip view is put back at the end; without that, later drawing would go on using
    // the pointer's view.
    ClipView* const previous = CurrentClipView;
    if (!PointerClipViewMade) {
        ClipViewInit(&PointerClipView, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
        PointerClipViewMade = true;
    }
    ClipViewSetBuffer(&PointerClipView, FrameBuffer);
    CurrentClipView = &PointerClipView;

    int X = 0, Y = 0;
    PlatformPointerPosition(&X, &Y);
    const ClipView& v = PointerClipView;
    // Both corners are clamped to the screen, so the save is at most 17 by 19 pixels, which fits
    // PointerSave.rows, and at least 1 by 1. On an 800-pixel-wide screen, X = 795 gives columns
    // 795 to 799, a width of 5.
    const int32_t x0 = Clamp(X, v.x0, v.x1), x1 = Clamp(X + 16, v.x0, v.x1);
    const int32_t y0 = Clamp(Y, v.y0, v.y1), y1 = Clamp(Y + 18, v.y0, v.y1);
    PointerSave.x0 = x0;
    PointerSave.y0 = y0;
    PointerSave.width = x1 - x0 + 1;
    PointerSave.height = y1 - y0 + 1;
    for (int32_t r = 0; r < PointerSave.height; ++r)
        std::memcpy(PointerSave.rows[r], FrameBuffer + static_cast<std::ptrdiff_t>(y0 + r) * ScreenWidth + x0,
                    static_cast<size_t>(PointerSave.width) * sizeof(uint16_t));

    const uint16_t white = UiColours[White], black = 0;
    // Each entry is a segment given as start x, start y, end x, end y, relative to the pointer
    // position; the arrow's tip is at 0, 0. The outline is drawn after the body, so black wins
    // wherever they meet.
    static constexpr int8_t Body[][4] = {
        {1, 2, 1, 12},  {2, 3, 2, 11}, {3, 4, 3, 10}, {4, 5, 4, 11},  {5, 6, 5, 13},  {6, 7, 6, 9},
        {6, 12, 6, 15}, {7, 8, 7, 9},  {7, 9, 8, 9},  {7, 14, 7, 17}, {8, 16, 8, 17},
    };
    static constexpr int8_t Outline[][4] = {
        {0, 0, 0, 14}, {0, 0, 10, 10}, {0, 14, 3, 11}, {3, 11, 7, 18}, {8, 18, 9, 17}, {9, 17, 6, 10}, {6, 10, 9, 10},
    };
    for (const auto& s : Body) PointerSegment(X + s[0], Y + s[1], X + s[2], Y + s[3], white);
    for (const auto& s : Outline) PointerSegment(X + s[0], Y + s[1], X + s[2], Y + s[3], black);
    if (IsShiftDown()) DrawQuestionMark(X, Y);

    CurrentClipView = previous;
}

// Uses the position stored by DrawPointer, not the present one, as the pointer may have moved
// since. It must run before anything else draws in that area, or the old pixels would overwrite
// the new ones. A zero size means nothing has been saved yet.
void RestoreUnderPointer() {
    if (!FrameBuffer || PointerSave.width == 0 || PointerSave.height == 0) return;
    for (int32_t r = 0; r < PointerSave.height; ++r)
        std::memcpy(FrameBuffer + static_cast<std::ptrdiff_t>(PointerSave.y0 + r) * ScreenWidth + PointerSave.x0,
                    PointerSave.rows[r], static_cast<size_t>(PointerSave.width) * sizeof(uint16_t));
}

int32_t GetScreenWidth() { return ScreenWidth; }
uint32_t GetTimeMs() { return PlatformTimeMs(); }
