// Circles, arcs and ellipses for range rings, weapon and shield arcs, orbits and navigation marks,
// drawn as polygons, rings of dots or an exact ellipse outline, plus the integer square root in
// 1/128 units. All circle routines share one vertical-factor table, so a screen sets its aspect once.
#pragma once
#include <cstdint>

extern int32_t CircleYTable[360];
extern int32_t ArcMarkerAngle;

// Polygon routines take (divisor, numerator) last: a numerator other than -1 rebuilds the vertical
// factors as numerator / divisor before drawing (divisor 0 is the caller's to avoid); -1 keeps them.
constexpr int32_t KeepAspect = -1;
// Bit of a span word that leaves out the radii of a pie slice or the end lines of a ring arc.
constexpr int32_t ArcNoRadii = 0x200;

void SetCircleAspect(int32_t divisor, int32_t numerator);

// 128 x sqrt(n) rounded, for n >= 0; negative n gives 0.
int32_t IntSqrt(int32_t n);

// Outline of an axis-aligned ellipse with half-axes a and b; no clipping.
void DrawEllipse(uint16_t* buffer, int32_t cx, int32_t cy, int32_t a, int32_t b, uint16_t colour);
void DrawCircleDots(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t startAngle);
// Dots along an arc of span degrees about centreAngle; a black dot runs along it, one dot a frame.
void DrawArcDots(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t span,
                 uint16_t colour);
// 1 when angle lies on the arc from `from` to `to` through increasing angles; from = to is all.
int AngleInArc(int32_t angle, int32_t from, int32_t to);

// A null buffer only sets the aspect.
void DrawPolyCircle(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                    int32_t numerator);
void DrawPolyCircleFine(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                        int32_t numerator);
void DrawPolyCircleAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, uint16_t colour, int32_t divisor,
                      int32_t numerator);
// Segments as speckled bands of three colours and the given band size.
void DrawPolyCircleDashed(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, const uint16_t* colours, int32_t size,
                          int32_t divisor, int32_t numerator);
// spanWord: span in degrees in the low 9 bits, ArcNoRadii to leave out the radii.
void DrawPolyArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord,
                 uint16_t colour, int32_t divisor, int32_t numerator);
void DrawPolyArcAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t r, int32_t centreAngle, int32_t spanWord,
                   uint16_t colour, int32_t divisor, int32_t numerator);
// Outline of the band between two radii; nothing unless 0 < innerR < outerR.
void DrawPolyRingArc(uint16_t* buffer, int32_t cx, int32_t cy, int32_t innerR, int32_t outerR, int32_t centreAngle,
                     int32_t spanWord, uint16_t colour, int32_t divisor, int32_t numerator);
void DrawPolyRingArcAA(uint16_t* buffer, int32_t cx, int32_t cy, int32_t innerR, int32_t outerR, int32_t centreAngle,
                       int32_t spanWord, uint16_t colour, int32_t divisor, int32_t numerator);
