// Installing an item type on a unit: most types become a component of the unit's set, a hull
// builds a new starship at a world, a spacedock type gives the world its dock. Worlds' production
// and genesis's starting units go through it; each type answers through its own InstallOnUnit.
#pragma once
#include <cstdint>

class SpaceObject;
class TechnologyItem;

// What the world's production finishes: a paid hull, a component, a dock, a gate. The unit that
// received the item, the object made, or none when nothing was installed.
SpaceObject* InstallOnUnit(const TechnologyItem* type, SpaceObject* unit);
// What genesis and artifacts give: a hull made this way costs neither cash nor people.
SpaceObject* InstallOnUnitAt(const TechnologyItem* type, SpaceObject* unit, int32_t place);
