#include "technology/component_set.h"

#include <algorithm>
#include <cstring>

#include "engine/field_io.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "technology/components/component.h"
#include "technology/components/component_checks.h"
#include "technology/technology_item.h"

namespace {

template <class Io>
void Fields(Io& io, ComponentSet& s) {
    io.Field(s.owner);
    io.Field(s.x);
    io.Field(s.y);
    io.Field(s.sensorValue);
}

Component Blank(int16_t index, ComponentSet* set) {
    Component c;
    c.index = index;
    c.set = set;
    return c;
}

const TechnologyItem* TypeOf(const Component& c) { return c.inUse ? TechnologyItemByIndex(c.typeIndex) : nullptr; }

bool IsCategory(const TechnologyItem* t, const char* name) { return t && std::strcmp(t->CategoryName(), name) == 0; }

bool Satisfies(const ComponentSet* set, int32_t c, const Component& component) {
    const TechnologyItem* const t = TypeOf(component);
    switch (c) {
        case ListDrives: return t && set->unit && set->unit->IsVessel() && IsCategory(t, "Drive");
        case ListWeapons: return IsCategory(t, "Weapon");
        case ListEnergyUsers: return t && t->ChargeNeeded() != 0;
        default: return component.index >= 0 && component.inUse;
    }
}

void RenumberDown(ComponentSet* set) {
    for (int32_t i = 0; i < static_cast<int32_t>(set->components.size()); ++i) {
        set->components[static_cast<size_t>(i)].index = static_cast<int16_t>(i);
        set->components[static_cast<size_t>(i)].set = set;
    }
}

void RebuildAll(ComponentSet* set) {
    for (int32_t c = 0; c < CategoryListCount; ++c) RebuildCategoryList(set, c);
}

void Fill(Component& c, const TechnologyItem* t, int32_t valueA, int32_t valueB, int32_t side, int32_t damage,
          const Component* source) {
    if (source) {
        const int16_t index = c.index;
        ComponentSet* const owner = c.set;
        c = *source;
        c.index = index;
        c.set = owner;
    } else {
        c = Blank(c.index, c.set);
        c.typeIndex = t->serial;
        c.valueA = valueA;
        c.valueB = valueB;
        c.damage = damage;
        c.sortKey = static_cast<int16_t>(t->SortKey());
    }
    c.mountSide = static_cast<int16_t>(side);
    c.inUse = 1;
    c.changed = 0;
}

int32_t AddExtra(ComponentSet* set, const TechnologyItem* t, int32_t valueA, int32_t valueB, int32_t side,
                 int32_t damage, const Component* source) {
    for (size_t e = 0; e < set->extras.size(); ++e)
        if (set->extras[e]->typeIndex == t->serial) return -static_cast<int32_t>(e) - 1;
    auto extra = std::make_unique<Component>();
    extra->index = static_cast<int16_t>(-static_cast<int32_t>(set->extras.size()) - 1);
    extra->set = set;
    Fill(*extra, t, valueA, valueB, side, damage, source);
    extra->sortKey = 0;
    Component& made = *extra;
    set->extras.push_back(std::move(extra));
    RebuildAll(set);
    t->OnInstall(made);
    return made.index;
}

}  // namespace

ComponentSet::ComponentSet() = default;
ComponentSet::~ComponentSet() = default;

void ComponentSetInit(ComponentSet* set, int32_t places, SpaceObject* unit) {
    if (!set) return;
    places = std::clamp(places, 0, 120);
    set->unit = unit;
    set->owner = unit ? unit->owner : 0;
    if (unit) unit->GetPosition(&set->x, &set->y);
    set->components.assign(static_cast<size_t>(places), Component{});
    RenumberDown(set);
    set->places = static_cast<int8_t>(places);
    set->freeSpace = static_cast<int8_t>(places);
    set->installed = 0;
    set->selectedWeapon = 99;
    for (int32_t c = 0; c < CategoryListCount; ++c) {
        set->lists[c].clear();
        set->listLengths[c] = -1;
        RebuildCategoryList(set, c);
    }
}

Component* GetComponent(ComponentSet* set, int32_t index) {
    if (!set) return nullptr;
    if (index >= 0) return index < set->places ? &set->components[static_cast<size_t>(index)] : nullptr;
    const size_t e = static_cast<size_t>(-(index + 1));
    return e < set->extras.size() ? set->extras[e].get() : nullptr;
}

int32_t GetComponentCount(const ComponentSet* set) { return set ? set->installed : 0; }
int32_t GetFreeSpace(const ComponentSet* set) { return set ? set->freeSpace - set->launchReserve : 0; }

int32_t AddComponent(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t side, int32_t damage,
                     const Component* source, int32_t keepSide) {
    const TechnologyItem* const t = set ? TechnologyItemByIndex(typeIndex) : nullptr;
    if (!t) return NoComponent;
    SpaceObject* const unit = set->unit;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (keepSide && source) side = source->mountSide;
    if (!keepSide) {
        const bool shield = IsCategory(t, "Shield");
        if (t->Mountable() && (!unit || !unit->IsStationary() || shield)) {
            side = 0;
            if (shield) {
                const int32_t sides = unit && unit->IsCelestialBody() ? 4 : 2;
                int32_t fewest = 99;
                for (int32_t i = 0; i < sides; ++i)
                    if (set->shieldsPerSide[i] < fewest) fewest = set->shieldsPerSide[side = i];
            }
        } else {
            side = MountNoSide;
            if ((!player || !player->human) && std::strcmp(t->ClassName(), "Bomb") == 0)
                set->interstellarsOnStandby = 1;
        }
    }
    if (t->Size() == 0) return AddExtra(set, t, valueA, valueB, side, damage, source);
    if (set->freeSpace <= 0 || set->freeSpace < t->Size()) return NoComponent;
    const int32_t key = t->SortKey();
    const bool armor = IsCategory(t, "Armor");
    int32_t at = set->installed;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& c = set->components[static_cast<size_t>(i)];
        const bool here = armor ? c.sortKey > key : (c.sortKey > key || (c.sortKey == key && c.mountSide >= side));
        if (here) {
            at = i;
            break;
        }
    }
    const bool moved = at < set->installed;
    for (int32_t i = set->installed; i > at; --i) {
        Component& to = set->components[static_cast<size_t>(i)];
        const int16_t index = to.index;
        to = set->components[static_cast<size_t>(i - 1)];
        to.index = index;
        to.inUse = 1;
        to.changed = 0;
    }
    Component& c = set->components[static_cast<size_t>(at)];
    Fill(c, t, valueA, valueB, side, damage, source);
    set->freeSpace = static_cast<int8_t>(set->freeSpace - t->Size());
    ++set->installed;
    if (moved)
        for (int32_t& length : set->listLengths) length = -1;
    RebuildAll(set);
    if (IsCategory(t, "Weapon") && side >= 0 && side < 2) ++set->weaponsPerSide[side];
    t->OnInstall(c);
    return at;
}

int32_t AddComponentByCode(ComponentSet* set, const char* code, int32_t valueA, int32_t valueB, int32_t keepSide) {
    const TechnologyItem* const t = code ? FindTechnologyItem(code) : nullptr;
    return t ? AddComponent(set, t->serial, valueA, valueB, MountNotPlaced, 0, nullptr, keepSide) : NoComponent;
}

int32_t AddComponentByIndex(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t keepSide) {
    return TechnologyItemByIndex(typeIndex)
               ? AddComponent(set, typeIndex, valueA, valueB, MountNotPlaced, 0, nullptr, keepSide)
               : NoComponent;
}

void RemoveComponent(ComponentSet* set, int32_t index, int32_t) {
    Component* const c = GetComponent(set, index);
    if (!c || !c->inUse) return;
    const TechnologyItem* const t = TypeOf(*c);
    if (t) t->OnRemove(*c);
    if (IsCategory(t, "Weapon") && c->mountSide >= 0 && c->mountSide < 2) --set->weaponsPerSide[c->mountSide];
    for (auto& list : set->lists) {
        const auto gone = std::remove(list.begin(), list.end(), static_cast<int8_t>(index));
        list.erase(gone, list.end());
        for (int8_t& entry : list) {
            if (index >= 0 && entry > index) --entry;
            if (index < 0 && entry < index) ++entry;
        }
    }
    if (index < 0) {
        set->extras.erase(set->extras.begin() + (-(index + 1)));
        for (size_t e = 0; e < set->extras.size(); ++e)
            set->extras[e]->index = static_cast<int16_t>(-static_cast<int32_t>(e) - 1);
    } else {
        for (int32_t i = index; i + 1 < set->installed; ++i) {
            Component& to = set->components[static_cast<size_t>(i)];
            to = set->components[static_cast<size_t>(i + 1)];
            to.index = static_cast<int16_t>(i);
        }
        --set->installed;
        set->components[static_cast<size_t>(set->installed)] = Blank(set->installed, set);
        if (t) set->freeSpace = static_cast<int8_t>(set->freeSpace + t->Size());
    }
    for (int32_t c2 = 0; c2 < CategoryListCount; ++c2)
        set->listLengths[c2] = static_cast<int32_t>(set->lists[c2].size());
}

const std::vector<int8_t>& GetCategoryList(ComponentSet* set, int32_t c) {
    if (set->listLengths[c] == -1) RebuildCategoryList(set, c);
    return set->lists[c];
}

int32_t CategoryListLength(ComponentSet* set, int32_t c, int32_t value) {
    if (!set || c < 0 || c >= CategoryListCount) return 0;
    if (value != -1) set->listLengths[c] = value;
    return set->listLengths[c];
}

void RebuildCategoryList(ComponentSet* set, int32_t c) {
    if (!set || c < 0 || c >= CategoryListCount) return;
    std::vector<int8_t>& list = set->lists[c];
    if (set->listLengths[c] == -1) list.clear();
    std::vector<int8_t> candidates;
    for (int32_t i = 0; i < set->installed; ++i)
        if (Satisfies(set, c, set->components[static_cast<size_t>(i)])) candidates.push_back(static_cast<int8_t>(i));
    for (size_t e = 0; e < set->extras.size(); ++e)
        if (Satisfies(set, c, *set->extras[e])) candidates.push_back(static_cast<int8_t>(-static_cast<int32_t>(e) - 1));
    std::vector<int8_t> kept;
    for (const int8_t entry : list) {
        const auto found = std::find(candidates.begin(), candidates.end(), entry);
        if (found == candidates.end()) continue;
        kept.push_back(entry);
        candidates.erase(found);
    }
    kept.insert(kept.end(), candidates.begin(), candidates.end());
    list = std::move(kept);
    set->listLengths[c] = static_cast<int32_t>(list.size());
}

void GrowComponentArray(ComponentSet* set, int32_t more) {
    if (!set || more <= 0 || set->places + more > 120) return;
    set->components.resize(static_cast<size_t>(set->places + more));
    RenumberDown(set);
    set->places = static_cast<int8_t>(set->places + more);
    set->freeSpace = static_cast<int8_t>(set->freeSpace + more);
}

void UpdateComponentsTargeting(ComponentSet*, uint32_t, uint32_t) {}
void DisruptComponents(ComponentSet*) {}

void ComponentSetSave(FieldWriter& io, ComponentSet& set) { Fields(io, set); }

bool ComponentSetLoad(FieldReader& io, ComponentSet& set) {
    Fields(io, set);
    return !io.Failed() && ComponentSetValuesHold(set);
}

bool HasInstalledItem(const ComponentSet* set, const char* code) {
    const TechnologyItem* const type = FindTechnologyItem(code);
    if (!set || !type) return false;
    for (int32_t i = 0; i < set->installed && i < static_cast<int32_t>(set->components.size()); ++i)
        if (set->components[static_cast<size_t>(i)].typeIndex == type->serial) return true;
    return false;
}
