/*
 * Holds short texts near struck units and works out where and in which colour they show.
 * AddHitLabel fills the next slot of the shared array, StepHitLabels counts its life down and
 * refreshes its anchor, and the drawing path turns life and anchor into a screen box without
 * changing either. A slot with life 0 is free, and both the ageing and the drawing loop pass over
 * it.
 */
#include "combat/hit_labels.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/player_colours.h"
#include "screens/view_settings.h"
#include "screens/view_state.h"
#include "shell/game.h"

HitLabel HitLabels[HitLabelCount];
uint8_t HitLabelRing = 0;

int32_t IsTimeStopped() { return TimeStopped ? 1 : 0; }

void AddHitLabel(SpaceObject* target, SpaceObject* from, const char* text) {
    if (!target) return;
    // The slot is taken whether or not its label still lives: an eleventh label within the life of
    // the first overwrites it.
    HitLabel& label = HitLabels[HitLabelRing % HitLabelCount];
    label.unit = target;
    label.player = target->owner;
    // Longer texts are cut to 31 characters; a null text gives an empty label.
    std::snprintf(label.text, sizeof label.text, "%s", text ? text : "");
    label.raised = target->screenY != target->sortY ? 1 : 0;
    label.life = HitLabelLife;
    int32_t tx = 0, ty = 0, ax = 0, ay = 0;
    target->GetPosition(&tx, &ty);
    (from ? from : target)->GetPosition(&ax, &ay);
    // With the other unit at (100, 100) and the target at (200, 300) the direction is 2, right and
    // down. Without `from` both points are equal, which gives 2 as well.
    if (ax <= tx) label.direction = ay <= ty ? 2 : 1;
    else label.direction = ay <= ty ? 3 : 0;
    static constexpr int32_t AnchorX[4] = {-20, 20, 20, -20};
    static constexpr int32_t AnchorY[4] = {-10, -10, 10, 10};
    label.x = tx + AnchorX[label.direction];
    label.y = ty + AnchorY[label.direction];
    HitLabelRing = static_cast<uint8_t>((HitLabelRing + 1) % HitLabelCount);
}

namespace {

// Moves a box centre of half-size `half` off an edge it straddles.
int32_t KeepInside(int32_t c, int32_t half, int32_t lo, int32_t hi) {
    // With half 60 and lo 0, a centre at 30 moves to 60, but one at -100 stays: its box lies
    // wholly outside, and HitLabelBox then rejects it.
    if (c - half < lo && c + half >= lo) return lo + half;
    if (c + half > hi && c - half <= hi) return hi - half;
    return c;
}

}  // namespace

int32_t HitLabelBox(const HitLabel& label, const StarSystem* system, Rect* box) {
    int32_t x = label.x, y = label.y;
    StarSystemToScreen(system, &x, &y);
    if (label.raised) y -= 44;
    // The offset is -20 at life 80, 0 at 70 and 138 at 1, so the label starts behind its anchor
    // and drifts through it.
    const int32_t offset = (60 - label.life) * 2 + 20;
    int32_t direction = label.direction & 3;
    // Orientation 0 adds half a turn to the drift, so 2 becomes 0.
    if (system->orientation == 0) direction = (direction + 2) & 3;
    x += direction == 0 || direction == 3 ? -offset : offset;
    y += direction <= 1 ? -offset : offset;
    const ClipView* const view = CurrentClipView;
    if (!view) return 0;
    x = KeepInside(x, 60, view->x0, view->x1);
    y = KeepInside(y, 5, view->y0, view->y1);
    *box = {x - 60, y - 5, x + 60, y + 5};
    return box->x0 >= view->x0 && box->x1 <= view->x1 && box->y0 >= view->y0 && box->y1 <= view->y1 ? 1 : 0;
}

uint16_t HitLabelColour(const HitLabel& label) {
    return label.life >= 41 ? PlayerColour(label.player, -1) : PlayerColourAlt(label.player, -1);
}

namespace {

void DrawLabel(uint16_t* canvas, HitLabel& label, const StarSystem* system) {
    Rect box{};
    if (HitLabelBox(label, system, &box)) DrawStringEx(canvas, &box, HitLabelColour(label), 2, 0, label.text);
}

}  // namespace

void StepHitLabels() {
    if (FloatingTextHidden) return;
    for (HitLabel& label : HitLabels) {
        if (label.life == 0) continue;
        if (!IsTimeStopped()) --label.life;
        if (label.unit) {
            if (IsLiveObject(label.unit)) label.unit->GetPosition(&label.x, &label.y);
            else label.unit = nullptr;
        }
        if (label.life == 0) label.unit = nullptr;
    }
}

void ShowHitReports(uint16_t* canvas, int32_t draw) {
    if (FloatingTextHidden) return;
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (!draw || !canvas || !system || GetSystemTallyA(system, HumanPlayerId) == 0) return;
    for (HitLabel& label : HitLabels)
        if (label.life != 0) DrawLabel(canvas, label, system);
}

void ClearHitLabels() {
    for (HitLabel& label : HitLabels)
        if (label.unit && !IsLiveObject(label.unit)) label.unit = nullptr;
}

void ForgetHitLabelUnit(const SpaceObject* unit) {
    for (HitLabel& label : HitLabels)
        if (label.unit == unit) label.unit = nullptr;
}

void ClearAllHitLabels() {
    for (HitLabel& label : HitLabels) label = HitLabel{};
    HitLabelRing = 0;
}
