/*
 * Derives the bay count and launch reserve from the mask of launched fighters and the weapons
 * list. Both are stored in the set, so a change to the mask or the list needs RecountFighters
 * before they are right again. FighterCount recounts by itself, while GetLaunchSpace returns the
 * last stored reserve.
 */
#include "technology/fighters.h"

#include <bit>
#include <cstring>

#include "engine/growable_arrays.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

bool IsFighterComponent(const Component* c) { return IsFighterType(c && c->inUse ? ComponentType(*c) : nullptr); }

}  // namespace

bool IsFighterType(const TechnologyItem* type) {
    return IsClass(type, "Fighter") && !HasCode(type, "DfFi");
}

int32_t RecountFighters(ComponentSet* set) {
    if (!set) return 0;
    // With no fighter out the stored bay count is 0 too, even if the weapons list holds bays.
    if (set->fighterMask == 0) {
        set->fighterBays = 0;
        set->launchReserve = 0;
        return 0;
    }
    // Each bay offsets one fighter that is out: 4 bits set and 1 bay leave 3, so the reserve is 6.
    int32_t out = std::popcount(set->fighterMask);
    int32_t bays = 0;
    for (const int8_t index : GetCategoryList(set, ListWeapons))
        if (IsFighterComponent(GetComponent(set, index))) {
            --out;
            ++bays;
        }
    set->fighterBays = static_cast<uint8_t>(bays);
    // The mask has 16 bits, so the reserve is at most 32 and fits the int8_t.
    set->launchReserve = static_cast<int8_t>(2 * (out < 0 ? 0 : out));
    return set->launchReserve;
}

void ClearFighterOut(ComponentSet* set, int32_t n) {
    // A fighter number outside the mask names no fighter.
    if (!set || n < 0 || n > 15) return;
    set->fighterMask = static_cast<uint16_t>(set->fighterMask & ~(1u << n));
    RecountFighters(set);
}

int32_t FighterCount(ComponentSet* set, int32_t mode) {
    if (!set) return 0;
    RecountFighters(set);
    if (mode == -1) return set->fighterBays;
    if (mode == 1) return set->launchReserve / 2;
    return set->launchReserve / 2 + set->fighterBays;
}

int32_t GetLaunchSpace(const ComponentSet* set) { return set ? set->launchReserve : 0; }

void ListLaunchedFighters(ComponentSet* set, PtrList* list) {
    if (!set || !list) return;
    for (const int8_t index : GetCategoryList(set, ListWeapons)) {
        const Component* const c = GetComponent(set, index);
        if (!IsFighterComponent(c) || !c->fighter) continue;
        const uintptr_t key = reinterpret_cast<uintptr_t>(c->fighter);
        // An index of 0 means not found, so a fighter shared by two bays is listed once.
        if (PtrListIndexOf(list, key) == 0) PtrListAppend(list, key);
    }
}
