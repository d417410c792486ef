// The installed copy of a type on a unit: its damage, charge and switch state. Types hold the
// rules, the component only its state; the shared condition and failure routines of the item
// types read and write these fields. Unit component sets are built on top of it.
#pragma once
#include <cstdint>

#include "technology/component_set.h"

struct Component {
    int32_t typeIndex = -1;  // serial index of the component's TechnologyItem
    int32_t damage = 0;
    int32_t charge = 0;
    uint32_t lastCheckTime = 0;  // game time of the last failure roll without an amount
    uint8_t inactive = 0;
    uint8_t failed = 0;
    uint8_t destroyed = 0;
    ComponentSet* set = nullptr;
};
