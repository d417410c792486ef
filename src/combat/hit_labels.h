// The floating hit labels that rise from struck units for 80 frames: a ring of ten, filled by the
// hit reports, aged by the game's frame, drawn by the solar view, and saved with the attacks.
#pragma once
#include <cstdint>

class SpaceObject;
struct Rect;
struct StarSystem;

constexpr int32_t HitLabelCount = 10;
constexpr uint8_t HitLabelLife = 80;

struct HitLabel {
    SpaceObject* unit = nullptr;  // none once the slot is free or the unit is gone
    int8_t player = 0;
    uint8_t raised = 0;  // drawn 44 pixels higher
    uint8_t life = 0;
    uint8_t direction = 0;  // the diagonal it drifts along
    int32_t x = 0, y = 0;   // anchor in star-system coordinates
    char text[32] = {};
};

extern HitLabel HitLabels[HitLabelCount];
// The slot the next label takes.
extern uint8_t HitLabelRing;

// The engine clock's time stop: set while the player's pause holds game time.
int32_t IsTimeStopped();

// A label over target with the text, drifting away from `from` (the attacker, or the target).
void AddHitLabel(SpaceObject* target, SpaceObject* from, const char* text);
// Once per game frame: ages every live label by a frame (unless time is stopped), moves its
// anchor with its unit and forgets a unit that is gone or a label that ran out. Nothing while
// floating text is hidden. The labels are saved, so the frame ages them, not the drawing: a
// redraw (a load's, a second view's) leaves them as they are.
void StepHitLabels();
// With draw set while the human has units in the shown system, draws the live labels. Nothing
// while floating text is hidden.
void ShowHitReports(uint16_t* canvas, int32_t draw);
// The label's 120 x 10 box on screen this frame, kept off the view's edges; 0 when it does not
// fit inside the view and is not drawn.
int32_t HitLabelBox(const HitLabel& label, const StarSystem* system, Rect* box);
// The owner's colour, its dark partner for the last 40 frames.
uint16_t HitLabelColour(const HitLabel& label);
// Per date unit: a label whose unit is no longer live finishes at its last anchor.
void ClearHitLabels();
// A unit going away is forgotten by every label, so no label follows a freed object.
void ForgetHitLabelUnit(const SpaceObject* unit);
// Every label and the ring index cleared.
void ClearAllHitLabels();
