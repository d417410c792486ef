// Combat maneuvers: pre-set paths of up to four legs that ships fly in battle, and their arrow
// icons on the maneuver buttons. For now the record and the icon drawing; reading the maneuvers
// and choosing among them come with the combat code, which also loads the arrow pictures.
#pragma once
#include <cstdint>

struct Rect;
struct RlsRay;

struct CombatManeuver {
    int16_t facings[4] = {};     // facing at the end of each leg, direction index 0..7
    int16_t directions[4] = {};  // direction of each leg's move, 0 ahead, clockwise
    int16_t lengths[4] = {};     // in quarters of the navigator's length unit
    uint8_t reserved = 0;
    uint8_t packedLegs[4] = {};  // facing x 16 + direction
};

// The arrow pictures by facing ("ptr" bright, "fptr" faint) and the start mark ("sptr"); none
// until the combat code loads them, and an icon then draws nothing.
extern const RlsRay* ManeuverArrows;
extern const RlsRay* ManeuverFaintArrows;
extern const RlsRay* ManeuverStartMark;

// Draws the maneuver as a chain of arrows fitted into the rectangle: bright arrows for White,
// faint ones for any other colour, and a faint start for DarkGrey (an unavailable maneuver).
void DrawCombatManeuverIcon(const CombatManeuver* maneuver, uint16_t* buffer, const Rect* rect, uint16_t colour);
