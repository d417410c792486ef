// What the spies a player keeps on other civilizations report. Units changing hands tell the
// players spying on their new owner.
#pragma once
#include <cstdint>

struct Relations;
class SpaceObject;

// Players with spies on the owner learn of the unit. No spy reports units yet.
void RevealUnitToSpies(Relations* relations, SpaceObject* unit, int32_t player);
