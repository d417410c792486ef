// Page: the base of every screen, overlay and popup, with its rectangles, event mask, kind and
// chain of buttons, and the registry that holds every page under its fixed page id. Pages are
// built once on the first frame and live for the run; the page manager shows and feeds them.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"

struct Button;

enum PageKind : int32_t {
    PageKindBase = 0,
    PageKindFull = 1,
    PageKindOverlay = 2,
    PageKindPopup = 3,
};

class Page {
public:
    // Inner x0 of -1 makes the inner rectangle a copy of the outer one. A negative id builds a
    // page that is never registered.
    Page(int32_t id, int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t innerX0, int32_t innerY0,
         int32_t innerX1, int32_t innerY1, uint32_t eventMask);
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Handles one event; button is the one under the pointer, or null.
    virtual uint32_t OnEvent(uint32_t type, Button* button) = 0;
    // The page has just become shown.
    virtual void Open() = 0;
    // The page stops being shown; gives its buttons back.
    virtual void Close();
    virtual uint32_t Draw() = 0;
    virtual uint32_t Update() { return 0; }
    virtual uint32_t OnHoverChange() { return 0; }
    // Forgets per-game state before a new game or a load.
    virtual void Reset() {}

    // The shared steps of pages that draw their own picture. Update: true once per frame (and
    // the next frame booked), so a page shown in two layers still draws once. Hover: the pointer
    // came onto the page, whose drawing goes to its clip view from now on.
    bool UpdateDueThisFrame();
    uint32_t HoverIntoClip(ClipView& clip);

    uint32_t redraw = 0;
    Rect outer{};
    Rect inner{};
    uint32_t eventMask = 0;
    int32_t kind = 0;
    Button* buttons = nullptr;
    uint32_t words[2] = {};
    uint32_t lastDrawnFrame = 0;
    uint32_t nextUpdateFrame = 0;
    int32_t id = -1;
};

// The base constructor's work: stores the fields and registers the page under its id. A second
// page under the same id replaces the first, after "Page %d already defined!".
void PageInit(Page* page, int32_t id, int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t innerX0,
              int32_t innerY0, int32_t innerX1, int32_t innerY1, uint32_t eventMask);

// Null for an id that holds no page.
Page* GetPage(int32_t id);
// The highest page id registered; every loop over the pages runs 1 .. this.
int32_t RegisteredPageCount();
int IsModalPage(const Page* page);
// Moves the top edge of a page that sizes itself to its contents.
void SetPageTop(Page* page, int32_t y);
