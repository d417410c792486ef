// A planet's picture in the main view, shared by planets and the worlds built on them.
#pragma once
#include <cstdint>

class SpaceObject;
struct Rect;

// Mode 1 (the main view): the type's sprite at the object's screen point while it is shown.
// Modes 3 and 4 (the large and the small system overview): a disc in the type's colour, a
// slash over it for types beyond 4.
void PlanetDraw(const SpaceObject* object, uint16_t* canvas, int32_t mode, int32_t planetType);
// An overview disc filled with the colour and outlined in black; the sun's disc too.
void DrawPlanetDot(uint16_t* canvas, int32_t x, int32_t y, uint16_t colour, int32_t small);
// The box of the type's sprite at a screen point; 1 when it meets the current view.
int32_t PlanetSpriteBox(int32_t planetType, int32_t x, int32_t y, Rect* box);
