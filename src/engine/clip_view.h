// Rectangles, the screen canvas (frame buffer plus a second, background buffer and its screen
// modes), clip views that tell every clipped drawing routine where it may draw, the dirty list,
// and the basic fills and copies the other drawing modules build on.
#pragma once
#include <cstdint>

struct Rect {
    int32_t x0, y0, x1, y1;  // both corners inclusive
};

struct Point16 {
    int16_t x, y;
};

struct ClipView {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    uint16_t* buffer = nullptr;
    uint16_t* firstRow = nullptr;
    uint16_t* pastLastRow = nullptr;
};

extern ClipView* CurrentClipView;
extern ClipView* ScreenClipView;
extern int32_t ClipStride;

void RectUnion(Rect* a, const Rect* b);
int RectsOverlap(const Rect* a, const Rect* b);
int RectContainment(const Rect* a, const Rect* b);
int PointInRect(const Rect* rect, Point16 point);
void AddDirtyRect(const Rect* rect);
int DirtyRectCount();
const Rect* DirtyRects();

using CanvasModeCallback = void (*)(int32_t argument);

struct ScreenCanvas {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t* frameBuffer = nullptr;
    uint16_t* secondBuffer = nullptr;
    CanvasModeCallback modeCallbacks[8] = {};
    int32_t currentMode = 0;
};

extern ScreenCanvas* TheScreenCanvas;

void ScreenCanvasInit(ScreenCanvas* canvas, uint16_t* frameBuffer, int32_t width, int32_t height);
uint16_t* CanvasFrameBuffer(const ScreenCanvas* canvas);
uint16_t* CanvasSecondBuffer(const ScreenCanvas* canvas);
void SetCanvasModeCallback(ScreenCanvas* canvas, int32_t mode, CanvasModeCallback callback);
int32_t SelectCanvasMode(ScreenCanvas* canvas, int32_t mode, int32_t argument);
void LeaveCanvasMode(ScreenCanvas* canvas, int32_t mode);

void ClipViewInit(ClipView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t* buffer);
void ClipViewInitScreen(ClipView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t* buffer);
void ClipViewInitRect(ClipView* view, const Rect* rect, uint16_t* buffer);
void ClipViewSetBuffer(ClipView* view, uint16_t* buffer);
void ClipViewRelease(ClipView* view);
// Drawing goes to the whole screen again (after a popup clipped to its own view).
void MakeScreenViewCurrent();

void FillBox(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void FillRect(uint16_t* buffer, const Rect* rect, uint16_t colour);
void CopyRect(uint16_t* destination, const uint16_t* source, const Rect* rect);
void CopyPixels(void* destination, const void* source, uint32_t byteCount);
void FillSpan(uint16_t* pointer, uint16_t colour, int32_t count);
