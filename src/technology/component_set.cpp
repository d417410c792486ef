#include "technology/component_set.h"

#include <algorithm>

#include "engine/field_io.h"
#include "technology/technology_item.h"

namespace {

template <class Io>
void Fields(Io& io, ComponentSet& s) {
    io.Field(s.owner);
    io.Field(s.x);
    io.Field(s.y);
    io.Field(s.sensorValue);
}

}  // namespace

// A set holds no components yet, so its steps have nothing to move.
void UpdateComponents(ComponentSet*) {}
void UpdateComponentsTargeting(ComponentSet*, uint32_t, uint32_t) {}
void DisruptComponents(ComponentSet*) {}

void ComponentSetSave(FieldWriter& io, ComponentSet& set) { Fields(io, set); }

bool ComponentSetLoad(FieldReader& io, ComponentSet& set) {
    Fields(io, set);
    return !io.Failed();
}

bool HasInstalledItem(const ComponentSet* set, const char* code) {
    const TechnologyItem* const type = FindTechnologyItem(code);
    if (!set || !type || type->serial > 254) return false;
    return std::find(set->items.begin(), set->items.end(), static_cast<uint8_t>(type->serial + 1)) != set->items.end();
}
