// Engineers work through the components in list order, so the first damaged ones take the whole
// budget before later ones get any. A component at full damage is cleared away even without a
// budget: it can never work again.
#include "technology/components/repair.h"

#include <algorithm>
#include <vector>

#include "engine/random.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// Looked up once they exist: the abilities are fixed for the run.

}  // namespace

void RepairComponents(ComponentSet* set, int32_t points, int32_t unitSize, int32_t engineers) {
    if (!set) return;
    SpaceObject* const unit = set->unit;
    const int32_t given = points;
    if (UnitHoldsAbility(unit, "#sce")) {
        points += points / 10;
        engineers += 10;
    }
    if (UnitHoldsAbility(unit, "#rec")) points += given;
    const int32_t size = std::max(unitSize, 1);
    int32_t budget = points * 4 / size;
    if (unit && unit->owner != 0) {
        const Player* const player = GetPlayer(unit->owner);
        if (player && player->advantage == AdvantageProduction) budget += budget / 10;
    }
    if (800 - engineers * 200 / size < Random(800)) budget *= 5;
    const bool working = unit && IsStateNormal(unit);
    // The list is read afresh after every removal: it closes up at the same position.
    const std::vector<int8_t>* all = &GetCategoryList(set, ListArray);
    for (size_t at = 0; at < all->size();) {
        const int8_t index = (*all)[at];
        Component* const c = index >= 0 && index < set->places ? &set->components[static_cast<size_t>(index)] : nullptr;
        if (!c || (c->damage == 0 && !c->destroyed)) {
            ++at;
            continue;
        }
        const TechnologyItem* const type = c->inUse ? ComponentType(*c) : nullptr;
        if (!type) {
            ++at;
            continue;
        }
        if (c->destroyed || c->damage >= type->Durability()) {
            c->destroyed = 1;
            RemoveComponent(set, index, 0);
            all = &GetCategoryList(set, ListArray);
            continue;
        }
        if (working && budget > 0 && type->IsRepairable()) {
            const int32_t repair = std::min(budget, c->damage);
            c->damage -= repair;
            budget -= repair;
        }
        ++at;
    }
    for (size_t e = 0; e < set->extras.size();) {
        if (set->extras[e]->destroyed) RemoveComponent(set, -static_cast<int32_t>(e) - 1, 0);
        else ++e;
    }
}

void DisruptComponents(ComponentSet* set) {
    if (!set) return;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        if (const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr) type->SetInactive(c, 1);
    }
    for (const auto& extra : set->extras)
        if (const TechnologyItem* const type = extra->inUse ? ComponentType(*extra) : nullptr)
            type->SetInactive(*extra, 1);
}
