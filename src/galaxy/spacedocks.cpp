#include "galaxy/spacedocks.h"

#include <algorithm>
#include <cstdio>

#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"

Spacedock* SpacedockCreate(World* world, int32_t type) {
    if (!world) return nullptr;
    // A world keeps one dock: the one replaced would otherwise point at a world that no longer
    // knows it.
    if (Spacedock* const old = world->spacedock) {
        old->world = nullptr;
        old->lifeState = LifeBeingDestroyed;
        AddToDeleteList(old);
    }
    auto* const dock = new Spacedock(world);
    AddSpaceObject(dock);
    world->spacedock = dock;
    SpacedockSetType(dock, type);
    return dock;
}

void SpacedockSetType(Spacedock* dock, int32_t type) {
    if (!dock) return;
    dock->dockType = std::clamp(type, 1, 4);
    char name[32];
    std::snprintf(name, sizeof name, "Type-%d Spacedock", dock->dockType);
    dock->SetName(name);
}
