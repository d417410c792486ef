// ComponentSet: the installed components of a unit (starship or world): the component array in
// sort-key order, the zero-size extras, the four category lists (drives, weapons, energy users in
// priority order, array components) and the counters the types keep. Units create one each.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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
    int32_t energyAvailable = 0;
    // Kept by the generators: sum of storage, sum of the active ones' output, energy carried over.
    int16_t energyCapacity = 0;
    int16_t energyGeneration = 0;
    int16_t energyStored = 0;
    int16_t rangeBonus = 0;  // percent added to weapon ranges by computers and sensors
    int8_t armorCount = 0, cloakCount = 0, computerCount = 0, generatorCount = 0;
    uint8_t jumpLock = 0;    // jump drives: 1 charging, 2 ready
    uint8_t driveState = 0;  // normal drives: 1 charging, 2 ready
    int32_t selectedWeapon = 99;
    uint32_t targetClasses = 0;
    int8_t weaponsPerSide[2] = {};
    int8_t shieldsPerSide[4] = {};
    uint8_t interstellarsOnStandby = 0;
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
// The list, rebuilt when stale; its length is CategoryListLength(set, c, -1).
const std::vector<int8_t>& GetCategoryList(ComponentSet* set, int32_t c);
int32_t CategoryListLength(ComponentSet* set, int32_t c, int32_t value);
// Keeps the order of entries still listed, drops the others and appends the new ones.
void RebuildCategoryList(ComponentSet* set, int32_t c);
// Two more places (a larger hull).
void GrowComponentArray(ComponentSet* set, int32_t more);

// The set's per-date-unit step: components keep their own state until their families exist.
void UpdateComponents(ComponentSet* set);
// The per-frame targeting step between date units.
void UpdateComponentsTargeting(ComponentSet* set, uint32_t elapsed, uint32_t periodStart);
// Every component fails (a disrupted unit).
void DisruptComponents(ComponentSet* set);
// Whether an installed component is of that type (four-character code).
bool HasInstalledItem(const ComponentSet* set, const char* code);
void ComponentSetSave(FieldWriter& io, ComponentSet& set);
bool ComponentSetLoad(FieldReader& io, ComponentSet& set);
