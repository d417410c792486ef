#include "galaxy/object_registry.h"

#include <unordered_map>
#include <unordered_set>

#include "galaxy/space_object.h"

namespace {

uint32_t gNextSerial = 1;

std::unordered_set<const SpaceObject*>& Existing() {
    static std::unordered_set<const SpaceObject*> set(1024);
    return set;
}

std::unordered_map<uint32_t, SpaceObject*>& BySerial() {
    static std::unordered_map<uint32_t, SpaceObject*> map(1024);
    return map;
}

}  // namespace

uint32_t TakeObjectSerial() {
    const uint32_t serial = gNextSerial++;
    if (gNextSerial == 0) gNextSerial = 1;
    return serial;
}

void RegisterObject(SpaceObject* object) {
    if (!object) return;
    Existing().insert(object);
    BySerial()[object->serial] = object;
}

void UnregisterObject(const SpaceObject* object) {
    if (!object) return;
    Existing().erase(object);
    const auto it = BySerial().find(object->serial);
    if (it != BySerial().end() && it->second == object) BySerial().erase(it);
}

bool IsExistingObject(const SpaceObject* object) { return object && Existing().count(object) != 0; }

SpaceObject* ObjectBySerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    const auto it = BySerial().find(serial);
    return it == BySerial().end() ? nullptr : it->second;
}
