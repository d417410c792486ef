/*
 * Wraps, compares and limits angles in whole numbers. ClampTurnToward ties the helpers together:
 * it takes the heading down to degrees, forms the arc the turn limit allows and picks the new
 * heading with IsAngleBetween and AngleDifference.
 */
#include "command/navigation/nav_angles.h"

#include "command/navigation/navigator.h"
#include "engine/trig.h"

int32_t WrapAngleUnits(int32_t units) {
    if (units < 0) return units + FullTurnUnits;
    if (units >= FullTurnUnits) return units - FullTurnUnits;
    return units;
}

// 350 - 10 gives 340 and so -20, the short way round; 180 and -180 both stay as they are.
int32_t AngleDifference(int32_t a, int32_t b) {
    const int32_t d = a - b;
    if (d >= 181) return d - 360;
    if (d < -180) return d + 360;
    return d;
}

int32_t AngleUnitsDifference(int32_t a, int32_t b) {
    const int32_t d = a - b;
    if (d >= FullTurnUnits / 2 + 1) return d - FullTurnUnits;
    if (d < -FullTurnUnits / 2) return d + FullTurnUnits;
    return d;
}

bool IsAngleBetween(int32_t a, int32_t lo, int32_t hi) {
    if (lo == hi) return true;
    // An arc through 360 is unrolled: for 350 to 10, a = 5 is tested as 350 <= 365 <= 370.
    if (hi < lo) {
        hi += 360;
        if (a < lo) a += 360;
    }
    return lo <= a && a <= hi;
}

int32_t NavigatorHeading(Navigator* navigator, int32_t degrees) {
    if (degrees != -999) navigator->heading = DegreesToAngle(WrapDegrees(degrees));
    return AngleToDegrees(navigator->heading);
}

void PointAlong(int32_t x, int32_t y, int32_t a, int32_t d, int32_t* outX, int32_t* outY) {
    a = WrapDegrees(a);
    *outX = x + d * CosDeg(a) / 128;
    *outY = y + d * SinDeg(a) / 128;
}

int32_t PointDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t d = 0;
    GetDirectionDistance(x0, y0, x1, y1, &d);
    return d;
}

int32_t ClampTurnToward(const Navigator* navigator, int32_t x, int32_t y, int32_t angle) {
    if (!navigator) return 0;
    const int32_t target = angle >= 0 ? AngleToDegrees(angle)
                                      : Atan2Deg(x, y, navigator->destination.x, navigator->destination.y);
    const int32_t h = AngleToDegrees(navigator->heading);
    const int32_t lo = WrapDegrees(h - navigator->turnLimit);
    const int32_t hi = WrapDegrees(h + navigator->turnLimit);
    // With heading 10 and limit 20 the arc runs from 350 to 30; a target of 200 differs by -170,
    // so the step ends at 350. A limit of 180 makes both ends equal, which counts as the whole
    // circle.
    if (IsAngleBetween(target, lo, hi)) return DegreesToAngle(target);
    return DegreesToAngle(AngleDifference(target, h) < 0 ? lo : hi);
}
