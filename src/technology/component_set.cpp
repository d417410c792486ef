#include "technology/component_set.h"

#include <algorithm>

namespace {
// Item codes by serial.
std::vector<uint32_t> gItemCodes;
}  // namespace

int32_t ItemSerial(uint32_t code) {
    const auto found = std::find(gItemCodes.begin(), gItemCodes.end(), code);
    return found == gItemCodes.end() ? -1 : static_cast<int32_t>(found - gItemCodes.begin());
}

int32_t RegisterItemCode(uint32_t code) {
    const int32_t serial = ItemSerial(code);
    if (serial >= 0) return serial;
    gItemCodes.push_back(code);
    return static_cast<int32_t>(gItemCodes.size() - 1);
}

bool HasInstalledItem(const ComponentSet* set, uint32_t code) {
    const int32_t serial = ItemSerial(code);
    if (!set || serial < 0 || serial > 254) return false;
    return std::find(set->items.begin(), set->items.end(), static_cast<uint8_t>(serial + 1)) != set->items.end();
}
