/*
 * Puts an item type into a unit's component set: the free functions forward to the type's own
 * method, and the default InstallOnUnit here adds one component.
 */
#include "technology/unit_installs.h"

#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/technology_item.h"

SpaceObject* TechnologyItem::InstallOnUnit(SpaceObject* unit) const {
    if (!unit || !unit->componentSet) return nullptr;
    ComponentSet* const set = unit->componentSet.get();
    if (Size() > GetFreeSpace(set)) return nullptr;
    // An item exactly as large as the free space still fits.
    return AddComponentByIndex(set, serial, 0, 0, 0) != NoComponent ? unit : nullptr;
}

SpaceObject* InstallOnUnit(const TechnologyItem* type, SpaceObject* unit) {
    return type ? type->InstallOnUnit(unit) : nullptr;
}

SpaceObject* InstallOnUnitAt(const TechnologyItem* type, SpaceObject* unit, int32_t place) {
    return type ? type->InstallOnUnitAt(unit, place) : nullptr;
}
