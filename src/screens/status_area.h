// The main view's picture: DrawStatusArea draws it once per frame (the title screen while no game
// exists): the solar view of the current star system and the neighbours the view reaches into,
// kept on the focus unit or scrolled at the screen edges, its objects in depth order over a
// scrolling star background, the focus and hook markers, the system's name and the flyover info
// about the unit under the pointer. The main view page's Draw and Update call it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clip_view.h"
#include "engine/growable_arrays.h"
#include "screens/bridge_blocks.h"
#include "screens/view_state.h"

class SpaceObject;
struct Destination;

// The star system overlay stays shown while set; the main view's reset sets it back to 1.
extern uint8_t SystemOverlayShown;
// The main view's draw frame of the last edge scroll, and the frames still to wait before it.
extern uint32_t LastEdgeScrollFrame;
extern int32_t EdgeScrollDelay;
// The mobile and stationary objects of the systems drawn in the last picture.
extern PtrList VisibleMobiles;
extern PtrList VisibleStationaries;
// The flyover's special abilities scroll by one every 81 pictures.
extern int32_t FlyoverRotation;
extern int32_t FlyoverRotationTicks;

// 1 when a picture was drawn, 0 when this frame's picture already exists.
uint32_t DrawStatusArea();
// The block of text at the top left about an object; 1 when drawn, 0 while the info is hidden.
uint32_t DrawFlyoverInfo(uint16_t* canvas, SpaceObject* object, int32_t full);
// Its lines, each with the rectangle it goes in (font slot 2 lines 13 high, slot 0 lines 9).
struct FlyoverLine {
    std::string text;
    uint16_t colour;
    int32_t slot;
    int32_t codes;
    Rect box;
};
std::vector<FlyoverLine> FlyoverLines(SpaceObject* object, int32_t full);
// The topmost object of the list under the pointer (from the list's end), 1 when there is one.
// A mobile hit that is the excluded object, or a city of it, is taken only when nothing else is.
int32_t FindMobileUnderPointer(Destination* out, const PtrList* list, const SpaceObject* excluded);
int32_t FindStationaryUnderPointer(Destination* out, const PtrList* list);
// Stable sorts by screen depth; celestial bodies first among the stationary objects.
void DepthSortMobile(PtrList* list);
void DepthSortStationary(PtrList* list);
// The 200 star points over the background, moved by the scroll offsets.
void DrawStarfield(uint16_t* buffer, int32_t offsetX, int32_t offsetY);
void DrawFocusMarker(uint16_t* canvas, int32_t x, int32_t y);
void DrawHookMarker(uint16_t* canvas, int32_t x, int32_t y);
// A mobile object's hit box: one narrower or lower than 8 pixels grows by 3 on both sides.
void WidenSmallBox(Rect* box);
