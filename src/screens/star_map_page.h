// The Star Map (page 3): the galaxy as far as the human knows it, with the star under the pointer
// described beside the map, the range between two stars measured by dragging, a click putting the
// hook on a star and a second click flying the solar view there, and the human's units of the
// reported system listed at the lower right. The M key and the console open it; it lives for the run.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"
#include "engine/growable_arrays.h"
#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;
class Star;

// The "... More ..." row pages the unit list.
class StarMapMoreHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button*) override { return 0; }
};

class StarMapPage : public Page {
public:
    explicit StarMapPage(int32_t pageId);
    ~StarMapPage() override;

    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    uint32_t OnHoverChange() override;
    void Reset() override;

    StarMapMoreHandler moreHandler;
    int32_t dragging = 0;
    Star* rangeStart = nullptr;  // the star under the pointer when the left button went down
    Star* rangeEnd = nullptr;    // during a drag, another star under the pointer
    Star* hoverStar = nullptr;   // the star under the pointer at the last move, press or drag
    int32_t unitRows = 0;        // rows of the unit list at the last draw (0..15)
};

extern ClipView StarMapView;
extern StarMapPage* StarMapPagePtr;
extern Star* HoveredMapStar;
// The star system the header, the unit list and the system overlay report on.
extern int32_t StarMapSystem;
// 1: the reported system follows the focus unit; 0: the selected star.
extern uint8_t OverlayFollowsFocus;
// The human's units listed under "Units within %s", the first shown, and whether the last row
// is "... More ...".
extern PtrList StarMapUnitList;
extern int16_t StarMapUnitOffset;
extern uint8_t StarMapHasMore;
// The overlay option as it stood before the map opened; closing puts it back.
extern uint8_t SavedOverlayOption;

StarMapPage* StarMapPageInit(int32_t pageId);
// The input rules of the map itself (no button hit).
uint32_t StarMapEvent(StarMapPage* page, uint32_t type);
// The first revealed star whose map box (small boxes widened) holds the pointer, other than the
// excluded object; none when there is none.
Star* StarUnderCursor(const SpaceObject* excluded);
// Lists the human's worlds of the reported system, then its selectable units there.
void BuildStarMapUnitList();
// Rows of the unit list's page (15 with "... More ..."); advance moves to the next page.
int32_t StarMapUnitRows(int32_t advance);
void AttachStarMapUnitHandler(Button* button);
// The canvas mode-2 callback: the galaxy picture under the page goes into the second buffer.
void CopyStarMapPicture(int32_t argument);
// The star systems that the view and the overlay would show of a star's map marker.
int32_t MapStarIndex(const SpaceObject* star);
