// The set's per-tick update: every component's own step in phase 0, the energy users in their
// priority order in phase 1 (each takes what it needs from the energy available), phase 2 last.
// The stealth and sensor bits, the drive state and the jump lock are rebuilt by the components.
#include <algorithm>
#include <cstring>

#include "command/commander.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t FoldDriveFlag = 0x400;

bool OnJumpObject(const SpaceObject* unit) {
    const SpaceObject* const beneath = unit->objectBeneath;
    return IsLiveObject(beneath) && (IsKind(beneath, "Gate") || IsKind(beneath, "Worm"));
}

template <class Step>
void EveryComponent(ComponentSet* set, Step step) {
    for (size_t e = 0; e < set->extras.size(); ++e) step(*set->extras[e]);
    for (int32_t i = 0; i < set->installed; ++i) step(set->components[static_cast<size_t>(i)]);
}

}  // namespace

void UpdateComponents(ComponentSet* set) {
    if (!set || (set->installed == 0 && set->extras.empty())) return;
    SpaceObject* const unit = set->unit;
    set->targetClasses = 0;
    set->driveState = 0;
    set->jumpLock = 0;
    if (unit) {
        unit->stealthBits = 0;
        unit->sensorBits = 0;
        if (Commander* const commander = unit->commander.get())
            std::fill(std::begin(commander->energyCounters), std::end(commander->energyCounters), int16_t{0});
        if (IsStateNormal(unit) && (HasUnitFlags(unit, FoldDriveFlag) || OnJumpObject(unit))) set->jumpLock = 2;
    }
    EveryComponent(set, [](Component& c) {
        c.failed = 0;
        if (const TechnologyItem* const type = ComponentType(c)) type->Update(c, 0);
    });
    for (const int8_t entry : std::vector<int8_t>(GetCategoryList(set, ListEnergyUsers))) {
        Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (type) type->Update(*c, 1);
    }
    set->energyStored = static_cast<int16_t>(std::clamp<int32_t>(set->energyAvailable, 0, set->energyCapacity));
    EveryComponent(set, [](Component& c) {
        if (const TechnologyItem* const type = ComponentType(c)) type->Update(c, 2);
    });
}
