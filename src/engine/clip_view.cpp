/*
 * Keeps the drawing targets and limits that the engine's 16-bit pixel routines share: a list of
 * changed rectangles, canvases with a second buffer and a current mode, and clip views with
 * precomputed row pointers. Rectangles and views include their right and bottom edges throughout.
 * Setting up a view makes it current, and the first one also becomes the screen view that
 * releasing the current view falls back to. ClipStride must be right before a view gets its
 * buffer, while the fill and copy routines use ScreenWidth and ignore the views.
 */
#include "engine/clip_view.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/engine_config.h"

ClipView* CurrentClipView = nullptr;
ClipView* ScreenClipView = nullptr;
// The engine's default width; the display set-up and ClipViewInitScreen set the real one.
int32_t ClipStride = 640;
ScreenCanvas* TheScreenCanvas = nullptr;

namespace {

constexpr int MaxDirtyRects = 64;
Rect DirtyList[MaxDirtyRects];
int DirtyCount = 0;

// Second buffers belong to their canvas for the whole run; kept here so they are freed at exit.
struct OwnedSecondBuffer {
    const ScreenCanvas* canvas;
    std::unique_ptr<uint16_t[]> pixels;
};
std::vector<OwnedSecondBuffer> SecondBuffers;

inline uint32_t PairOf(uint16_t colour) { return (static_cast<uint32_t>(colour) << 16) | colour; }

}  // namespace

void RectUnion(Rect* a, const Rect* b) {
    if (b->x0 < a->x0) a->x0 = b->x0;
    if (b->y0 < a->y0) a->y0 = b->y0;
    if (b->x1 > a->x1) a->x1 = b->x1;
    if (b->y1 > a->y1) a->y1 = b->y1;
}

// Shared edges count as overlap: 0 to 9 meets 9 to 20 but not 10 to 20.
int RectsOverlap(const Rect* a, const Rect* b) {
    return !(a->x0 > b->x1 || a->x1 < b->x0 || a->y0 > b->y1 || a->y1 < b->y0);
}

// Gives -1 when a lies in b, 1 when b lies in a, 0 otherwise. Equal rectangles give -1, so
// AddDirtyRect drops a duplicate.
int RectContainment(const Rect* a, const Rect* b) {
    if (a->x0 >= b->x0 && a->x1 <= b->x1 && a->y0 >= b->y0 && a->y1 <= b->y1) return -1;
    if (b->x0 >= a->x0 && b->x1 <= a->x1 && b->y0 >= a->y0 && b->y1 <= a->y1) return 1;
    return 0;
}

int PointInRect(const Rect* rect, Point16 point) {
    return rect->x0 <= point.x && point.x <= rect->x1 && rect->y0 <= point.y && point.y <= rect->y1;
}

void AddDirtyRect(const Rect* rect) {
    if (!rect) return;
    // Checked first so the append at the end has room. A full list collapses to one screen-sized
    // rectangle, which then absorbs later ones on the screen.
    if (DirtyCount >= MaxDirtyRects) {
        DirtyList[0] = Rect{0, 0, ScreenWidth - 1, ScreenHeight - 1};
        DirtyCount = 1;
        return;
    }
    int i = 0;
    while (i < DirtyCount) {
        const int c = RectContainment(rect, &DirtyList[i]);
        if (c < 0) return;
        if (c > 0) {
            // Closes the gap left by a rectangle the new one covers; i stays put because the next
            // entry has moved into its place. No entry thus lies within another.
            std::memmove(&DirtyList[i], &DirtyList[i + 1], sizeof(Rect) * static_cast<size_t>(DirtyCount - i - 1));
            --DirtyCount;
            continue;
        }
        ++i;
    }
    DirtyList[DirtyCount++] = *rect;
}

int DirtyRectCount() { return DirtyCount; }
const Rect* DirtyRects() { return DirtyList; }

void ScreenCanvasInit(ScreenCanvas* canvas, uint16_t* frameBuffer, int32_t width, int32_t height) {
    canvas->width = width;
    canvas->height = height;
    canvas->frameBuffer = frameBuffer;
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    // At least one pixel is allocated, so the pointer is not null even for an empty canvas; the
    // pixels start at zero.
    std::unique_ptr<uint16_t[]> pixels(new uint16_t[count > 0 ? count : 1]());
    canvas->secondBuffer = pixels.get();
    bool replaced = false;
    // Setting up the same canvas again frees its old second buffer, so pointers obtained earlier
    // from CanvasSecondBuffer become invalid.
    for (OwnedSecondBuffer& owned : SecondBuffers) {
        if (owned.canvas == canvas) {
            owned.pixels = std::move(pixels);
            replaced = true;
            break;
        }
    }
    if (!replaced) SecondBuffers.push_back({canvas, std::move(pixels)});
    for (CanvasModeCallback& callback : canvas->modeCallbacks) callback = nullptr;
    canvas->currentMode = 0;
}

uint16_t* CanvasFrameBuffer(const ScreenCanvas* canvas) { return canvas->frameBuffer; }
uint16_t* CanvasSecondBuffer(const ScreenCanvas* canvas) { return canvas->secondBuffer; }

void SetCanvasModeCallback(ScreenCanvas* canvas, int32_t mode, CanvasModeCallback callback) {
    if (mode < 1 || mode > 8) return;
    canvas->modeCallbacks[mode - 1] = callback;
}

int32_t SelectCanvasMode(ScreenCanvas* canvas, int32_t mode, int32_t argument) {
    if (mode >= 1 && mode <= 8 && mode != canvas->currentMode) {
        // Stored before the callback runs, so the callback sees the new mode and selecting it
        // again from there does nothing. Modes outside 1 to 8 change nothing; 0 means none.
        canvas->currentMode = mode;
        if (canvas->modeCallbacks[mode - 1]) canvas->modeCallbacks[mode - 1](argument);
    }
    return canvas->currentMode;
}

void LeaveCanvasMode(ScreenCanvas* canvas, int32_t mode) {
    // A mode that has already been replaced cannot clear its successor. Once cleared, selecting
    // the same mode calls its callback again.
    if (mode == canvas->currentMode) canvas->currentMode = 0;
}

void ClipViewInit(ClipView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t* buffer) {
    view->x0 = x0;
    view->y0 = y0;
    view->x1 = x1;
    view->y1 = y1;
    // Needs y0 and y1 in place, as the row pointers are computed from them.
    ClipViewSetBuffer(view, buffer);
    CurrentClipView = view;
    if (!ScreenClipView) ScreenClipView = view;
}

void MakeScreenViewCurrent() {
    if (ScreenClipView) CurrentClipView = ScreenClipView;
}

void ClipViewInitScreen(ClipView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t* buffer) {
    // Must come before the view is set up. Views that already have a buffer keep row pointers made
    // with the old stride.
    ClipStride = ScreenWidth;
    ClipViewInit(view, x0, y0, x1, y1, buffer);
}

void ClipViewInitRect(ClipView* view, const Rect* rect, uint16_t* buffer) {
    ClipViewInit(view, rect->x0, rect->y0, rect->x1, rect->y1, buffer);
}

void ClipViewSetBuffer(ClipView* view, uint16_t* buffer) {
    view->buffer = buffer;
    if (!buffer) {
        // No buffer: the null first row tells the clipped routines to draw nothing.
        view->firstRow = nullptr;
        view->pastLastRow = nullptr;
        return;
    }
    // For rows 10 to 19 and a stride of 640, the pointers are 6400 and 12800 pixels into the
    // buffer; the second is one row past the last because y1 is included.
    view->firstRow = buffer + static_cast<std::ptrdiff_t>(view->y0) * ClipStride;
    view->pastLastRow = buffer + static_cast<std::ptrdiff_t>(view->y1 + 1) * ClipStride;
}

void ClipViewRelease(ClipView* view) {
    // The screen view is cleared first, so releasing a view that is both leaves the current view
    // null instead of pointing at the released one.
    if (view == ScreenClipView) ScreenClipView = nullptr;
    if (view == CurrentClipView) CurrentClipView = ScreenClipView;
}

void FillSpan(uint16_t* pointer, uint16_t colour, int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        *pointer = colour;
        return;
    }
    // Reach an 8-byte boundary, then store four pixels per 64-bit word.
    while (count > 0 && (reinterpret_cast<uintptr_t>(pointer) & 7u) != 0) {
        *pointer++ = colour;
        --count;
    }
    // The colour four times over, so byte order does not matter. From an aligned start, 23 pixels
    // take one round of 16, one of 4 and three single stores.
    const uint64_t quad = (static_cast<uint64_t>(PairOf(colour)) << 32) | PairOf(colour);
    while (count >= 16) {
        std::memcpy(pointer, &quad, 8);
        std::memcpy(pointer + 4, &quad, 8);
        std::memcpy(pointer + 8, &quad, 8);
        std::memcpy(pointer + 12, &quad, 8);
        pointer += 16;
        count -= 16;
    }
    while (count >= 4) {
        std::memcpy(pointer, &quad, 8);
        pointer += 4;
        count -= 4;
    }
    while (count-- > 0) *pointer++ = colour;
}

void FillBox(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // Only the bottom is limited to the screen; the caller must keep x0, y0 and x1 within it.
    const int32_t last = y1 < ScreenHeight - 1 ? y1 : ScreenHeight - 1;
    const int32_t width = x1 - x0 + 1;
    if (width <= 0) return;
    uint16_t* row = buffer + static_cast<std::ptrdiff_t>(y0) * ScreenWidth + x0;
    for (int32_t y = y0; y <= last; ++y, row += ScreenWidth) FillSpan(row, colour, width);
}

void FillRect(uint16_t* buffer, const Rect* rect, uint16_t colour) {
    FillBox(buffer, rect->x0, rect->y0, rect->x1, rect->y1, colour);
}

void CopyRect(uint16_t* destination, const uint16_t* source, const Rect* rect) {
    // One offset serves both buffers, so the pixels land at the same screen position and both need
    // rows of ScreenWidth.
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(rect->y0) * ScreenWidth + rect->x0;
    const int32_t width = rect->x1 - rect->x0 + 1;
    if (width <= 0) return;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    uint16_t* d = destination + start;
    const uint16_t* s = source + start;
    int32_t rows = rect->y1 - rect->y0 + 1;
    // A rectangle with y1 above y0 still copies its first row, whereas FillBox draws nothing for
    // it.
    if (rows < 1) rows = 1;
    for (int32_t y = 0; y < rows; ++y, d += ScreenWidth, s += ScreenWidth) std::memmove(d, s, rowBytes);
}

// The count is in bytes, so a row of 640 pixels needs 1280; source and destination may overlap.
void CopyPixels(void* destination, const void* source, uint32_t byteCount) {
    if (byteCount) std::memmove(destination, source, byteCount);
}
