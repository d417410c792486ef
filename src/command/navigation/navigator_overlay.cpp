/*
 * Draws what the focused unit has been told to do over the system view: course lines, maneuver
 * legs, the rotation handle and the jump flash. NavigatorDrawOverlay picks the drawing by the kind
 * of order, with a separate selection while the unit is being prompted. Places are kept in map
 * units and pass through ToScreen just before a line is drawn. The rotation handle is tested and
 * dragged in map units too, and a drag changes the target heading that the next drawing shows.
 * Since drawing repeats every frame, the jump flash notes in the navigator the date whose sound
 * has played.
 */
#include "command/navigation/navigator_overlay.h"

#include <cstdint>

#include "command/commander.h"
#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/app.h"
#include "engine/circles.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/jump_points.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

// The odd legs of a prompted maneuver, made once in the display's format.
uint16_t gPurple = 0;
// Set by the first LegPurple call; the converted colour is then kept and not made again.
bool gPurpleMade = false;

constexpr int32_t HandleRadius = 40;
constexpr int32_t FacingTickLength = 8;
constexpr int32_t CoursePattern = 8;
constexpr int32_t TickPattern = 2;
constexpr uint8_t JumpDone = 2;
constexpr uint8_t JumpDriveCharged = 2;

bool OfHumanPlayer(const SpaceObject* unit) { return unit->owner == HumanPlayerId; }

// A map point of the unit's system to the screen.
void ToScreen(const SpaceObject* unit, int32_t* x, int32_t* y) {
    // When the system is not found, the coordinates stay as they were passed in.
    if (const StarSystem* system = GetStarSystem(unit->GetStarIndex())) StarSystemToScreen(system, x, y);
}

void SolidLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // The anti-aliased line touches the pixel right of and below each one.
    if (ClipLine(&x0, &y0, &x1, &y1, 1)) DrawLineAA(canvas, x0, y0, x1, y1, colour);
}

void DashedLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t pattern) {
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawPatternLine(canvas, x0, y0, x1, y1, colour, pattern);
}

uint16_t LegPurple() {
    if (!gPurpleMade) {
        gPurple = ToDisplayPixel(Rgb565(128, 0, 128));
        gPurpleMade = true;
    }
    return gPurple;
}

}  // namespace

void NavigatorDrawOverlay(Navigator* navigator, uint16_t* canvas) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit || !IsShownFocusUnit(unit)) return;
    // A prompted unit never reaches the second switch, so its cruise, go-to and jump orders draw
    // nothing while the prompt is up.
    if (GetPromptUnitState3() == unit) {
        switch (navigator->orderKind) {
            case NavOrderRotateToNewHeading:
                DrawRotateHandle(navigator, canvas);
                break;
            case NavOrderCombatManeuver:
                DrawManeuverPath(navigator, canvas, 1, 0);
                // Drawn after the ordered path, so that it lies on top of it.
                if (ManeuverPreviewStore.maneuver != -1) DrawManeuverPath(navigator, canvas, 1, 1);
                break;
            case NavOrderCommanderOrder:
                DrawCommanderCourse(navigator, canvas, 1);
                break;
            default:
                break;
        }
        return;
    }
    switch (navigator->orderKind) {
        case NavOrderCombatManeuver:
            // Outside a prompt the legs show only in combat mode 0, unless the debug display is
            // on.
            if (DebugDisplay || GetCombatMode(unit) == 0) DrawManeuverPath(navigator, canvas, 0, 0);
            break;
        case NavOrderCommanderOrder:
            DrawCommanderCourse(navigator, canvas, 1);
            break;
        case NavOrderCruiseTo:
            // A stranded unit cannot move on, so no course is promised.
            if (!IsOwnerStranded(unit)) DrawCourseLine(navigator, canvas);
            break;
        case NavOrderGoTo:
        case NavOrderThrustTo:
            DrawCourseLine(navigator, canvas);
            break;
        case NavOrderJumpTo:
        case NavOrderPortalTo:
            DrawJumpFlash(navigator, canvas);
            break;
        default:
            break;
    }
}

void DrawCourseLine(Navigator* navigator, uint16_t* canvas) {
    const SpaceObject* const unit = navigator->owner;
    if (!OfHumanPlayer(unit)) return;
    int32_t x = navigator->destination.x, y = navigator->destination.y;
    ToScreen(unit, &x, &y);
    DashedLine(canvas, unit->screenX, unit->screenY, x, y, UiColours[Fuchsia], CoursePattern);
}

void DrawRotateHandle(Navigator* navigator, uint16_t* canvas) {
    const SpaceObject* const unit = navigator->owner;
    const uint16_t blinkColour = Blink(0) ? UiColours[Yellow] : 0;
    DrawPolyCircle(canvas, unit->screenX, unit->screenY, HandleRadius, blinkColour, KeepAspect, KeepAspect);
    // The mouse is taken from the view centre and then into map units, which is what the hit test
    // expects.
    int32_t px = MouseX - ViewCentreX, py = MouseY - ViewCentreY;
    if (const StarSystem* system = GetStarSystem(CurrentStarSystem)) StarSystemFromScreen(system, &px, &py);
    // The white line to the mouse appears only where a drag would take effect.
    if (IsRotateHandleHit(navigator, px, py))
        SolidLine(canvas, unit->screenX, unit->screenY, MouseX, MouseY, UiColours[White]);
    int32_t x = 0, y = 0;
    unit->GetPosition(&x, &y);
    // The handle shows the heading asked for, not the clamped one in desiredHeading. The unit's
    // point goes in by value and is replaced by the handle's end.
    HandlePoint(navigator->targetHeading, x, y, &x, &y);
    ToScreen(unit, &x, &y);
    SolidLine(canvas, unit->screenX, unit->screenY, x, y, Blink(0) ? UiColours[Lime] : 0);
}

void DrawManeuverPath(Navigator* navigator, uint16_t* canvas, int32_t prompted, int32_t preview) {
    const SpaceObject* const unit = navigator->owner;
    // The debug display also shows the paths of other players' units.
    if (!OfHumanPlayer(unit) && !DebugDisplay) return;
    // The preview blinks by being left out in one phase, while the ordered path stays.
    if (prompted && preview && Blink(1)) return;
    const uint16_t even = prompted ? UiColours[Fuchsia] : UiColours[Grey];
    const uint16_t odd = prompted ? LegPurple() : UiColours[Silver];
    const ManeuverLeg* const legs = preview ? ManeuverPreviewStore.legs : navigator->legs;
    // The path hangs on the stored start and not on the unit, so it stays in place while the unit
    // flies along it.
    int32_t x = preview ? ManeuverPreviewStore.startX : navigator->maneuverStartX;
    int32_t y = preview ? ManeuverPreviewStore.startY : navigator->maneuverStartY;
    for (int32_t i = 0; i < ManeuverLegCount; ++i) {
        // Copies go to the screen conversion, because x and y carry the running sum in map units:
        // from 100, legs of 30 and 20 run 100 to 130 and 130 to 150.
        int32_t ax = x, ay = y;
        x += legs[i].dx;
        y += legs[i].dy;
        int32_t bx = x, by = y;
        ToScreen(unit, &ax, &ay);
        ToScreen(unit, &bx, &by);
        SolidLine(canvas, ax, ay, bx, by, i % 2 == 0 ? even : odd);
        if (!prompted) continue;
        int32_t tx = 0, ty = 0;
        // The tick is measured from the leg's end in map units and converted afterwards, so it
        // scales with the view as the legs do.
        PointAlong(x, y, AngleToDegrees(legs[i].facing), FacingTickLength, &tx, &ty);
        ToScreen(unit, &tx, &ty);
        DashedLine(canvas, bx, by, tx, ty, UiColours[Yellow], TickPattern);
    }
}

void DrawCommanderCourse(Navigator* navigator, uint16_t* canvas, int32_t prompted) {
    const SpaceObject* const unit = navigator->owner;
    if (!OfHumanPlayer(unit)) return;
    // The line ends at the next point, so it shows the coming step and not the whole way to the
    // destination.
    int32_t x = navigator->nextX, y = navigator->nextY;
    ToScreen(unit, &x, &y);
    SolidLine(canvas, unit->screenX, unit->screenY, x, y, prompted ? UiColours[Aqua] : UiColours[Silver]);
}

void DrawJumpFlash(Navigator* navigator, uint16_t* canvas) {
    const SpaceObject* const unit = navigator->owner;
    if (navigator->jumpState == 0) return;
    const ComponentSet* const set = unit->componentSet.get();
    // A jump only ordered waits for the charged lock before it flashes. A finished jump, or a unit
    // without a component set, skips this test.
    if (navigator->jumpState != JumpDone && set && set->jumpLock != JumpDriveCharged) return;
    const uint32_t today = GetCurrentDate();
    const uint32_t jumpDate = navigator->jumpDate;
    // A jump dated 20 is shown on dates 20 and 21.
    if (today != jumpDate && today != jumpDate + 1) return;
    // Game time stands still while paused and the picture is drawn again each frame: the
    // jump's first tick would sound on every one of them.
    if (GameTime == jumpDate * GetFramesPerSecond() + GetSpeedStep() && navigator->jumpSoundDate != jumpDate) {
        navigator->jumpSoundDate = jumpDate;
        PlayGameSound(SoundJump);
    }
    DrawSprite(canvas, unit->screenX, unit->screenY, GetJumpSprite(JumpBlinkFrame(jumpDate)), 0);
}

int32_t IsRotateHandleHit(const Navigator* navigator, int32_t x, int32_t y) {
    const SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit || navigator->orderKind != NavOrderRotateToNewHeading) return 0;
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    // The squares are summed in 64 bits so that far points do not overflow.
    const int64_t dx = x - ux, dy = y - uy;
    // The added 1 lets the rim count: offsets 24 and 32 give 576 + 1024 = 1600, below 1601, while
    // 25 and 32 give 1649 and miss. The whole disc is a hit, not just its edge.
    return dx * dx + dy * dy < int64_t{HandleRadius * HandleRadius + 1} ? 1 : 0;
}

void DragRotateHeading(Navigator* navigator, int32_t x, int32_t y) {
    // This also checks the order kind and the owner, so the lines below can use the owner
    // directly. A pointer outside the circle leaves the heading unchanged.
    if (!IsRotateHandleHit(navigator, x, y)) return;
    int32_t ux = 0, uy = 0;
    navigator->owner->GetPosition(&ux, &uy);
    navigator->targetHeading = DegreesToAngle(Atan2Deg(ux, uy, x, y));
    // targetHeading keeps the full wish, while the desired heading first goes through the turn
    // clamp.
    navigator->desiredHeading = ClampTurnToward(navigator, ux, uy, navigator->targetHeading);
}

void HandlePoint(int32_t angle, int32_t x, int32_t y, int32_t* px, int32_t* py) {
    // The angle is in 1/182 degree and is brought to degrees first: 16380 becomes 90.
    PointAlong(x, y, AngleToDegrees(angle), HandleRadius, px, py);
}
