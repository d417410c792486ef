// The fighters a unit's bays have out.
#pragma once
#include <cstdint>

struct ComponentSet;

// Fighters of the set's bays in space; mode 0 counts them.
int32_t FighterCount(ComponentSet* set, int32_t mode);
