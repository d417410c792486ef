#include "technology/component_refit.h"

#include <cstring>

#include "combat/weapon_type.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

bool HasCode(const Component& c, const char* code) {
    const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
    return type && std::strcmp(type->code, code) == 0;
}

// Lower is more worth replacing. Components of one code share their type, so the type's own
// rating drops out of the comparison.
int32_t ReplacementScore(const Component& c) {
    int32_t score = -(100 - ComponentCondition(c)) * 100;
    const auto* const weapon = AsWeaponType(ComponentType(c));
    if (weapon && weapon->Capacity() != 0) score -= 4 * (c.roundsUsed * 100 / weapon->Capacity());
    return score;
}

}  // namespace

Component* FindComponentByCode(ComponentSet* set, const char* code, int32_t worthReplacing) {
    if (!set || !code || !*code) return nullptr;
    Component* best = nullptr;
    int32_t bestScore = 999999;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        if (!HasCode(c, code)) continue;
        if (!worthReplacing) return &c;
        const int32_t score = ReplacementScore(c);
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (worthReplacing) return best;
    for (const auto& extra : set->extras)
        if (extra && HasCode(*extra, code)) return extra.get();
    return nullptr;
}

const char* ComponentCodeToRefit(ComponentSet*, SpaceObject*, const char*, int32_t) { return nullptr; }

int32_t RefitUnitComponent(ComponentSet*, const char*, SpaceObject*, int32_t, int32_t) { return 0; }
