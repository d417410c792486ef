// The star-system records: one per star of the galaxy, each with its mobile and its stationary
// objects. The date-unit update walks the systems in play; galaxy generation and loading fill
// the table, the reset before a new game empties it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

struct StarSystem {
    PtrList mobile;      // SpaceObject pointers, in the order they joined
    PtrList stationary;
};

// None for an index outside the table.
StarSystem* GetStarSystem(int32_t index);
// Number of records (the stars and the galaxy view's record).
int32_t GetStarCount();
