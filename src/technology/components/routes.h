// The build orders that change a player rather than a unit: the freighter route to a star system,
// the Federation Law toward another player and the age laboratories (wonders). Worlds' production
// finishes them; the names read the order's target from the item context.
#pragma once
#include <cstdint>

#include "technology/item_types.h"

class WonderType : public ConstantItemType {
public:
    WonderType(const char* code, const char* name, const ItemConstants& constants);
    // One more laboratory for the owner's research; the age step follows in the research pass.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
};
