/*
 * Keeps a table of page pointers indexed by id, without owning the pages, and sets it up on first
 * use. PageInit fills a page and registers it, GetPage finds it again, and the destructor empties
 * the slot if it still holds that page.
 */
#include "ui/page.h"

#include "engine/app.h"
#include "engine/growable_arrays.h"
#include "engine/messages.h"
#include "ui/button.h"

namespace {
PtrArray gPageRegistry;
bool gRegistryReady = false;
int32_t gRegisteredCount = 0;

PtrArray& Registry() {
    if (!gRegistryReady) {
        PtrArrayInit16(&gPageRegistry);
        gRegistryReady = true;
    }
    return gPageRegistry;
}
}  // namespace

Page::Page(int32_t pageId, int32_t pageKind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t innerX0,
           int32_t innerY0, int32_t innerX1, int32_t innerY1, uint32_t mask) {
    PageInit(this, pageId, pageKind, x0, y0, x1, y1, innerX0, innerY0, innerX1, innerY1, mask);
}

Page::~Page() {
    // Pages live for the run in the game; a page made for a while (tests, tools) must not stay
    // behind in the registry.
    if (id >= 0 && gRegistryReady && PtrArrayGetAt(&gPageRegistry, id) == this)
        PtrArraySetAtGrow(&gPageRegistry, id, nullptr);
}

void Page::Close() {
    FreeButtonList(buttons);
    buttons = nullptr;
}

void PageInit(Page* page, int32_t id, int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t innerX0,
              int32_t innerY0, int32_t innerX1, int32_t innerY1, uint32_t eventMask) {
    page->id = id;
    // An unregistered page keeps its member defaults: the rectangles, kind and event mask passed
    // in are not stored.
    if (id < 0) return;
    page->kind = kind;
    page->outer = {x0, y0, x1, y1};
    page->inner = innerX0 == -1 ? page->outer : Rect{innerX0, innerY0, innerX1, innerY1};
    page->eventMask = eventMask;
    page->redraw = 0;
    page->buttons = nullptr;
    page->words[0] = page->words[1] = 0;
    page->lastDrawnFrame = 0;
    page->nextUpdateFrame = 0;
    PtrArray& registry = Registry();
    if (PtrArrayGetAt(&registry, id)) InfoMessage("Page %d already defined!", id);
    PtrArraySetAtGrow(&registry, id, page);
    // Tracks the highest id, not a count: registering 5 and 9 gives 9.
    if (id > gRegisteredCount) gRegisteredCount = id;
}

Page* GetPage(int32_t id) {
    if (id < 0 || id > gRegisteredCount) return nullptr;
    return static_cast<Page*>(PtrArrayGetAt(&Registry(), id));
}

int32_t RegisteredPageCount() { return gRegisteredCount; }

int IsModalPage(const Page* page) { return page && page->kind == PageKindPopup; }

void SetPageTop(Page* page, int32_t y) {
    // The outer edge sits 3 pixels above the inner one: y = 100 gives 95 and 98.
    page->outer.y0 = y - 5;
    page->inner.y0 = y - 2;
}

bool Page::UpdateDueThisFrame() {
    const uint32_t frame = GetFrameCount();
    if (frame < nextUpdateFrame) return false;
    // In frame 10 the first call books 11 and returns true; further calls in that frame return
    // false.
    nextUpdateFrame = frame + 1;
    return true;
}

uint32_t Page::HoverIntoClip(ClipView& clip) {
    // Stores the address, so the clip view must outlive its use as the current one.
    CurrentClipView = &clip;
    return 0;
}
