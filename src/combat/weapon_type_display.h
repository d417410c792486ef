// Small pieces of the weapon displays that the weapon kinds use: the mounted name of a sided
// weapon and the lightning-beam drawer the catalogue hands to the lightning beams.
#pragma once
#include <cstdint>

// "Fwd " + name for side 0, "Aft " + name for side 1, the name for any other side; one static
// buffer, overwritten by the next call.
const char* SidedWeaponName(int32_t side, const char* name);
// DrawBeamLine with the first two entries as core and edge colour and the last two as the bolt
// sprite and the hit flag.
void BeamLineDrawer(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* colours,
                    int32_t count);
