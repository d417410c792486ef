// The set's per-tick update: every component's own step in phase 0, the energy users in their
// priority order in phase 1 (each takes what it needs from the energy available), phase 2 last.
// The stealth and sensor bits, the drive state and the jump lock are rebuilt by the components.
// Around it: recomputing the hand-out after a hit or a power-down, and the priority operations.
#include "technology/components/power.h"

#include <algorithm>
#include <cstring>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

uint32_t PowerRecomputeFlag = 0;

namespace {

constexpr uint32_t FoldDriveFlag = 0x400;
// Starting value for a search for the smallest range; if no component lowers it, UpdateComponents
// turns it into 0 at the end.
constexpr int16_t NoMidRange = 9999;

bool OnJumpObject(const SpaceObject* unit) {
    const SpaceObject* const beneath = unit->objectBeneath;
    return IsLiveObject(beneath) && (IsKind(beneath, "Gate") || IsKind(beneath, "Worm"));
}

// Tests the unit for null before OnJumpObject, which reads through the pointer unchecked.
uint8_t JumpLockOf(const SpaceObject* unit) {
    return unit && (HasUnitFlags(unit, FoldDriveFlag) || OnJumpObject(unit)) ? 2 : 0;
}

template <class Step>
void EveryComponent(ComponentSet* set, Step step) {
    // Extras go before installed components. Both loops go by index and read their limit again at
    // each turn, so a step that changes the number of components does not leave a stale iterator
    // behind.
    for (size_t e = 0; e < set->extras.size(); ++e) step(*set->extras[e]);
    for (int32_t i = 0; i < set->installed; ++i) step(set->components[static_cast<size_t>(i)]);
}

const TechnologyItem* TypeInUse(const Component* c) { return c && c->inUse ? ComponentType(*c) : nullptr; }

bool InCategory(const Component* c, const char* category) {
    const TechnologyItem* const type = TypeInUse(c);
    return type && std::strcmp(type->CategoryName(), category) == 0;
}

// The missing-charge sums count this pass only: the energy users book what they still lack.
void ClearEnergyCounters(const SpaceObject* unit) {
    Commander* const commander = unit ? unit->commander.get() : nullptr;
    if (!commander) return;
    std::fill(std::begin(commander->energyCounters), std::end(commander->energyCounters), int16_t{0});
    commander->weaponUnmet = commander->driveUnmet = commander->shieldUnmet = commander->cloakUnmet = 0;
}

// The energy-user order as it was, put back after a priority operation. On the stack: the
// commanders switch priorities every tick in battle and must not allocate.
class KeptOrder {
public:
    explicit KeptOrder(const std::vector<int8_t>& list)
        : length_(std::min<size_t>(list.size(), sizeof entries_)) {
        std::copy_n(list.begin(), length_, entries_);
    }
    void RestoreTo(ComponentSet* set, std::vector<int8_t>& list) const {
        // Contents and recorded length go back together; restoring only one would leave
        // listLengths disagreeing with the list.
        list.assign(entries_, entries_ + length_);
        set->listLengths[ListEnergyUsers] = static_cast<int32_t>(length_);
    }

private:
    size_t length_;
    int8_t entries_[256];
};

void StoreWhatIsLeft(ComponentSet* set) {
    // With 130 available and a capacity of 100, 100 is stored and the other 30 is not kept; a
    // negative balance is stored as 0. energyAvailable itself stays as it is.
    set->energyStored = static_cast<int16_t>(std::clamp<int32_t>(set->energyAvailable, 0, set->energyCapacity));
}

// The energy step of one user as if it were undamaged: a recompute must not roll for failures.
void ChargeUndamaged(Component& c) {
    const TechnologyItem* const type = TypeInUse(&c);
    if (!type) return;
    const int32_t damage = c.damage;
    c.damage = 0;
    type->Update(c, 1);
    // Puts the real damage back, so the zero is seen only during the energy step.
    c.damage = damage;
}

// By position, the length read at every step: a component's step may change the list.
void ChargeEveryUser(ComponentSet* set) {
    const std::vector<int8_t>& users = GetCategoryList(set, ListEnergyUsers);
    for (size_t i = 0; i < users.size(); ++i)
        if (Component* const c = GetComponent(set, users[i])) ChargeUndamaged(*c);
}

// The types of the components as phase 0 met them, for the two phases after it; a slot whose
// component changed since is looked up again.
class PhaseTypes {
public:
    const TechnologyItem* Remember(const Component& c) {
        const TechnologyItem* const type = TypeInUse(&c);
        const int32_t kind = c.index < 0 ? 1 : 0;
        // Extras carry negative indexes, so -1 becomes slot 0 and -3 slot 2, in a table apart from
        // the installed components.
        const int32_t slot = c.index < 0 ? -(c.index + 1) : c.index;
        // Types are kept only while slots arrive in unbroken order from 0, so each entry below
        // filled_ has been written. A component out of order or past the table still gets its type
        // returned, just not kept.
        if (slot == filled_[kind] && slot < Slots) {
            typeIndex_[kind][slot] = c.typeIndex;
            type_[kind][slot] = type;
            ++filled_[kind];
        }
        return type;
    }
    const TechnologyItem* Of(const Component* c) const {
        if (!c || !c->inUse) return nullptr;
        const int32_t kind = c->index < 0 ? 1 : 0;
        const int32_t slot = c->index < 0 ? -(c->index + 1) : c->index;
        // The remembered type holds only while the slot still has the same typeIndex; otherwise
        // the type is looked up anew. Whether the component is in use is read fresh each time,
        // above.
        if (slot >= 0 && slot < filled_[kind] && typeIndex_[kind][slot] == c->typeIndex) return type_[kind][slot];
        return ComponentType(*c);
    }

private:
    static constexpr int32_t Slots = 128;
    int32_t filled_[2] = {0, 0};
    // Left uninitialised on purpose of speed or not, these entries may be read only below filled_.
    int32_t typeIndex_[2][Slots];
    const TechnologyItem* type_[2][Slots];
};

}  // namespace

void UpdateComponents(ComponentSet* set) {
    if (!set || (set->installed == 0 && set->extras.empty())) return;
    SpaceObject* const unit = set->unit;
    // Dropped before any component runs, so that no step works with a target about to be deleted.
    if (set->target && IsPendingDelete(set->target)) set->target = nullptr;
    set->firepower[0] = set->firepower[1] = 0;
    set->tractorEngaged = 0;
    set->targetClasses = 0;
    set->driveState = 0;
    set->jumpLock = 0;
    if (unit) {
        unit->stealthBits = 0;
        unit->sensorBits = 0;
        ClearEnergyCounters(unit);
        if (IsStateNormal(unit)) set->jumpLock = JumpLockOf(unit);
    }
    set->shortestMidRange = NoMidRange;
    set->longestRange = 0;
    set->firepower[2] = set->firepower[3] = 0;
    PhaseTypes types;
    // Phase 0 runs for all components before the first energy user draws. The failed mark is
    // cleared just ahead of each component's own step, so a failure found there lasts into the
    // later phases.
    EveryComponent(set, [&types](Component& c) {
        c.failed = 0;
        if (const TechnologyItem* const type = types.Remember(c)) type->Update(c, 0);
    });
    const std::vector<int8_t>& users = GetCategoryList(set, ListEnergyUsers);
    for (size_t i = 0; i < users.size(); ++i) {
        Component* const c = GetComponent(set, users[i]);
        if (const TechnologyItem* const type = types.Of(c)) type->Update(*c, 1);
    }
    // The store is settled after the last user has drawn and before phase 2, so phase 2 steps
    // already see the new energyStored.
    StoreWhatIsLeft(set);
    EveryComponent(set, [&types](Component& c) {
        if (const TechnologyItem* const type = types.Of(&c)) type->Update(c, 2);
    });
    if (set->shortestMidRange == NoMidRange) set->shortestMidRange = 0;
}

// Both branches empty the pool and the store before running an energy step, so the drained
// components find nothing there to refill from. The full drain runs every user's step again, which
// also rebuilds the drive state cleared above; the single drain runs only the chosen component's
// step and leaves the other users' charges alone.
void RecomputePower(ComponentSet* set, int32_t oneRandom) {
    if (!set) return;
    PowerRecomputeFlag = 0;
    SpaceObject* const unit = set->unit;
    set->driveState = 0;
    set->jumpLock = 0;
    if (unit && unit->navigator) set->jumpLock = JumpLockOf(unit);
    const std::vector<int8_t>& users = GetCategoryList(set, ListEnergyUsers);
    if (oneRandom == 0) {
        for (const int8_t entry : users)
            if (Component* const c = GetComponent(set, entry)) c->charge = 0;
        set->energyAvailable = 0;
        set->energyStored = 0;
        ChargeEveryUser(set);
        StoreWhatIsLeft(set);
        return;
    }
    // Random(0) draws nothing, so a set without energy users leaves the sequence alone as well.
    const int32_t at = Random(static_cast<int32_t>(users.size()));
    if (users.empty()) return;
    Component* const c = GetComponent(set, users[static_cast<size_t>(at)]);
    if (!c) return;
    c->charge = 0;
    set->energyAvailable = 0;
    set->energyStored = 0;
    ChargeUndamaged(*c);
}

// Works by releasing one component's charge and then running the energy step of all users in their
// present list order. The drained component takes part again, so its place in the list decides
// whether it gets its energy back or those ahead of it use it up. That is what the priority
// operations below rely on.
void PowerDownAndRecompute(ComponentSet* set, int32_t index) {
    Component* const c = GetComponent(set, index);
    const TechnologyItem* const type = TypeInUse(c);
    if (!type) return;
    type->PowerDown(*c);
    // With an empty pool no user could gain anything, so the counters, drive state and stored
    // energy are left as they are.
    if (set->energyAvailable == 0) return;
    // The users book their shortages again in the pass below; without this reset the same shortage
    // would be counted twice.
    ClearEnergyCounters(set->unit);
    set->driveState = 0;
    set->jumpLock = JumpLockOf(set->unit);
    ChargeEveryUser(set);
    StoreWhatIsLeft(set);
}

void GiveEnergyPriority(ComponentSet* set, const char* first, const char* second) {
    if (!set) return;
    std::vector<int8_t>& list = set->lists[ListEnergyUsers];
    // Called for its effect on the list; the result is not needed because the reference above
    // already names the same list.
    GetCategoryList(set, ListEnergyUsers);
    if (list.empty()) return;
    const KeptOrder kept(list);
    // An entry whose component is missing or not in use belongs to no category and so ends up
    // among the rest.
    const auto is = [set](int8_t entry, const char* category) {
        return InCategory(GetComponent(set, entry), category);
    };
    // First the first category, then the second, then the rest, each in its own order.
    int8_t order[256];
    size_t n = 0;
    for (const char* category : {first, second})
        for (const int8_t entry : list)
            if (n < sizeof order && is(entry, category)) order[n++] = entry;
    // Weapon before Drive turns D1 W1 S1 W2 D2 into W1 W2 D1 D2 S1, with ahead = 4. D2 is then
    // powered down first and D1 after it, and each time the weapons draw before any drive.
    const size_t ahead = n;
    for (const int8_t entry : list)
        if (n < sizeof order && !is(entry, first) && !is(entry, second)) order[n++] = entry;
    std::copy_n(order, n, list.begin());
    int32_t seconds = 0;
    for (size_t i = 0; i < ahead; ++i) seconds += is(order[i], second) ? 1 : 0;
    if (seconds == 0) {
        // There is nothing of the second category to take from, so energy still in the pool is
        // offered in the new order by powering down the last user, the one with the lowest
        // priority.
        if (set->energyAvailable != 0) PowerDownAndRecompute(set, list.back());
    } else {
        // Last first: each power-down lets the list draw again in its present order.
        for (size_t i = ahead; i-- > 0;)
            if (is(order[i], second)) PowerDownAndRecompute(set, order[i]);
    }
    // The new order has done its work through the charges now held, so the list can return to what
    // it was.
    kept.RestoreTo(set, list);
}

void WeaponsBeforeDrives(ComponentSet* set) { GiveEnergyPriority(set, "Weapon", "Drive"); }
void ShieldsBeforeDrives(ComponentSet* set) { GiveEnergyPriority(set, "Shield", "Drive"); }
void CloakBeforeDrives(ComponentSet* set) { GiveEnergyPriority(set, "Cloak", "Drive"); }

// Each call starts from the kept order again; only the charges carry over from one to the next.
// The cloak and shield tests matter because a call that finds nothing of its second category may
// still power down the last user.
void DrivesFirst(ComponentSet* set) {
    if (!set) return;
    GiveEnergyPriority(set, "Drive", "Weapon");
    if (set->cloaks) GiveEnergyPriority(set, "Drive", "Cloak");
    if (set->shieldsPerSide[0] || set->shieldsPerSide[1]) GiveEnergyPriority(set, "Drive", "Shield");
}

void SwapEnergyPriority(ComponentSet* set, int32_t a, int32_t b) {
    if (!set) return;
    std::vector<int8_t>& list = set->lists[ListEnergyUsers];
    GetCategoryList(set, ListEnergyUsers);
    const auto length = static_cast<int32_t>(list.size());
    if (length == 0 || a < 0 || a >= length || b < 0 || b >= length) return;
    const KeptOrder kept(list);
    // Read before the moves, which change what stands at position a.
    const int8_t drained = list[static_cast<size_t>(a)];
    // The entry b, wherever the first move put it: one place on when a came from behind it.
    MoveArrayByte(list, a, 0);
    // For p q r s with a = 2 and b = 0, the first move gives r p q s; p now stands at 1 and the
    // second move gives p r q s. So b draws first, then a, then the others in their old order.
    MoveArrayByte(list, b < a ? b + 1 : (b == a ? 0 : b), 0);
    PowerDownAndRecompute(set, drained);
    kept.RestoreTo(set, list);
}

// A drive's link is -1 while it is free and otherwise the burn number it was claimed for. With
// burnSequence at 4, a claim sets the link to 4 and moves the sequence to 5; calling again with
// number 4 frees that drive and moves it to 6. The result is a position in the drive list, not a
// component index.
int32_t ClaimChargedDrive(ComponentSet* set, int32_t number, int32_t* stillCharging) {
    if (stillCharging) *stillCharging = 0;
    Navigator* const navigator = set && set->unit ? set->unit->navigator.get() : nullptr;
    if (!navigator || navigator->cruiseDriveCount == 0) return -1;
    const std::vector<int8_t>& drives = GetCategoryList(set, ListDrives);
    for (size_t position = 0; position < drives.size(); ++position) {
        Component* const c = GetComponent(set, drives[position]);
        const auto* const type = dynamic_cast<const DriveType*>(TypeInUse(c));
        if (!type || type->DriveJumpCapable() || c->link != number) continue;
        if (number == -1) {
            // Tested only when claiming, so a drive that has become inactive since can still be
            // released.
            if (c->inactive) continue;
            if (c->charge != type->ChargeNeeded()) {
                // The search goes on after this, so the flag can be 1 even though a later, full
                // drive is claimed.
                if (stillCharging) *stillCharging = 1;
                continue;
            }
            c->link = navigator->burnSequence;
        } else {
            c->link = -1;
        }
        ++navigator->burnSequence;
        return static_cast<int32_t>(position);
    }
    return -1;
}

void SetCloakEngaged(ComponentSet* set, int32_t on) {
    if (!set || set->cloaks == 0 || !set->unit) return;
    // Nothing happens when the unit is already in the state asked for, so repeated calls do not
    // engage or disengage the cloaks again.
    if ((on != 0) == (IsBlockedAgainst(set->unit, nullptr) != 0)) return;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        const auto* const cloak = dynamic_cast<const CloakType*>(TypeInUse(&c));
        if (!cloak) continue;
        // The result is not looked at; the call is made for what it does to the component.
        if (on) cloak->CanEngageCloak(c);
        else cloak->DisengageCloak(c);
    }
}

int32_t CanMove(ComponentSet* set) {
    if (!set || !set->unit) return 0;
    return CategoryListLength(set, ListDrives, -1) == 1 && HasUnitFlags(set->unit, FoldDriveFlag) ? 1 : 0;
}

// The totals are added to and not cleared, so the caller must set them to zero first. A null
// pointer leaves its class out. The figures are full charges, whatever the components already
// hold.
void EnergyDemandByClass(ComponentSet* set, int32_t* weapons, int32_t* drives, int32_t* shieldsAndCloaks) {
    if (!set) return;
    for (const int8_t entry : GetCategoryList(set, ListEnergyUsers)) {
        Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = TypeInUse(c);
        if (!type) continue;
        const char* const category = type->CategoryName();
        int32_t* total = nullptr;
        if (std::strcmp(category, "Weapon") == 0) total = weapons;
        else if (std::strcmp(category, "Drive") == 0) total = drives;
        else if (std::strcmp(category, "Shield") == 0 || std::strcmp(category, "Cloak") == 0) total = shieldsAndCloaks;
        if (total) *total += type->ChargeNeeded();
    }
}

void MoveArrayByte(std::vector<int8_t>& bytes, int32_t from, int32_t to) {
    const auto length = static_cast<int32_t>(bytes.size());
    if (from < 0 || from >= length || to < 0 || to >= length || from == to) return;
    const auto at = [&bytes](int32_t i) { return bytes.begin() + static_cast<std::ptrdiff_t>(i); };
    // Moving 3 to 1 in A B C D gives A D B C, and moving 0 to 2 gives B C A D. The end of each
    // rotated range is one past the last byte involved, so it may be the end of the vector.
    if (from > to) std::rotate(at(to), at(from), at(from + 1));
    else std::rotate(at(from), at(from + 1), at(to + 1));
}
