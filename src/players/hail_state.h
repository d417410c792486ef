// HailState: a unit's hail in progress (the unit it hails). The unit's periodic update drops a
// hail aimed at its own side; the hails and dialogues build on it.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;
class SpaceObject;

struct HailState {
    uint32_t value = 0;                 // the owner's speaking style
    SpaceObject* hailedUnit = nullptr;  // not owned
};

void SaveHailState(FieldWriter& io, HailState& hail);
bool LoadHailState(FieldReader& io, HailState& hail);
