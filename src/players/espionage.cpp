#include "players/espionage.h"

// Spies watch no unit yet, so nobody hears of it.
void RevealUnitToSpies(Relations*, SpaceObject*, int32_t) {}
