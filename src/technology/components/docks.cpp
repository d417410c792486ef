/*
 * Carries out the build orders for spacedocks and jump gates by creating or changing an object at
 * a world and returning it; the variants with a placement ignore that number and go through
 * InstallOnUnit once the unit proves to be a world.
 */
#include "technology/components/docks.h"

#include <cstring>

#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/spacedocks.h"
#include "galaxy/world.h"

namespace {

// The cast rests on the kind name alone, so only World objects may report "World". A null unit
// gives null.
World* AsWorld(SpaceObject* unit) {
    return unit && std::strcmp(unit->GetKindName(), "World") == 0 ? static_cast<World*>(unit) : nullptr;
}

}  // namespace

SpacedockType::SpacedockType(const char* code, const char* name, const ItemConstants& constants, int32_t type)
    : ConstantItemType(code, name, 0, constants), dockType(type) {}

SpaceObject* SpacedockType::InstallOnUnit(SpaceObject* unit) const {
    World* const world = AsWorld(unit);
    if (!world) return nullptr;
    // With a dock present, these types change it in place and return the same object; without one
    // they go on to create it.
    if (dockType != 1 && world->spacedock) {
        SpacedockSetType(world->spacedock, dockType);
        return world->spacedock;
    }
    return SpacedockCreate(world, dockType);
}

SpaceObject* SpacedockType::InstallOnUnitAt(SpaceObject* unit, int32_t) const {
    return AsWorld(unit) ? InstallOnUnit(unit) : nullptr;
}

JumpGateType::JumpGateType(const char* code, const char* name, const ItemConstants& constants)
    : ConstantItemType(code, name, 0, constants) {}

SpaceObject* JumpGateType::InstallOnUnit(SpaceObject* unit) const { return CreateJumpGateAtWorld(AsWorld(unit)); }

SpaceObject* JumpGateType::InstallOnUnitAt(SpaceObject* unit, int32_t) const {
    return AsWorld(unit) ? InstallOnUnit(unit) : nullptr;
}
