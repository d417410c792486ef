/*
 * Boils the damage, charge and state of a unit's components down to single numbers. The whole-unit
 * measures and the shield test walk the installed part of the array, while the weapon and drive
 * measures go through the set's category lists. AverageComponentCondition gathers its values in a
 * Mean and, for other categories, reads the extras as well as the array.
 */
#include "technology/components/condition.h"

#include <cstring>
#include <vector>

#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t InvulnerableFlag = 0x200;

// A null component, one not in use and one without a type all give null, so callers need a single
// test.
const TechnologyItem* TypeInUse(const Component* c) { return c && c->inUse ? ComponentType(*c) : nullptr; }

bool Is(const TechnologyItem* type, const char* category) {
    return type && std::strcmp(type->CategoryName(), category) == 0;
}

bool OnSide(const Component& c, int32_t side) { return side == -1 || c.mountSide == side; }

struct Mean {
    int32_t sum = 0, count = 0;
    void Add(const Component& c) {
        sum += ComponentCondition(c);
        ++count;
    }
    // Integer division, rounded down; an empty mean gives 0, just as a mean of wrecks does.
    int32_t Value() const { return count ? sum / count : 0; }
};

}  // namespace

int32_t UnitCondition(ComponentSet* set) {
    if (!set || set->places <= 0) return 0;
    int64_t sum = 0;
    bool working = false;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = TypeInUse(&c);
        const int32_t durability = type ? type->Durability() : 0;
        // Components without durability add nothing, which also keeps the division below from a
        // zero divisor.
        if (durability <= 0) continue;
        // Each component adds its size times its percentage left. Size 2 with 25 of 50 damage adds
        // 100; in a set of 10 places that ends as 100 * 100 / 1000 = 10 percent.
        sum += int64_t{type->Size()} * 100 * (durability - c.damage) / durability;
        if (c.damage < durability) working = true;
    }
    const auto result = static_cast<int32_t>(sum * 100 / (int64_t{set->places} * 100));
    // Rounding can hide a small working part: one sound component of size 1 in 200 places gives
    // 10000 / 20000 = 0, which is raised to 1.
    return result == 0 && working ? 1 : result;
}

int32_t RemainingHitPoints(ComponentSet* set, int32_t withoutArmor) {
    if (!set) return 0;
    int32_t hits = 0;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = TypeInUse(&c);
        if (!type || (withoutArmor && Is(type, "Armor"))) continue;
        hits += RemainingHits(c);
    }
    if (hits == 0 && set->unit && set->unit->lifeState > LifeHidden) return 1;
    return hits;
}

int32_t AverageComponentCondition(ComponentSet* set, const char* category, int32_t side) {
    if (!set || !category) return 0;
    Mean mean;
    if (std::strcmp(category, "Weapon") == 0) {
        for (const int8_t entry : GetCategoryList(set, ListWeapons)) {
            const Component* const c = GetComponent(set, entry);
            const TechnologyItem* const type = TypeInUse(c);
            // Weapons that take no space stay out of the mean.
            if (type && type->Size() != 0 && OnSide(*c, side)) mean.Add(*c);
        }
    } else if (std::strcmp(category, "Drive") == 0) {
        for (const int8_t entry : GetCategoryList(set, ListDrives))
            if (const Component* const c = GetComponent(set, entry); TypeInUse(c)) mean.Add(*c);
    } else {
        for (const auto& extra : set->extras)
            if (Is(TypeInUse(extra.get()), category) && OnSide(*extra, side)) mean.Add(*extra);
        for (int32_t i = 0; i < set->installed; ++i) {
            const Component& c = set->components[static_cast<size_t>(i)];
            if (Is(TypeInUse(&c), category) && OnSide(c, side)) mean.Add(c);
        }
    }
    return mean.Value();
}

int32_t HasShieldOnSide(ComponentSet* set, int32_t side) {
    if (!set) return 0;
    // The flag answers before the side is looked at, so it holds even for a side outside 0 to 3.
    if (set->unit && HasUnitFlags(set->unit, InvulnerableFlag)) return 1;
    // The range test must come first, since the side indexes the counters; a zero counter saves
    // the walk.
    if (side < 0 || side >= 4 || set->shieldsPerSide[side] == 0) return 0;
    // Shields and armor sort first: past them no shield follows.
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = TypeInUse(&c);
        const bool shield = Is(type, "Shield");
        // An entry not in use has no type and so ends the walk as well.
        if (!shield && !Is(type, "Armor")) return 0;
        if (shield && c.mountSide == side && !c.inactive && c.charge > 0) return 1;
    }
    return 0;
}

int32_t CountUsableWeapons(ComponentSet* set, int32_t withFighters) {
    (void)withFighters;
    if (!set) return 0;
    int32_t n = 0;
    for (const int8_t entry : GetCategoryList(set, ListWeapons)) {
        const Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        // Only the failed mark rules a weapon out here; one that is merely inactive or short of
        // charge still counts.
        if (!type || c->failed || type->Size() == 0) continue;
        if (std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0) continue;
        ++n;
    }
    return n;
}
