// The pieces of a starship's picture in the solar view that other units share or that the
// screens ask for: the hull-class marks on its line, the scanning shuttle, the status badges
// over it and its dot in the system overviews.
#pragma once
#include <cstdint>

class SpaceObject;
class Starship;

// One pixel each side of the line at x per mark, count marks 2 rows apart centred between top
// and bottom; nothing when either side column is outside the current view.
void DrawHullClassMarks(uint16_t* canvas, int32_t x, int32_t top, int32_t bottom, uint16_t colour, int32_t count);

// Where the shuttle is e frames into a scan: its offset (u, v) from the ship before the turn
// toward the planet, the ray of its quarter of the flight and its heading in degrees. False
// while it is down on the planet (e 20 and 21) or outside the flight (e below 0 or above 40).
bool ScanShuttlePose(int32_t e, int32_t* u, int32_t* v, int32_t* ray, int32_t* heading);
// The shuttle flying from the unit to the planet beneath and back over the 41 game steps after
// scanStart (a game time less one; 0 for no scan): at a faster game speed it flies faster.
void DrawScanShuttle(uint16_t* canvas, SpaceObject* unit, const int32_t& scanStart);

struct StatusBadge {
    char letter;
    uint16_t colour;
    uint8_t blink;
    uint8_t lit;
};
// The lit badges of the ship, in the order C, D, G, P, W, as the human player may see them
// (none with overlay, or when its sensors do not reach the ship); returns their number.
int32_t StarshipStatusBadges(Starship* ship, int32_t overlay, StatusBadge out[5]);
// Over the ship's box: the refit hammer, the lit badges and the hold label.
void DrawStatusBadges(Starship* ship, uint16_t* canvas, int32_t overlay);
// A filled box with the letter in black, only when wholly inside the view; a blinking badge is
// off in the blink's dark half.
void DrawStatusBadge(uint16_t* canvas, int32_t x, int32_t y, int32_t w, int32_t h, char letter, uint16_t colour,
                     int32_t blink);
// Frame 0..2 of the refit hammer in the colour with its black outline.
void DrawRefitHammer(uint16_t* canvas, int32_t x, int32_t y, int32_t frame, uint16_t colour);

// The ship's 2 x 2 dot with its shadow at its screen point, in the colour; pixels outside the
// current view are left alone. Nothing for a concealed ship.
void StarshipDrawDot(Starship* ship, uint16_t* canvas, uint16_t colour);
// Pass 0's concealment: whether the ship is hidden from the human player now; kept in
// hiddenFromViewer.
int32_t StarshipUpdateConcealment(Starship* ship);
