// Angle work of the navigator: headings are kept in 1/182 degree (65520 units a turn, not 65536),
// directions, bearings and turn limits in whole degrees. The navigator's steps, the guarding
// monsters, the sprite choice and the popups use these; all of it is whole-number arithmetic.
#pragma once
#include <cstdint>

struct Navigator;

constexpr int32_t AngleUnitsPerDegree = 182;
constexpr int32_t FullTurnUnits = 360 * AngleUnitsPerDegree;

inline int32_t AngleToDegrees(int32_t units) { return units / AngleUnitsPerDegree; }
inline int32_t DegreesToAngle(int32_t degrees) { return degrees * AngleUnitsPerDegree; }
// One correction only: a value more than a turn out stays out.
int32_t WrapAngleUnits(int32_t units);
// a - b in degrees brought into -180..180 (181 and more go down a turn, below -180 up one).
int32_t AngleDifference(int32_t a, int32_t b);
// The same in angle units, into -32760..32760.
int32_t AngleUnitsDifference(int32_t a, int32_t b);
// Whether a lies on the arc from lo up to hi degrees (through 360 when hi < lo); lo == hi is the
// whole circle. The bounds are taken as given, not wrapped.
bool IsAngleBetween(int32_t a, int32_t lo, int32_t hi);

// The point d map units from (x, y) along direction a (degrees, wrapped).
void PointAlong(int32_t x, int32_t y, int32_t a, int32_t d, int32_t* outX, int32_t* outY);
// The map distance between two points.
int32_t PointDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Sets the heading to the degrees (wrapped) unless they are -999; returns the heading in degrees.
int32_t NavigatorHeading(Navigator* navigator, int32_t degrees);
// The heading after one step of turning from the present heading toward angle (angle units), or,
// with angle -1, toward the bearing from (x, y) to the order's point: the target itself when the
// turn limit reaches it, else the end of the arc on its side. In angle units.
int32_t ClampTurnToward(const Navigator* navigator, int32_t x, int32_t y, int32_t angle = -1);
