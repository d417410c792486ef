// The build orders that raise objects next to a world: the four spacedock types, which make or
// upgrade its dock, and the jump gate type. They install no component.
#pragma once
#include <cstdint>

#include "technology/item_types.h"

class SpacedockType : public ConstantItemType {
public:
    SpacedockType(const char* code, const char* name, const ItemConstants& constants, int32_t dockType);
    // "Por1" always makes a new dock; the others raise the world's dock to their type, or make one.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    // Only at a world.
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t placement) const override;
    int32_t dockType;
};

class JumpGateType : public ConstantItemType {
public:
    JumpGateType(const char* code, const char* name, const ItemConstants& constants);
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t placement) const override;
};
