// Where a new civilization settles: a star with a neighbour near it, as far as can be from the
// homes already taken, and a free planet there. Genesis asks it for every home world.
#pragma once
#include <cstdint>

class SpaceObject;

// The star for a home: star itself when given (not -1), else the farthest from the existing
// homes of 12 random stars with a neighbour within 4 parsecs, or the first such star while no
// player has a world. The draws are bounded: -1 when no star qualified.
int32_t ChooseHomeStar(int32_t star);
// A live planet of a free system (one without a world) for a new home, with preferType1 the
// system's first type-1 planet, else a random live one: a few rounds of ChooseHomeStar, then any
// free system with a live planet, then any live planet; none without.
SpaceObject* ChooseHomePlanet(int32_t preferType1, int32_t star);
