/*
 * Keeps the components installed on a unit. Types that take room sit in an array ordered by sort
 * key, zero-size types in a separate list of extras, and each category has a list of indices into
 * both, where 0 and up name array slots and -1 downward name extras. Adding and removing shift the
 * slots, so both also mend the indices, the category lists and the free space, and call the type's
 * install or remove hook. An index or pointer taken before such a call may name another component
 * after it. Saving and loading run the same field templates so that the byte order agrees, and
 * loading needs a set already initialised with the same number of places.
 */
#include "technology/component_set.h"

#include <algorithm>
#include <cstring>

#include "combat/weapon_targeting.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/service_requests.h"
#include "engine/field_io.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/components/component.h"
#include "technology/components/component_checks.h"
#include "technology/components/power.h"
#include "technology/fighters.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

// The 74 bytes of the set's own fields, in their saved order and widths.
template <class Io>
void SetFields(Io& io, ComponentSet& s) {
    io.Field(s.energyCapacity);
    io.Field(s.energyGeneration);
    io.Field(s.energyStored);
    io.template As<int16_t>(s.energyAvailable);
    io.Field(s.selectedWeapon);
    io.Field(s.rangeBonus);
    io.Field(s.flags);
    io.Field(s.reserved15);
    io.Field(s.x);
    io.Field(s.y);
    io.Field(s.targetDistance);
    io.Field(s.bearing);
    // The four firepower values are not adjacent in the record: the two ranges lie between the
    // second and the third, so a loop over the array would change the layout.
    io.Field(s.firepower[0]);
    io.Field(s.firepower[1]);
    io.Field(s.shortestMidRange);
    io.Field(s.longestRange);
    io.Field(s.firepower[2]);
    io.Field(s.firepower[3]);
    io.Field(s.reserved42);
    io.Field(s.targetClasses);
    for (int8_t& n : s.weaponsPerSide) io.Field(n);
    for (int8_t& n : s.shieldsPerSide) io.Field(n);
    // The order of this list is the saved order. Moving or inserting a member shifts each byte
    // after it.
    for (uint8_t* b : {&s.armor,
                       &s.cloaks,
                       &s.computers,
                       &s.generators,
                       &s.reserved58,
                       &s.assaultPods,
                       &s.standoffLaunchers,
                       &s.standoffsOnStandby,
                       &s.assaultPodsOnStandby,
                       &s.reserved63,
                       &s.interstellarsOnStandby,
                       &s.jumpLock,
                       &s.driveState,
                       &s.tractorEngaged,
                       &s.research,
                       &s.riches,
                       &s.production,
                       &s.reserved71,
                       &s.terraforming,
                       &s.reserved73})
        io.Field(*b);
}

// The 28 bytes after them: the sensor value, the list lengths and the place counts.
template <class Io>
void CountFields(Io& io, ComponentSet& s) {
    io.Field(s.sensorValue);
    // The lengths come well before the lists themselves, and the loader needs them to know how
    // many bytes of each list count. A length of -1 marks a list as stale.
    for (int32_t& n : s.listLengths) io.Field(n);
    io.Field(s.fighterMask);
    io.Field(s.fighterBays);
    io.Field(s.fightersOnStandby);
    io.Field(s.places);
    io.Field(s.installed);
    io.Field(s.freeSpace);
    io.Field(s.launchReserve);
}

// The 74 fixed bytes of a component.
template <class Io>
void ComponentFields(Io& io, Component& c) {
    // The slot index and the back pointer to the set are not among these fields; the loader
    // derives them from the component's position.
    io.Field(c.inUse);
    io.Field(c.changed);
    io.template As<int16_t>(c.typeIndex);
    io.Field(c.targetingWord);
    io.Field(c.mountSide);
    io.Raw(c.reserved14, sizeof c.reserved14);
    io.Field(c.valueA);
    io.Field(c.valueB);
    io.Raw(c.reserved24, sizeof c.reserved24);
    io.Field(c.link);
    for (int32_t& g : c.geometry) io.Field(g);
    io.Raw(c.reserved48, sizeof c.reserved48);
    io.Field(c.hitChance);
    io.Field(c.roundsUsed);
    io.Field(c.shotsThisFiring);
    io.Field(c.weaponState[0]);
    io.Field(c.weaponState[1]);
    io.Raw(c.reserved57, sizeof c.reserved57);
    io.Field(c.charge);
    io.Field(c.lastCheckTime);
    io.Field(c.sortKey);
    io.Field(c.inactive);
    io.Field(c.destroyed);
    io.Field(c.failed);
    io.Raw(c.reserved81, sizeof c.reserved81);
    io.Field(c.damage);
}

// What a component of the type keeps beyond its fixed bytes.
enum class Attached { None, Linked, Troops, Fighter };

// Saving and loading must both decide the same tail for a component, so both ask here, and only
// once the fixed fields are filled: the answer rests on inUse and typeIndex. An empty slot has no
// tail, and neither has the type DfFi although its class is Fighter.
Attached AttachedPart(const Component& c) {
    const TechnologyItem* const t = c.inUse ? TechnologyItemByIndex(c.typeIndex) : nullptr;
    if (!t) return Attached::None;
    const char* const kind = t->ClassName();
    if (std::strcmp(kind, "Standoff") == 0 || std::strcmp(kind, "Bomb") == 0 ||
        std::strcmp(t->CategoryName(), "Tractor") == 0)
        return Attached::Linked;
    if (std::strcmp(kind, "Assault") == 0) return Attached::Troops;
    if (std::strcmp(kind, "Fighter") == 0 && std::strcmp(t->Code(), "DfFi") != 0) return Attached::Fighter;
    return Attached::None;
}

constexpr int32_t TroopsCapacity = 10;
// More extras than any unit gathers: one per zero-size type at most.
constexpr uint32_t MaxSavedExtras = 127;

// Resets a slot without losing its number and its set, which belong to the slot and not to what is
// installed in it.
Component Blank(int16_t index, ComponentSet* set) {
    Component c;
    c.index = index;
    c.set = set;
    return c;
}

const TechnologyItem* TypeOf(const Component& c) { return c.inUse ? TechnologyItemByIndex(c.typeIndex) : nullptr; }

// The membership test behind RebuildCategoryList. The default case asks for an index of 0 or more,
// so extras never enter the lists it serves, while the drive, weapon and energy user lists can
// hold them. Drives count only on a vessel.
bool Satisfies(const ComponentSet* set, int32_t c, const Component& component) {
    const TechnologyItem* const t = TypeOf(component);
    switch (c) {
        case ListDrives: return t && set->unit && set->unit->IsVessel() && IsCategory(t, "Drive");
        case ListWeapons: return IsCategory(t, "Weapon");
        case ListEnergyUsers: return t && t->ChargeNeeded() != 0;
        default: return component.index >= 0 && component.inUse;
    }
}

// Needed whenever the array is created or resized, since new slots start without a number or a
// set.
void RenumberDown(ComponentSet* set) {
    for (int32_t i = 0; i < static_cast<int32_t>(set->components.size()); ++i) {
        set->components[static_cast<size_t>(i)].index = static_cast<int16_t>(i);
        set->components[static_cast<size_t>(i)].set = set;
    }
}

void RebuildAll(ComponentSet* set) {
    for (int32_t c = 0; c < CategoryListCount; ++c) RebuildCategoryList(set, c);
}

// Writes a component into a slot that already has its index and set. With a source the whole state
// is copied, so valueA, valueB and damage are ignored, and index and set are put aside first
// because the assignment would overwrite them. Without a source the slot starts blank and takes
// its sort key from the type. The side comes from the argument in both cases.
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

// A world's side i is its city i (modulo the cities); a shield goes only where that city lives.
bool CityStandsOnSide(const SpaceObject* unit, int32_t side) {
    // Anything but a world passes. The test for no cities also guards the modulo below against
    // dividing by zero. With 3 cities, side 3 falls back on city 0.
    const World* const world = dynamic_cast<const World*>(unit);
    if (!world) return true;
    const int32_t cities = PtrListCount(&world->cities);
    if (cities == 0) return false;
    const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, side % cities);
    return city && city->lifeState == LifeNormal;
}

// The unit's commander lets go of the requests the new component serves, and the stranded test is
// made afresh.
void AfterInstall(ComponentSet* set, const TechnologyItem* t) {
    if (IsFighterType(t)) RecountFighters(set);
    SpaceObject* const unit = set->unit;
    if (!unit) return;
    if (unit->commander) ClearServiceRequest(unit->commander.get(), unit, t->serial);
    if (unit->navigator) {
        ResetStrandedCache(unit);
        IsOwnerStranded(unit);
    }
}

// An extra exists once per type: installing the type again changes nothing and returns the index
// of the one already there, whatever values or source came along. A new extra goes to the end, so
// with two present it gets index -3.
int32_t AddExtra(ComponentSet* set, const TechnologyItem* t, int32_t valueA, int32_t valueB, int32_t side,
                 int32_t damage, const Component* source) {
    for (size_t e = 0; e < set->extras.size(); ++e)
        if (set->extras[e]->typeIndex == t->serial) return -static_cast<int32_t>(e) - 1;
    auto extra = std::make_unique<Component>();
    extra->index = static_cast<int16_t>(-static_cast<int32_t>(set->extras.size()) - 1);
    extra->set = set;
    Fill(*extra, t, valueA, valueB, side, damage, source);
    // Overrides the key that Fill took from the type or the source; extras stay in order of
    // arrival and are not sorted.
    extra->sortKey = 0;
    // The reference stays good after the move, because the vector takes over the pointer and the
    // component itself does not change its address.
    Component& made = *extra;
    set->extras.push_back(std::move(extra));
    RebuildAll(set);
    // A loaded game may ask for the power to be handed out afresh.
    if (PowerRecomputeFlag && set->unit && IsKind(set->unit, "Ship")) RecomputePower(set, 0);
    t->OnInstall(made);
    AfterInstall(set, t);
    return made.index;
}

}  // namespace

ComponentSet::ComponentSet() { PtrListInit(&targets, 4); }
ComponentSet::~ComponentSet() { PtrListFree(&targets); }

void ComponentSetInit(ComponentSet* set, int32_t places, SpaceObject* unit) {
    if (!set) return;
    // Place counts and list entries are stored as int8_t, so the ceiling of 120 keeps each slot
    // index within what they can hold.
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
        // Marking the list stale first makes the rebuild start from nothing instead of merging
        // with earlier entries.
        set->listLengths[c] = -1;
        RebuildCategoryList(set, c);
    }
}

// Index -1 is the first extra and -3 the third. An index out of range gives null, but an array
// slot within the places is returned even when empty, so callers have to test inUse.
Component* GetComponent(ComponentSet* set, int32_t index) {
    if (!set) return nullptr;
    if (index >= 0) return index < set->places ? &set->components[static_cast<size_t>(index)] : nullptr;
    const size_t e = static_cast<size_t>(-(index + 1));
    return e < set->extras.size() ? set->extras[e].get() : nullptr;
}

int32_t GetComponentCount(const ComponentSet* set) { return set ? set->installed : 0; }
// Leaves out the room held back for launches: 5 free with a reserve of 3 gives 2. The result can
// fall below zero, and AddComponent goes by the full freeSpace instead.
int32_t GetFreeSpace(const ComponentSet* set) { return set ? set->freeSpace - set->launchReserve : 0; }

// Picks the mount side, hands zero-size types to AddExtra, and otherwise inserts into the sorted
// array. Returns the new index, or NoComponent for an unknown type or too little room. The source
// must not point into this set's own array, because the shift below moves the slots before the
// source is read; SetMountSide passes a copy for that reason.
int32_t AddComponent(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t side, int32_t damage,
                     const Component* source, int32_t keepSide) {
    const TechnologyItem* const t = set ? TechnologyItemByIndex(typeIndex) : nullptr;
    if (!t) return NoComponent;
    SpaceObject* const unit = set->unit;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (keepSide && source) side = source->mountSide;
    // Without keepSide the side passed in is discarded and chosen here. Mountable types start at
    // side 0, except that on a stationary unit only shields are mounted; the rest get MountNoSide.
    if (!keepSide) {
        const bool shield = IsCategory(t, "Shield");
        if (t->Mountable() && (!unit || !unit->IsStationary() || shield)) {
            side = 0;
            if (shield) {
                const bool world = unit && unit->IsCelestialBody();
                // A shield goes to the side with the fewest, the lowest side winning a tie because
                // the test is strict. World counts of 2, 1, 1, 3 with each city alive give side 1;
                // if that side's city is gone, side 2. When no city stands the side stays 0. Units
                // that are not worlds pass the city test on each side.
                int32_t fewest = 99;
                for (int32_t i = 0; i < (world ? 4 : 2); ++i)
                    if (set->shieldsPerSide[i] < fewest && (!world || CityStandsOnSide(unit, i)))
                        fewest = set->shieldsPerSide[side = i];
            }
        } else {
            side = MountNoSide;
            // A set without a unit or without a known player also counts as not human here.
            if ((!player || !player->human) && std::strcmp(t->ClassName(), "Bomb") == 0)
                set->interstellarsOnStandby = 1;
        }
    }
    // This comes before the test for room, so a zero-size type is accepted even on a full set.
    if (t->Size() == 0) return AddExtra(set, t, valueA, valueB, side, damage, source);
    // A component fills one slot however large it is, and takes its size from the free space. With
    // sizes of 1 and up the space therefore runs out no later than the slots: on 10 places, sizes
    // 4 and 6 leave no room with two slots used.
    if (set->freeSpace <= 0 || set->freeSpace < t->Size()) return NoComponent;
    const int32_t key = t->SortKey();
    const bool armor = IsCategory(t, "Armor");
    // The array ascends by sort key, then by side. A new component goes before the first one with
    // a greater key, or with the same key and a side not below its own; armor goes behind equals
    // whatever their side. With key and side 10/0, 20/0, 20/1, 30/0, a new 20/1 lands at index 2,
    // while armor of key 20 lands at 3. If nothing stops the search it is appended.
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
    // Runs from the top down so that each component is copied before its slot is overwritten. The
    // index is put back because the assignment brings along the neighbour's.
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
    // After a shift the old list entries name the wrong components, so the lists are marked stale
    // and rebuilt from nothing, which also drops any sorted order they had. An append leaves the
    // old entries valid, and the rebuild then keeps their order and adds the new one behind them.
    if (moved)
        for (int32_t& length : set->listLengths) length = -1;
    RebuildAll(set);
    if (PowerRecomputeFlag && unit && (unit->kindFlags & KindStarship)) {
        RecomputePower(set, 0);
        SetCloakEngaged(set, 0);
    }
    t->OnInstall(c);
    AfterInstall(set, t);
    return at;
}

// With keepSide set the component stays at MountNotPlaced, as there is no source to take a side
// from.
int32_t AddComponentByCode(ComponentSet* set, const char* code, int32_t valueA, int32_t valueB, int32_t keepSide) {
    const TechnologyItem* const t = code ? FindTechnologyItem(code) : nullptr;
    return t ? AddComponent(set, t->serial, valueA, valueB, MountNotPlaced, 0, nullptr, keepSide) : NoComponent;
}

int32_t AddComponentByIndex(ComponentSet* set, int32_t typeIndex, int32_t valueA, int32_t valueB, int32_t keepSide) {
    return TechnologyItemByIndex(typeIndex)
               ? AddComponent(set, typeIndex, valueA, valueB, MountNotPlaced, 0, nullptr, keepSide)
               : NoComponent;
}

// Returns the index the component has afterwards, which may differ from the one passed in since
// the side is part of the sort order; callers must go on with the returned one. Extras, empty
// slots and types that cannot be mounted are left alone and their index comes back unchanged.
int32_t SetMountSide(ComponentSet* set, int32_t index, int32_t side) {
    Component* const c = index >= 0 ? GetComponent(set, index) : nullptr;
    const TechnologyItem* const t = c && c->inUse ? TypeOf(*c) : nullptr;
    if (!t || !t->Mountable() || c->mountSide == side) return index;
    // Out with the old side's counts, in again on the new side at its place in the order.
    Component copy = *c;
    // The copy has to carry the new side, because with keepSide AddComponent reads the side from
    // the source and not from its argument.
    copy.mountSide = static_cast<int16_t>(side);
    RemoveComponent(set, index, 2);
    const int32_t at = AddComponent(set, t->serial, copy.valueA, copy.valueB, side, copy.damage, &copy, 1);
    return at == NoComponent ? index : at;
}

// The type's hook and the weapon references are dealt with while the component is still in its
// slot; then the lists, the storage, the counts and the speeds follow in that order. An empty slot
// or an index out of range does nothing.
void RemoveComponent(ComponentSet* set, int32_t index, int32_t) {
    Component* const c = GetComponent(set, index);
    if (!c || !c->inUse) return;
    const TechnologyItem* const t = TypeOf(*c);
    // Read before the removal, so that the drive handling at the end touches only units that had a
    // drive to lose.
    const bool hadDrives = !GetCategoryList(set, ListDrives).empty();
    if (t) t->OnRemove(*c);
    // Attacks name their weapon by index: the removed one's end, the others follow the shift.
    ForgetRemovedWeapon(set, index);
    // The lists are mended in place, which keeps their sorted order. Removing 3 from 5, 3, 1, -2
    // leaves 4, 1, -2, as array indices above the gap move down. Removing extra -2 from 1, -3, -2,
    // -1 leaves 1, -2, -1, as the extras behind it move up towards zero.
    for (auto& list : set->lists) {
        const auto gone = std::remove(list.begin(), list.end(), static_cast<int8_t>(index));
        list.erase(gone, list.end());
        for (int8_t& entry : list) {
            if (index >= 0 && entry > index) --entry;
            if (index < 0 && entry < index) ++entry;
        }
    }
    if (index < 0) {
        // This destroys the extra, so pointers to it from GetComponent no longer hold. Extras took
        // no room, hence no free space is given back in this branch.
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
        // The vacated last slot is blanked to keep the rule that a slot is in use exactly when its
        // index is below installed, which ComponentSetLoad insists on.
        set->components[static_cast<size_t>(set->installed)] = Blank(set->installed, set);
        if (t) set->freeSpace = static_cast<int8_t>(set->freeSpace + t->Size());
    }
    for (int32_t c2 = 0; c2 < CategoryListCount; ++c2)
        set->listLengths[c2] = static_cast<int32_t>(set->lists[c2].size());
    // The launch reserve follows the bays left.
    if (IsFighterType(t)) RecountFighters(set);
    // The speeds follow the drives left, now that the removed one is off the list; the last
    // drive gone stops the unit where it is, unless it is jumping.
    SpaceObject* const unit = set->unit;
    Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    if (!navigator || !hadDrives) return;
    UpdateDriveSpeeds(navigator, unit);
    if (set->lists[ListDrives].empty() && navigator->jumpState == 0) {
        navigator->orderKind = NavOrderFullStop;
        navigator->requestedKind = NavOrderFullStop;
    }
}

// The reference is to the set's own list, so adding or removing components while walking it
// changes it underfoot. The set must not be null and the category must be in range; neither is
// tested here.
const std::vector<int8_t>& GetCategoryList(ComponentSet* set, int32_t c) {
    if (set->listLengths[c] == -1) RebuildCategoryList(set, c);
    return set->lists[c];
}

// A value of -1 only reads the length, so a list cannot be marked stale through this call. Any
// other value is stored without touching the list itself, and a result of -1 means the list is
// stale.
int32_t CategoryListLength(ComponentSet* set, int32_t c, int32_t value) {
    if (!set || c < 0 || c >= CategoryListCount) return 0;
    if (value != -1) set->listLengths[c] = value;
    return set->listLengths[c];
}

// Merges instead of starting over, so that an order set by SortCategoryList survives. Entries that
// still qualify keep their order and newcomers follow, array before extras: a list of 4, 1, 7 with
// 1, 2 and 4 qualifying becomes 4, 1, 2. A list marked stale is cleared first and ends up in plain
// index order.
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
        // Striking out each match means that what remains is new, and that an entry occurring
        // twice in the old list is kept once.
        candidates.erase(found);
    }
    kept.insert(kept.end(), candidates.begin(), candidates.end());
    list = std::move(kept);
    set->listLengths[c] = static_cast<int32_t>(list.size());
}

// Highest score first, equal scores keeping their present order: 2, 5, 8 with scores 10, 30, 30
// becomes 5, 8, 2. The scores array must run parallel to the list and be at least as long; it is
// used up in the process, each score being overwritten once its entry is placed.
void SortCategoryList(ComponentSet* set, int32_t c, int32_t* scores) {
    if (!set || c < 0 || c >= CategoryListCount || !scores) return;
    std::vector<int8_t>& list = set->lists[c];
    // Entries are distinct bytes, so a list never holds more than 256; sorted in place, the
    // commanders' re-sorts every tick allocate nothing.
    int8_t sorted[256];
    bool taken[256] = {};
    const auto length = static_cast<int32_t>(std::min<size_t>(list.size(), sizeof sorted));
    for (int32_t n = 0; n < length; ++n) {
        int32_t best = -1;
        for (int32_t i = 0; i < length; ++i)
            if (!taken[i] && (best < 0 || scores[i] > scores[best])) best = i;
        sorted[n] = list[static_cast<size_t>(best)];
        taken[best] = true;
        scores[best] = -99999;
    }
    std::copy(sorted, sorted + length, list.begin());
}

// Does nothing when the total would pass 120, and gives no sign of it, so callers have to look at
// places afterwards. The resize may move the whole array, after which earlier pointers to its
// components no longer hold.
void GrowComponentArray(ComponentSet* set, int32_t more) {
    if (!set || more <= 0 || set->places + more > 120) return;
    set->components.resize(static_cast<size_t>(set->places + more));
    RenumberDown(set);
    set->places = static_cast<int8_t>(set->places + more);
    set->freeSpace = static_cast<int8_t>(set->freeSpace + more);
}

void UpdateComponentsTargeting(ComponentSet* set, uint32_t elapsed, uint32_t periodStart) {
    if (!set || !set->unit || set->unit->lifeState < LifeLimbo) return;
    if (set->installed == 0 && set->extras.empty()) return;
    // The distance and bearing to the target from where the weapons fire, before they aim.
    AimSetAt(set, set->target);
    // It needs a name to live until the function returns; an unnamed temporary would end on this
    // line, before any component is stepped.
    const FiringExperienceScope experience(set);
    const auto step = [&](Component& c) {
        if (const TechnologyItem* const type = TypeOf(c))
            type->UpdateTargeting(c, static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
    };
    for (size_t e = 0; e < set->extras.size(); ++e) step(*set->extras[e]);
    for (int32_t i = 0; i < set->installed; ++i) step(set->components[static_cast<size_t>(i)]);
}

void ComponentSave(FieldWriter& io, Component& c) {
    ComponentFields(io, c);
    switch (AttachedPart(c)) {
        case Attached::Linked: SaveObjectRef(io, c.linkedObject); break;
        case Attached::Fighter: SaveObjectRef(io, c.fighter); break;
        case Attached::Troops: {
            Personnel troops;
            if (c.troops) troops = *c.troops;
            else troops.capacity = TroopsCapacity;
            Fields(io, troops);
            break;
        }
        case Attached::None: break;
    }
}

bool ComponentLoad(FieldReader& io, Component& c) {
    ComponentFields(io, c);
    io.Check(c.inUse <= 1 && c.mountSide >= MountNotPlaced && c.mountSide <= MountNoSide);
    io.Check(!c.inUse || TechnologyItemByIndex(c.typeIndex) != nullptr);
    // Reading has to stop here on a failed check, since the type looked up below is used without a
    // null test.
    if (io.Failed()) return false;
    if (c.inUse) {
        // The ram and the doomsday weapons are forward weapons; a pod has no side.
        const TechnologyItem* const type = TechnologyItemByIndex(c.typeIndex);
        const char* const code = type->Code();
        const bool forward = std::strcmp(code, "Ram") == 0 || std::strcmp(code, "KiBe") == 0 ||
                             std::strcmp(code, "KiPl") == 0;
        if (!io.Check(!forward || c.mountSide == 0)) return false;
        if (!io.Check(!IsClass(type, "Assault") || c.mountSide == MountNoSide)) return false;
    }
    // Clears what the slot held before, because the switch fills in at most one of these and would
    // leave the others pointing at old objects.
    c.linkedObject = c.fighter = nullptr;
    c.troops.reset();
    switch (AttachedPart(c)) {
        case Attached::Linked:
            // A tractor beam holds a starship or nothing.
            c.linkedObject = std::strcmp(TechnologyItemByIndex(c.typeIndex)->CategoryName(), "Tractor") == 0
                                 ? LoadObjectRefOfKind(io, "Ship")
                                 : LoadObjectRef(io);
            break;
        case Attached::Fighter: c.fighter = LoadObjectRef(io); break;
        case Attached::Troops:
            c.troops = std::make_shared<Personnel>();
            c.troops->capacity = TroopsCapacity;
            Fields(io, *c.troops);
            // A pod holds 10; the file's own figure would let more aboard.
            io.Check(c.troops->capacity == TroopsCapacity &&
                     PersonnelCount(c.troops.get(), PersonnelAllKinds) <= TroopsCapacity);
            break;
        case Attached::None: break;
    }
    return !io.Failed();
}

void ComponentSetSave(FieldWriter& io, ComponentSet& set) {
    // A list longer than the places cannot be written whole: it is saved stale and rebuilt.
    for (int32_t c = 0; c < CategoryListCount; ++c)
        if (static_cast<int32_t>(set.lists[c].size()) > set.places) set.listLengths[c] = -1;
    SetFields(io, set);
    CountFields(io, set);
    SaveObjectRefList(io, &set.targets);
    SaveObjectRef(io, set.unit);
    SaveObjectRef(io, set.target);
    uint32_t extras = static_cast<uint32_t>(set.extras.size());
    io.Field(extras);
    for (auto& extra : set.extras) {
        uint32_t present = extra ? 1 : 0;
        io.Field(present);
        if (extra) ComponentSave(io, *extra);
    }
    for (int32_t c = 0; c < CategoryListCount; ++c) {
        uint32_t present = 1;
        io.Field(present);
        // Each list takes exactly as many bytes as there are places, padded with zeros; the length
        // saved earlier tells how many count. With 10 places a list of 3 gives 3 entries and 7
        // zeros, and a stale list gives zeros throughout.
        int8_t bytes[128] = {};  // places is an int8_t
        if (set.listLengths[c] >= 0) std::copy(set.lists[c].begin(), set.lists[c].end(), bytes);
        if (set.places > 0) io.Raw(bytes, static_cast<size_t>(set.places));
    }
    for (int32_t i = 0; i < set.places; ++i) ComponentSave(io, set.components[static_cast<size_t>(i)]);
}

// The set must have been initialised for its unit first: places and unit are put aside here
// because the reading overwrites the one and the other is restored afterwards, and a record with a
// different number of places is refused. On false, part of the fields has already been replaced.
bool ComponentSetLoad(FieldReader& io, ComponentSet& set) {
    const int32_t places = set.places;
    SpaceObject* const unit = set.unit;
    SetFields(io, set);
    CountFields(io, set);
    io.Check(set.places == places && set.installed >= 0 && set.installed <= places && set.freeSpace >= 0 &&
             set.freeSpace <= places && set.launchReserve >= 0);
    // A length of -1 is accepted: the list loads empty and GetCategoryList rebuilds it when it is
    // next asked for.
    for (const int32_t length : set.listLengths) io.Check(length >= -1 && length <= places);
    if (io.Failed() || !LoadObjectRefList(io, &set.targets)) return false;
    LoadObjectRef(io);  // the owner: the set stays with the unit that was made for it
    set.unit = unit;
    set.target = LoadObjectRef(io);
    uint32_t extras = 0;
    io.Field(extras);
    // The set never keeps an empty extra slot: every slot must hold a zero-size component.
    if (!io.Check(extras <= MaxSavedExtras)) return false;
    // With no more than 127 extras the lowest index is -127, which still fits an int8_t list
    // entry.
    set.extras.clear();
    for (uint32_t e = 0; e < extras; ++e) {
        uint32_t present = 0;
        io.Field(present);
        if (!io.Check(present == 1)) return false;
        auto extra = std::make_unique<Component>();
        extra->set = &set;
        extra->index = static_cast<int16_t>(-static_cast<int32_t>(e) - 1);
        // The order of the tests matters: only a loaded component that is in use is known to have
        // a type whose size can be asked.
        if (!ComponentLoad(io, *extra) || !io.Check(extra->inUse && TypeOf(*extra)->Size() == 0)) return false;
        set.extras.push_back(std::move(extra));
    }
    const int32_t extraCount = static_cast<int32_t>(extras);
    for (int32_t c = 0; c < CategoryListCount; ++c) {
        uint32_t present = 0;
        io.Field(present);
        if (!io.Check(present <= 1)) return false;
        std::vector<int8_t> bytes(present ? static_cast<size_t>(places) : 0);
        if (!bytes.empty()) io.Raw(bytes.data(), bytes.size());
        const int32_t length = set.listLengths[c];
        // Rejects a length beyond the bytes read, so the slice below stays inside them; a list
        // flagged as absent may only have length 0 or -1. Each entry must then name an installed
        // slot or an existing extra: with 2 extras, -1 and -2 pass and -3 fails.
        if (!io.Check(length <= static_cast<int32_t>(bytes.size()))) return false;
        set.lists[c].assign(bytes.begin(), bytes.begin() + std::max(length, 0));
        for (const int8_t entry : set.lists[c])
            io.Check((entry >= 0 && entry < set.installed) || (entry < 0 && -entry <= extraCount));
    }
    int32_t used = 0;
    for (int32_t i = 0; i < places && !io.Failed(); ++i) {
        Component& c = set.components[static_cast<size_t>(i)];
        if (!ComponentLoad(io, c)) return false;
        c.index = static_cast<int16_t>(i);
        c.set = &set;
        // In use exactly below the installed count.
        io.Check((c.inUse != 0) == (i < set.installed));
        if (c.inUse) used += TypeOf(c)->Size();
    }
    // The free space must agree with the sizes actually loaded: on 10 places, components of sizes
    // 4 and 3 require a saved freeSpace of 3. Extras are left out of the sum as their size is
    // zero.
    io.Check(used == places - set.freeSpace);
    return !io.Failed() && ComponentSetValuesHold(set);
}

// Looks through the array only, so a zero-size type, which is kept among the extras, gives false
// even when the unit has it.
bool HasInstalledItem(const ComponentSet* set, const char* code) {
    const TechnologyItem* const type = FindTechnologyItem(code);
    if (!set || !type) return false;
    for (int32_t i = 0; i < set->installed && i < static_cast<int32_t>(set->components.size()); ++i)
        if (set->components[static_cast<size_t>(i)].typeIndex == type->serial) return true;
    return false;
}
