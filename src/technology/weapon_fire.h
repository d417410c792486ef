// Firing the weapon selected in a unit's component set at its current target, as the main
// screen's fire controls ask for it.
#pragma once
#include <cstdint>

struct Button;
struct ComponentSet;

// The handled flag of the weapon's fire row; 0 when no weapon is selected or its component is gone.
uint32_t FireSelectedWeapon(ComponentSet* set, Button* button, uint32_t type);
