// The main view (page 4): the full page above the console that shows the solar view, or the
// title screen while no game exists, with the four top-menu buttons. Built once on the first
// frame; the console shows it, the Game Over page replaces it once the game has ended.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/clip_view.h"
#include "engine/growable_arrays.h"
#include "screens/view_state.h"
#include "ui/page.h"

class SpaceObject;

class MainViewPage : public Page {
public:
    explicit MainViewPage(int32_t id);
    ~MainViewPage() override;

    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    uint32_t OnHoverChange() override;
    void Reset() override;

    int16_t dragging = 0;
    // The left button went down on the prompted unit's rotate handle: the drag turns the unit.
    int16_t rotating = 0;
    int16_t hoverRequest = 0;
    SpaceObject* hoveredObject = nullptr;
    uint32_t dragStartFrame = 0;
    int16_t lastPointerX = 0;
    int16_t lastPointerY = 0;
    // The objects under the pointer at the last click, cycled through by repeated clicks.
    PtrList pickLists[2];
    int16_t currentPickList = 0;
    int16_t pickPosition = 0;
};

extern ClipView MainViewClip;
extern MainViewPage* MainViewPagePtr;
// Screen-width counters of the solar view's depth sort.
extern std::vector<int32_t> DepthBuckets;

// Builds the page (id 4) once; it lives for the run.
MainViewPage* MainViewPageInit(int32_t id);
// Left edge of the top-right text strip, where the top menu's first button starts: 647.
int32_t TopRightTextLeft();
