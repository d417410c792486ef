// The popup frame: what every popup of the main screen shares — the splash picture behind its
// contents, the Close button, the list scroll buttons and the tooltip query — so that each popup
// only gives its own rectangle, title, rows and actions. Popups and front-end pages use it.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"

struct Button;
struct Rect;

// The "splash" picture of the data archive, loaded on first use and kept for the run; null (and
// the next call tries again) while the archive cannot be opened.
struct SplashPictureInfo {
    uint16_t* pixels = nullptr;  // display pixels, row stride = width
    int32_t width = 0;
    int32_t height = 0;
};
const SplashPictureInfo* GetSplashPicture();

// A one-pixel frame along the rectangle's inner edges.
void DrawOutline(const Rect& rect, uint16_t colour);

// Fills the rectangle with the top-left part of "splash", whatever the rectangle's position; black
// when the picture is missing or smaller than the rectangle.
void DrawSplashBackground(uint16_t* frameBuffer, const Rect* rect);

class CloseButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class ScrollButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

using ScrollCallback = void (*)(int32_t direction);

// Label "Close" in aqua, the shared handler.
void MakeCloseButton(Button* button);
// direction 0 up, 1 down (kept in the pressed byte); the callback rides in the user value.
void MakeScrollButton(Button* button, ScrollCallback onScroll, int32_t direction, int32_t unavailable);
// A row of "... Up ..." and "... Down ..." halves across width at (x, y), the down half reaching
// back over the up one by overlap pixels.
void AppendScrollRow(Button**& tail, int32_t look, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t overlap, ScrollCallback onScroll, int32_t upUnavailable, int32_t downUnavailable);
// The button whose tooltip the page manager shows now, or null.
Button* GetTooltipButton();
