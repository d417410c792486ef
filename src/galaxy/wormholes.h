// The galaxy's wormhole list: the saved-game object section numbers the wormholes after the stars
// and finds them again by their index. The jump objects fill and draw it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

class SpaceObject;

extern PtrList WormholeList;

int32_t WormholeCount();
// None out of range.
SpaceObject* GetWormhole(int32_t index);
