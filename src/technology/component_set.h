// ComponentSet: the installed components of a unit (starship or world): the component array in
// sort-key order, the zero-size extras, the four category lists (drives, weapons, energy users in
// priority order, array components) and the counters the types keep. Units create one each.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;
struct Component;

constexpr int32_t CategoryListCount = 4;
enum CategoryList : int32_t { ListDrives = 0, ListWeapons = 1, ListEnergyUsers = 2, ListArray = 3 };
constexpr int32_t NoComponent = -99;

struct ComponentSet {
    ComponentSet();
    ~ComponentSet();
    ComponentSet(const ComponentSet&) = delete;
    ComponentSet& operator=(const ComponentSet&) = delete;

    int32_t owner = 0;
    int32_t x = 0, y = 0;
    int32_t sensorValue = 0;  // range in parsecs of the best sensor
    // Kept by the generators: sum of storage, sum of the active ones' output, energy carried over.
    int16_t energyCapacity = 0;
    int16_t energyGeneration = 0;
    int16_t energyStored = 0;
    int32_t energyAvailable = 0;
    int32_t selectedWeapon = 99;
    int16_t rangeBonus = 0;  // percent added to weapon ranges by computers and sensors
    uint8_t flags = 0;  // 1: point-defense weapons restricted
    int32_t targetDistance = 0;
    int16_t bearing = 0;
    int16_t firepower[4] = {};
    int16_t shortestMidRange = 0;
    int16_t longestRange = 0;
    uint32_t targetClasses = 0;
    int8_t weaponsPerSide[2] = {};
    int8_t shieldsPerSide[4] = {};
    // Counters the component types keep, in their saved order.
    uint8_t armor = 0, cloaks = 0, computers = 0, generators = 0;
    uint8_t assaultPods = 0, standoffLaunchers = 0, standoffsOnStandby = 0, assaultPodsOnStandby = 0;
    uint8_t interstellarsOnStandby = 0;
    uint8_t jumpLock = 0;    // jump drives: 1 charging, 2 ready
    uint8_t driveState = 0;  // normal drives: 1 charging, 2 ready
    uint8_t tractorEngaged = 0;
    uint8_t research = 0, riches = 0, production = 0, terraforming = 0;
    uint16_t fighterMask = 0;
    uint8_t fighterBays = 0, fightersOnStandby = 0;
    // Kept as they were read.
    uint8_t reserved15 = 0, reserved58 = 0, reserved63 = 0, reserved71 = 0, reserved73 = 0;
    int16_t reserved42 = 0;
    PtrList targets{};                  // objects the weapons may aim at, not owned
    SpaceObject* target = nullptr;      // not owned
    SpaceObject* unit = nullptr;        // the owner unit, not owned
    std::vector<Component> components;  // places elements; 0..installed-1 in use
    std::vector<std::unique_ptr<Component>> extras;
    // Entries are array indices, or -(e + 1) for extra e; a length of -1 marks a stale list.
    std::vector<int8_t> lists[CategoryListCount];
    int32_t listLengths[CategoryListCount] = {-1, -1, -1, -1};
    int8_t places = 0;
    int8_t installed = 0;
    int8_t freeSpace = 0;
    int8_t launchReserve = 0;
    // Set once the set has been made ready for a capture mission.
    uint8_t captureReady = 0;
    // Not saved: the unit's firing experience term during a pass over its weapons, -1 outside one.
    int32_t passExperience = -1;
};

// places empty places for unit (none for a set without a unit).
void ComponentSetInit(ComponentSet* set, int32_t places, SpaceObject* unit);
// Index >= 0: the array element, none past the places; negative: extra -(index + 1).
Component* GetComponent(ComponentSet* set, int32_t index);
int32_t GetComponentCount(const ComponentSet* set);
int32_t GetFreeSpace(const ComponentSet* set);
// The index of the new component, or NoComponent for an unknown type or too little space.
int32_t AddComponent(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t side, int32_t damage,
                     const Component* source, int32_t keepSide);
int32_t AddComponentByCode(ComponentSet* set, const char* code, int32_t valueA, int32_t valueB, int32_t keepSide);
int32_t AddComponentByIndex(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t keepSide);
// mode 0 destroys, 1 takes off to move, 2 takes off to place again.
void RemoveComponent(ComponentSet* set, int32_t index, int32_t mode);
// Moves a mountable array component to another mount side, re-placed in the array's order by its
// new side; the side counts of shields and weapons follow. Nothing for an extra or an unmountable
// type. Returns its new index.
int32_t SetMountSide(ComponentSet* set, int32_t index, int32_t side);
// The list, rebuilt when stale; its length is CategoryListLength(set, c, -1).
const std::vector<int8_t>& GetCategoryList(ComponentSet* set, int32_t c);
int32_t CategoryListLength(ComponentSet* set, int32_t c, int32_t value);
// Keeps the order of entries still listed, drops the others and appends the new ones.
void RebuildCategoryList(ComponentSet* set, int32_t c);
// Reorders list c by the parallel scores (one per entry), highest first, the first of equals
// first. The scores are used up.
void SortCategoryList(ComponentSet* set, int32_t c, int32_t* scores);
// Two more places (a larger hull).
void GrowComponentArray(ComponentSet* set, int32_t more);

// The set's per-date-unit step (components/power.cpp): each component's own step, then the
// energy users charge in priority order and what is left is stored.
void UpdateComponents(ComponentSet* set);
// The per-frame targeting step between date units.
void UpdateComponentsTargeting(ComponentSet* set, uint32_t elapsed, uint32_t periodStart);
// Every component is switched off, array first, then the extras (components/repair.cpp).
void DisruptComponents(ComponentSet* set);
// Whether an installed component is of that type (four-character code).
bool HasInstalledItem(const ComponentSet* set, const char* code);
// The saved form of a set: its fields, the targets, the extras, the four lists and every place.
// A load goes into a set made with the same places and refuses places, counts, list entries,
// extras, type indices or mount sides that the set cannot hold.
void ComponentSetSave(FieldWriter& io, ComponentSet& set);
bool ComponentSetLoad(FieldReader& io, ComponentSet& set);
// One component: its state and, by its type, its linked object, troops or fighter.
void ComponentSave(FieldWriter& io, Component& component);
bool ComponentLoad(FieldReader& io, Component& component);
