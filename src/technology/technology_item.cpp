/*
 * Provides the base behaviour of item types, their registry, and the routines that judge an
 * installed component through its type. A type finds its technology by equal code in its
 * constructor, so technologies must be loaded before types are built. A component refers to its
 * type by typeIndex, which ComponentType resolves through the registry; condition, remaining hits
 * and failure checks build on that. Saved references carry the code and load as the type's own
 * code text.
 */
#include "technology/technology_item.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/destination.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "technology/code_registry.h"
#include "technology/components/component.h"
#include "technology/technology.h"

int32_t ItemContextArg = 0;
int32_t ItemContextValue = 0;

namespace {

CodeRegistry<TechnologyItem> gRegistry;
// The catalogue's types live to the end of the run.
std::vector<std::unique_ptr<TechnologyItem>> gKeptItems;
char gConditionText[16];

constexpr int32_t BaseDurability = 4000;

}  // namespace

const WeaponType* AsWeaponType(const TechnologyItem* item) { return item ? item->AsWeapon() : nullptr; }

TechnologyItem::TechnologyItem(const char* itemCode) {
    // The code is stored first because the technology lookup and the registry both need it.
    StoreCode(code, itemCode);
    technology = FindTechnology(code);
    // Only the base part of the object exists here, so registration must not rely on a derived
    // type's virtual operations.
    gRegistry.Add(this);
}

int32_t TechnologyItem::Durability() const { return ComponentDurability(); }

void TechnologyItem::SetInactive(Component& component, int32_t flag) const {
    if (!component.destroyed) component.inactive = flag ? 1 : 0;
}

void TechnologyItem::PowerDown(Component& component) const {
    if (ChargeNeeded() == 0 || !component.set) return;
    // With no charge stored and none available in the set, the component keeps its active state.
    if (component.charge == 0 && component.set->energyAvailable == 0) return;
    // The charge returns to the set's pool: 30 stored and 50 available become 0 and 80.
    component.set->energyAvailable += component.charge;
    component.charge = 0;
    SetInactive(component, 1);
}

uint32_t TechnologyItemKeyFromCode(const char* code) { return CodeKey(code); }
TechnologyItem* FindTechnologyItem(const char* code) { return gRegistry.Find(code); }
TechnologyItem* TechnologyItemByIndex(int32_t index) { return gRegistry.ByIndex(index); }
TechnologyItem* FirstTechnologyItem() { return gRegistry.First(); }
TechnologyItem* NextTechnologyItem() { return gRegistry.Next(); }
int32_t GetTechnologyItemCount() { return gRegistry.Count(); }
// Empties only the registry; types held in gKeptItems stay alive, so pointers to them remain
// valid.
void ClearTechnologyItems() { gRegistry.Clear(); }

TechnologyItem* KeepTechnologyItem(std::unique_ptr<TechnologyItem> item) {
    gKeptItems.push_back(std::move(item));
    return gKeptItems.back().get();
}

int32_t ComponentDurability() { return BaseDurability; }

const TechnologyItem* ComponentType(const Component& component) { return TechnologyItemByIndex(component.typeIndex); }

int32_t ComponentCondition(const Component& component) {
    const TechnologyItem* type = ComponentType(component);
    const int32_t durability = type ? type->Durability() : 0;
    if (durability <= 0) return 0;
    // At durability 4000, damage 1000 gives 100 - 25 = 75. The division drops the fraction, so
    // damage 39 still reads as 100.
    return 100 - static_cast<int32_t>(int64_t{component.damage} * 100 / durability);
}

const char* ConditionText(const Component& component) {
    std::snprintf(gConditionText, sizeof gConditionText, "%d%%", ComponentCondition(component));
    return gConditionText;
}

int32_t RemainingHits(const Component& component) {
    const TechnologyItem* type = ComponentType(component);
    if (!type || type->DamageUnit() <= 0) return 0;
    // Counts whole hits only: durability 4000, damage 1000 and a damage unit of 400 give 3000 /
    // 400 = 7.
    return (type->Durability() - component.damage) / type->DamageUnit();
}

int32_t ComponentFailureCheck(Component& component, int32_t amount) {
    if (component.inactive) return 0;
    // A check without an amount rolls at most once per GameTime value, however often it is called;
    // one with an amount skips this limit.
    if (amount == 0 && component.lastCheckTime == GameTime) return 0;
    component.lastCheckTime = GameTime;
    // Half the amount, or half the standing damage when amount is 0, is set against the roll:
    // damage 1000 at durability 4000 compares 500 with Random(4000).
    const int32_t p = (amount != 0 ? amount : component.damage) >> 1;
    const TechnologyItem* type = ComponentType(component);
    if (p > 0 && type && Random(type->Durability()) < p) {
        component.failed = 1;
        return 1;
    }
    return 0;
}

void SaveTechnologyItemRef(FieldWriter& io, const char* code) { SaveCodeRef(io, code); }

const char* LoadTechnologyItemRef(FieldReader& io) {
    char code[5];
    LoadCodeRef(io, code);
    const TechnologyItem* type = FindTechnologyItem(code);
    // Returns the type's own text, since the local buffer ends with this call.
    return type ? type->code : nullptr;
}

void SaveTechnologyItemList(FieldWriter& io, const PtrList& list) {
    SaveCodeList(io, list, [](uintptr_t entry) { return reinterpret_cast<const char*>(entry); });
}

bool LoadTechnologyItemList(FieldReader& io, PtrList* list) {
    return LoadCodeList(io, list, [](const char* code) {
        const TechnologyItem* type = FindTechnologyItem(code);
        return reinterpret_cast<uintptr_t>(type ? type->code : nullptr);
    });
}

int32_t IsShownFocusUnit(const SpaceObject* unit) {
    // The setting itself is returned, so callers should test for nonzero rather than for 1.
    if (ClutterShown) return ClutterShown;
    // A null unit counts as shown too, which is what a component without a set passes in.
    if (!GetPlayer(HumanPlayerId) || !unit) return 1;
    const auto asWorld = [](const SpaceObject* o) -> const SpaceObject* {
        if (o && GetKindFlags(o) == KindCity) return GetHostWorld(static_cast<const City*>(o));
        return o;
    };
    const SpaceObject* const shown = asWorld(unit);
    // Both sides go through asWorld, so a city also matches when the focus is its host world or
    // another city there.
    if (shown == asWorld(GetFocusUnit())) return 1;
    const Destination* const hook = GetHookedObject();
    return hook && shown == asWorld(hook->object) ? 1 : 0;
}

int32_t IsComponentUnitInFocus(const Component& component) {
    return IsShownFocusUnit(component.set ? component.set->unit : nullptr);
}
