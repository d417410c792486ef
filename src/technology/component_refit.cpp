#include "technology/component_refit.h"

#include <cstring>

#include "combat/weapon_type.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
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

bool OfClass(const Component* c, const char* className) {
    const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
    return type && std::strcmp(type->ClassName(), className) == 0;
}

int32_t ClassReplacementScore(const Component& c, const ResearchState* research) {
    const TechnologyItem* const type = ComponentType(c);
    const int32_t condition = ComponentCondition(c);
    int32_t score = type->rating - (100 - condition) * 100;
    if (condition < 50) score -= 1000;
    if (research && TechnologyItemKnownValue(research, type->serial) == 3) score -= 1000;
    if (type->AsWeapon())
        if (const int32_t capacity = GetAmmoCapacity(c); capacity != 0) score -= 4 * (c.roundsUsed * 100 / capacity);
    return score;
}

}  // namespace

Component* FindReplaceableByClass(ComponentSet* set, const char* className, int32_t mode, int32_t rate) {
    const Player* const owner = set && set->unit ? GetPlayer(set->unit->owner) : nullptr;
    if (!className || !owner) return nullptr;
    Component* best = nullptr;
    int32_t bestScore = 999999;
    // True when the walk can stop at this match.
    const auto consider = [&](Component* c) {
        if (!OfClass(c, className)) return false;
        if (!rate) {
            best = c;
            return true;
        }
        if (ComponentType(*c)->Size() == 0 && mode == 2) return false;
        const int32_t score = ClassReplacementScore(*c, owner->research.get());
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
        return false;
    };
    if (mode == 2) {
        for (const int8_t entry : GetCategoryList(set, ListEnergyUsers))
            if (consider(GetComponent(set, entry))) break;
        return best;
    }
    for (int32_t i = 0; i < set->installed; ++i)
        if (consider(&set->components[static_cast<size_t>(i)])) return best;
    if (!rate)
        for (const auto& extra : set->extras)
            if (consider(extra.get())) return best;
    return best;
}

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

int32_t RateComponentForDesign(SpaceObject*, const int8_t*, int32_t, int32_t, int32_t* outSecond) {
    if (outSecond) *outSecond = NoComponent;
    return NoComponent;
}

int32_t TransferComponentByCode(ComponentSet* set, SpaceObject* other, const char* code) {
    ComponentSet* const to = other ? other->componentSet.get() : nullptr;
    if (!set || !to || !code || other == set->unit) return 0;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = ComponentType(c);
        if (!type || std::strcmp(type->Code(), code) != 0) continue;
        if (AddComponent(to, c.typeIndex, c.valueA, c.valueB, 0, c.damage, &c, 0) == NoComponent) return 0;
        RemoveComponent(set, i, 1);
        return 1;
    }
    return 0;
}
