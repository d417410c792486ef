/*
 * Builds sided weapon names in a static buffer and adapts a colour list to the lightning-beam
 * drawer.
 */
#include "combat/weapon_type_display.h"

#include <cstdio>

#include "combat/combat_effects.h"

// A null name counts as empty, and text beyond 63 characters is cut.
const char* SidedWeaponName(int32_t side, const char* name) {
    static char text[64];
    const char* const prefix = side == 0 ? "Fwd " : side == 1 ? "Aft " : "";
    std::snprintf(text, sizeof text, "%s%s", prefix, name ? name : "");
    return text;
}

void BeamLineDrawer(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* colours,
                    int32_t count) {
    // Two entries are the least that both index pairs can use.
    if (!colours || count < 2) return;
    DrawBeamLine(canvas, x0, y0, x1, y1, static_cast<uint16_t>(colours[0]), static_cast<uint16_t>(colours[1]),
                 colours[count - 2], colours[count - 1]);
}
