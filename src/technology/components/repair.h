// Repair of a unit's components by its engineers, the clearing away of wrecks, and the disruption
// that switches every component off.
#pragma once
#include <cstdint>

struct ComponentSet;

// One repair step: points of engineering output on a unit of that size (a hull class's crew
// size, a world's size base) with that many engineers. Wrecks and components at full damage go,
// repairs reach the damaged components in list order while the budget lasts.
void RepairComponents(ComponentSet* set, int32_t points, int32_t unitSize, int32_t engineers);
