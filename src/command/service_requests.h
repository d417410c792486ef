// Service requests beyond the request bits of commander.h: whether one installed component is
// worth replacing, the bits cleared by an installation, the wait for launched fighters, and the
// refit planner's counters with its make-room step. The planners, the captains, the component
// set and the navigator's approach step use them.
#pragma once
#include <cstdint>

class Commander;
class SpaceObject;
class TechnologyItem;
struct Component;
struct ComponentSet;

// What the refit planner counts of the components a unit keeps or is planned to get.
struct RefitCounters {
    int32_t generators = 0, power = 0, computers = 0;
    int32_t drives = 0, specialDrives = 0, driveCharge = 0;
    int32_t weapons = 0, assaultPods = 0, defensiveWeapons = 0;
    int32_t flagWeapons[3] = {};  // flag 0x800 alone, 0x1000, 0x2000
    int32_t weaponCharge = 0;
    int32_t protection[4] = {};  // sides 0 and 1 of a ship, cities 0..3 of a world
    int32_t shieldCharge = 0;
    int32_t cloaks = 0, detectors = 0, sensors = 0, stealth = 0;
    int32_t bombs = 0, research = 0, riches = 0, production = 0;
    int32_t sensorMask = 0, stealthMask = 0;
};

// A code list with the component index each entry stands for: the planner's replacement and
// removal pairs. Fixed room, so a plan allocates nothing.
struct RefitPair {
    static constexpr int32_t Room = 128;
    const char* codes[Room] = {};
    int8_t indices[Room] = {};
    int32_t count = 0;
    // -1 when the component index is not on the pair.
    int32_t Find(int32_t index) const;
    void Append(const char* code, int32_t index);
    void RemoveAt(int32_t at);
};

// Whether the component should be replaced or restocked, by its category's request bit (or
// forced) and the owner's thresholds.
int32_t NeedsReplacing(Commander* commander, SpaceObject* unit, const Component* component, int32_t inContact,
                       int32_t forced);
// After a component of that type was installed: the request pair of its category is cleared once
// the category is served again.
void ClearServiceRequest(Commander* commander, SpaceObject* unit, int32_t typeIndex);
// Fighters out stays set only while a fighter of the unit is still in space; the bays whose
// fighters are not out are marked back aboard.
void CheckFightersOut(Commander* commander, SpaceObject* unit);
// Bit i for each side (a world: normal city i) that has no shield.
uint32_t UnitProtectionMask(SpaceObject* unit);
// Non-zero while the set has launch places for fighters.
int32_t UnitLaunchSpace(const ComponentSet* set);
// The planner's bookkeeping of one component planned in (adding 1) or out (adding 0).
void TallyPlannedComponent(SpaceObject* unit, const TechnologyItem* type, int32_t adding, RefitCounters& counters);
// Withdraws planned replacements or plans removals until space is no longer below 0, or until no
// installed component is named for removal.
void MakeRoomForPlan(SpaceObject* unit, int32_t* space, int32_t profileBits, RefitPair& replacements,
                     RefitPair& removals, RefitCounters& counters);
