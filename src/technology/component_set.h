// The installed components of a unit, as the unit's component bytes keep them: the item type of
// each as its serial + 1 in the item registry (0 an empty slot). The prompt cycle asks whether a
// starship carries a given item; the configuration popup fills the set.
#pragma once
#include <cstdint>
#include <vector>

struct ComponentSet {
    std::vector<uint8_t> items;
    // Set once the set has been made ready for a capture mission.
    uint8_t captureReady = 0;
};

// The serial of an item type by its four-character code; -1 when none is registered under it.
int32_t ItemSerial(uint32_t code);
// Registers a code once; returns its serial.
int32_t RegisterItemCode(uint32_t code);
bool HasInstalledItem(const ComponentSet* set, uint32_t code);
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) | static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}
