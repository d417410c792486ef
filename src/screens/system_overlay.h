// The system overlay (page 6): a small map of one star system in the top right corner with the
// facts about the system (or the colonisable planet under the pointer) below it; a click moves the
// solar view there. The drag map, twice as large, shows while the solar view is dragged with the
// overlay hidden. The status area and the Star Map show it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/page.h"

class SystemOverlayPage : public Page {
public:
    explicit SystemOverlayPage(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    int32_t centreX = 0;  // the map point of the system's centre: 723
    int32_t centreY = 0;  // 103
};

constexpr int32_t OverlayFactLimit = 3;
constexpr int32_t OverlayFactSize = 96;

struct OverlayFact {
    char text[OverlayFactSize];
    uint16_t colour;
};

// The system the overlay shows: the solar view's while the main view is shown, else the Star
// Map's; set at every draw and event.
extern int32_t OverlaySystem;
extern OverlayFact OverlayFacts[OverlayFactLimit];
extern int32_t OverlayFactCount;

SystemOverlayPage* SystemOverlayPageInit(int32_t pageId);
// The fact lines, right-aligned just below the overlay.
void DrawOverlayFacts();
// The 152 x 163 map of a system with its top left corner at (x, y): orbits, planets and the sun,
// the human's view while the main view is shown, and the units the human can see there.
void DrawOverlayMap(uint16_t* buffer, int32_t x, int32_t y, int32_t starIndex);
// The 302 x 302 drag map of the current system.
void DrawDragMap(uint16_t* buffer, int32_t x, int32_t y);
