// ComponentSet: the installed components of a unit. This holds what the space-object base uses
// of it so far (the owner, the position it fires from, the sensor range); the components
// themselves and their per-date-unit step come with the component sets.
#pragma once
#include <cstdint>
#include <vector>

class FieldReader;
class FieldWriter;

struct ComponentSet {
    int32_t owner = 0;
    int32_t x = 0, y = 0;
    int32_t sensorValue = 0;  // range in parsecs of the best sensor
    int32_t energyAvailable = 0;
    // The installed item types, each as its serial in the item registry + 1 (0 an empty slot).
    std::vector<uint8_t> items;
    // Set once the set has been made ready for a capture mission.
    uint8_t captureReady = 0;
};

// Whether an item of that type (four-character code) is installed.
bool HasInstalledItem(const ComponentSet* set, const char* code);

// The set's per-date-unit step: a set without components has nothing to do.
void UpdateComponents(ComponentSet* set);
// The per-frame targeting step between date units.
void UpdateComponentsTargeting(ComponentSet* set, uint32_t elapsed, uint32_t periodStart);
// Every component fails (a disrupted unit).
void DisruptComponents(ComponentSet* set);
void ComponentSetSave(FieldWriter& io, ComponentSet& set);
bool ComponentSetLoad(FieldReader& io, ComponentSet& set);
