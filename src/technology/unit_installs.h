// Installing an item type on a unit: most types become a component of the unit's set, a hull
// builds a new starship at a world, a spacedock type gives the world its dock. Worlds' production
// and genesis's starting units go through it.
#pragma once
#include <cstdint>

class SpaceObject;
class TechnologyItem;

// The unit that received the item (a new starship for a hull), or none when nothing was installed.
SpaceObject* InstallOnUnitAt(const TechnologyItem* type, SpaceObject* unit, int32_t place);
