// HailState: a unit's hail in progress (the unit it hails and the two counters that tell a new
// request from one already started). The unit's periodic update drops a hail aimed at its own
// side; the hails and dialogues build on it.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;
class SpaceObject;

struct HailState {
    uint32_t value = 0;                 // the speaker style the unit's statements are worded in
    SpaceObject* hailedUnit = nullptr;  // not owned
    // A request is new while the two differ.
    uint16_t requestCount = 0;
    uint16_t handledCount = 0;
};

// u32 style, the hailed unit's reference, u16 requests, u16 handled.
void SaveHailState(FieldWriter& io, HailState& hail);
// False for a style outside the five.
bool LoadHailState(FieldReader& io, HailState& hail);

// A computer-run unit asks to hail target. No conversation can run yet, so nothing is queued.
void RequestHail(HailState* hail, SpaceObject* unit, SpaceObject* target);
