// The floating hit labels that rise from struck units for 80 frames. The ring is aged by the
// solar view every picture; the combat reports fill it.
#pragma once
#include <cstdint>

class SpaceObject;

struct HitLabel {
    SpaceObject* unit = nullptr;
    int8_t player = 0;
    uint8_t raised = 0;
    uint8_t life = 0;
    uint8_t direction = 0;
    int32_t x = 0, y = 0;
    char text[32] = {};
};

constexpr int32_t HitLabelCount = 10;
extern HitLabel HitLabels[HitLabelCount];

// The engine clock's time stop: set while the player's pause holds game time.
int32_t IsTimeStopped();

// Ages every live label by a frame; a label's unit is forgotten on its last frame. Drawing the
// labels comes with the combat reports.
void ShowHitReports(uint16_t* canvas, int32_t draw);
