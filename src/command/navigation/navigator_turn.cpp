/*
 * Works out in whole degrees how far a heading may swing in one step, and hands the result back in
 * angle units.
 */
#include "command/navigation/navigator_turn.h"

#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "engine/trig.h"

int32_t AngleDifference(int32_t a, int32_t b) {
    const int32_t d = a - b;
    if (d >= 181) return d - 360;
    if (d < -180) return d + 360;
    return d;
}

int32_t ClampTurnToward(const Navigator* navigator, int32_t x, int32_t y, int32_t angle) {
    if (!navigator) return 0;
    const int32_t target = angle >= 0 ? AngleToDegrees(angle)
                                      : Atan2Deg(x, y, navigator->destination.x, navigator->destination.y);
    const int32_t heading = AngleToDegrees(navigator->heading);
    const int32_t low = WrapDegrees(heading - navigator->turnLimit);
    const int32_t high = WrapDegrees(heading + navigator->turnLimit);
    if (IsAngleBetween(target, low, high)) return DegreesToAngle(target);
    // With heading 350, limit 20 and target 90, the difference -260 wraps to 100, so the unit
    // turns to the high end, 10 degrees.
    return DegreesToAngle(AngleDifference(target, heading) < 0 ? low : high);
}
