/*
 * Keeps a ship's design as two parallel byte arrays, types and mount sides, with a count and a
 * stored number of free places. An empty design is filled from the installed components; later
 * types are inserted in sort-key order, and obsolete ones are swapped or taken out, with the free
 * places adjusted along the way. A type is stored as its serial plus one, so that zero can mark an
 * empty entry. The travel estimates at the end leave the design alone and work from the navigator,
 * the drives and the ship's position.
 */
#include "galaxy/starship_design.h"

#include <algorithm>
#include <cstring>

#include "combat/weapon_type.h"
#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_route.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "shell/galaxy_grid.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t NoTravel = 9999;
// Ends the walk in EstimatePathCost when the legs do not land exactly on the destination; the cost
// returned then covers just the part walked.
constexpr int32_t RouteLegs = 10;

// Undoes the plus one of the stored byte: a 5 looks up index 4, and a 0 gives null.
const TechnologyItem* EntryType(const Starship* ship, int32_t i) {
    return ship->designTypes[i] ? TechnologyItemByIndex(ship->designTypes[i] - 1) : nullptr;
}

// The result is held to what one byte can carry. A design that overruns its hull by 3 is stored as
// 0 free, where a bare cast would turn -3 into 253; the size of the overrun is not remembered.
void StoreFreeSpace(Starship* ship, int32_t free) {
    ship->designFreeSpace = static_cast<uint8_t>(std::clamp(free, 0, 255));
}

// Entry i leaves the record; the later ones move down and the last place is cleared.
void RemoveEntry(Starship* ship, int32_t i) {
    // Needs a count of at least 1, since the last place is addressed as count - 1. The free places
    // are left to the caller, who still knows the size of the type removed.
    const int32_t count = ship->designCount;
    for (int32_t j = i; j + 1 < count; ++j) {
        ship->designTypes[j] = ship->designTypes[j + 1];
        ship->designMounts[j] = ship->designMounts[j + 1];
    }
    ship->designTypes[count - 1] = 0;
    ship->designMounts[count - 1] = 0;
    ship->designCount = static_cast<uint8_t>(count - 1);
}

// Obsolete types of a human player's design give way to what the player uses now.
bool ReplaceObsoleteTypes(Starship* ship, const Player* player) {
    const ResearchState* const research = player->research.get();
    // The stamp is the research version this design was last compared with, so the entries are
    // gone through once per version and later calls return here.
    if (!research || static_cast<int32_t>(research->itemsVersion) == ship->designStamp) return false;
    ship->designStamp = static_cast<int32_t>(research->itemsVersion);
    bool changed = false;
    // Summed in a plain int and clamped once at the end, so that gains and losses balance first:
    // from 2 free, a change of -5 and then +4 ends at 1, where clamping after each step would end
    // at 4.
    int32_t free = ship->designFreeSpace;
    // The index moves on just when the entry stays; after a removal the next entry has slid into
    // place i and must be looked at too.
    for (int32_t i = 0; i < ship->designCount;) {
        const TechnologyItem* const type = EntryType(ship, i);
        if (!type || TechnologyItemKnownValue(research, type->serial) != ItemObsolete) {
            ++i;
            continue;
        }
        changed = true;
        const char* const code = ChooseWeaponCode(player, type->Code());
        const TechnologyItem* const next = code ? FindTechnologyItem(code) : nullptr;
        // Without a different type to change to, the entry is dropped and its places are given
        // back.
        if (!next || next == type) {
            free += type->Size();
            RemoveEntry(ship, i);
            continue;
        }
        // The successor inherits the entry's position and mount side; the list is not sorted
        // again.
        ship->designTypes[i] = static_cast<uint8_t>(next->serial + 1);
        free += type->Size() - next->Size();
        ++i;
    }
    StoreFreeSpace(ship, free);
    return changed;
}

// Directional weapons go on the front, fighter bays other than "DfFi" and everything else on
// every side.
int32_t MountSideFor(const TechnologyItem* type) {
    const auto* const weapon = AsWeaponType(type);
    if (!weapon || weapon->FireArc() >= 360) return MountNoSide;
    if (IsClass(type, "Fighter") && !HasCode(type, "DfFi")) return MountNoSide;
    return 0;
}

}  // namespace

// The fill comes before the check for obsolete types, so a record built here from old components
// is brought up to date in the same call. A ship with nothing installed keeps a count of 0, so it
// goes through the fill and reports a change at each call.
int32_t StarshipUpdateDesignRecord(Starship* ship) {
    if (!ship) return 0;
    bool changed = false;
    const Player* const player = GetPlayer(ship->owner);
    if (ship->designCount == 0) {
        ComponentSet* const set = ship->componentSet.get();
        // Starts from the hull's full number of places and takes off the size of each listed type.
        // Components beyond the record's slots are neither listed nor charged.
        int32_t free = HullComponentPlaces[ship->hullClass];
        int32_t count = 0;
        const int32_t installed = set ? GetComponentCount(set) : 0;
        for (int32_t i = 0; i < installed && count < DesignSlots; ++i) {
            const Component* const component = GetComponent(set, i);
            const TechnologyItem* const type = component ? ComponentType(*component) : nullptr;
            if (!type) continue;
            ship->designTypes[count] = static_cast<uint8_t>(type->serial + 1);
            // A negative side on the component means it has none; the byte array needs MountNoSide
            // for that.
            ship->designMounts[count] =
                static_cast<uint8_t>(component->mountSide < 0 ? MountNoSide : component->mountSide);
            free -= type->Size();
            ++count;
        }
        ship->designCount = static_cast<uint8_t>(count);
        StoreFreeSpace(ship, free);
        if (player && player->human && ship->designFreeSpace != 0 && ship->departureStage == 0)
            ship->awaitsConfiguration = 1;
        changed = true;
    }
    if (ship->departureStage == 0 && player && player->human && ReplaceObsoleteTypes(ship, player)) changed = true;
    return changed ? 1 : 0;
}

bool DesignRecordHolds(const Starship* ship) {
    if (ship->designCount > DesignSlots) return false;
    // Stored types are serials plus one, so the item count itself is still a legal value: with 200
    // items, a stored 200 names index 199.
    const int32_t types = GetTechnologyItemCount();
    for (int32_t i = 0; i < DesignSlots; ++i) {
        const int32_t mount = ship->designMounts[i];
        if (mount != 0 && mount != 1 && mount != MountNoSide) return false;
        // Entries past the count stay empty or name a type; in use they always name one.
        if (ship->designTypes[i] > types) return false;
        if (i < ship->designCount && ship->designTypes[i] == 0) return false;
    }
    return true;
}

int32_t DesignHasCategory(const Starship* ship, const char* category) {
    if (!ship || !category) return 0;
    // The second bound keeps the walk inside the arrays even if the count is larger than the
    // slots.
    for (int32_t i = 0; i < ship->designCount && i < DesignSlots; ++i)
        if (IsCategory(EntryType(ship, i), category)) return 1;
    return 0;
}

// Tries a swap first when an essential type has no room, and otherwise inserts the type in order.
// The swap also refits the installed components, while the insertion changes nothing but the
// record.
int32_t DesignAddType(Starship* ship, int32_t serial) {
    if (!ship || !GetPlayer(ship->owner)) return 0;
    const TechnologyItem* const type = TechnologyItemByIndex(serial);
    if (!type) return 0;
    // A computer, generator or drive the design lacks takes the place of the installed component
    // the captain would give up first; that component leaves the ship for it.
    const bool essential =
        IsCategory(type, "Computer") || IsCategory(type, "Generator") || IsCategory(type, "Drive");
    ComponentSet* const set = ship->componentSet.get();
    if (ship->designFreeSpace - type->Size() < 0 && essential && set &&
        !DesignHasCategory(ship, type->CategoryName())) {
        int32_t index = NoComponent, size = 0;
        RateComponentForDesign(set, type->Code(), &index, &size, nullptr, 0, 0);
        const Component* const chosen = index == NoComponent ? nullptr : GetComponent(set, index);
        const TechnologyItem* const old = chosen ? ComponentType(*chosen) : nullptr;
        // Looks for the first entry of the same type as the chosen component. If the record lists
        // none, control falls through to the space check below, which refuses the type because it
        // still does not fit.
        for (int32_t i = 0; old && i < ship->designCount; ++i) {
            if (EntryType(ship, i) != old) continue;
            ship->designTypes[i] = static_cast<uint8_t>(type->serial + 1);
            ship->designMounts[i] = 0;
            if (type->Size() < old->Size()) StoreFreeSpace(ship, ship->designFreeSpace + old->Size() - type->Size());
            RefitUnitComponent(set, type->Code(), nullptr, 0, 1);
            // The new type holds that entry now: entering it a second time would list it twice.
            return 1;
        }
    }
    if (ship->designFreeSpace - type->Size() < 0 || ship->designCount >= DesignSlots) return 0;
    int32_t side = MountSideFor(type);
    const int32_t key = type->SortKey();
    const bool shield = IsCategory(type, "Shield");
    // Goes up by one for a shield on side 0 and down by one for any other shield met. One front
    // shield gives 1, so the next goes to the back; one on each side gives 0, so the next goes to
    // the front.
    int32_t balance = 0;
    // All three are -1 until found: stop is the entry the new one must go before, front the first
    // entry with the same key, and back the first of those that is not on side 0.
    int32_t stop = -1, front = -1, back = -1;
    for (int32_t i = 0; i < ship->designCount; ++i) {
        const TechnologyItem* const entry = EntryType(ship, i);
        const int32_t entryKey = entry ? entry->SortKey() : 0;
        const int32_t entrySide = ship->designMounts[i];
        if (shield && IsCategory(entry, "Shield")) balance += entrySide == 0 ? 1 : -1;
        if (entryKey > key) {
            stop = i;
            break;
        }
        if (entryKey != key) continue;
        // Within one key the entries are ordered by side, so the new one goes before the first
        // whose side is equal or higher.
        if (!shield && entrySide >= side) {
            stop = i;
            break;
        }
        if (shield) {
            if (front < 0) front = i;
            if (back < 0 && entrySide > 0) back = i;
        }
    }
    int32_t place = stop;
    if (shield) {
        // Shields of one kind alternate front and back, the front first.
        side = balance < 1 ? 0 : 1;
        // A front shield goes before the first of its key and a back shield before the first back
        // one, each falling back to stop. With no higher key in the list, place stays negative and
        // the shield is appended.
        if (stop >= 0) {
            if (front < 0) front = stop;
            if (back < 0) back = stop;
            place = side == 0 ? front : back;
        }
    }
    const int32_t count = ship->designCount;
    if (place < 0) place = count;
    // Runs from the end downwards so that no entry is overwritten before it is copied. The slot
    // check above guarantees that index count is still inside the arrays.
    for (int32_t j = count; j > place; --j) {
        ship->designTypes[j] = ship->designTypes[j - 1];
        ship->designMounts[j] = ship->designMounts[j - 1];
    }
    ship->designTypes[place] = static_cast<uint8_t>(type->serial + 1);
    ship->designMounts[place] = static_cast<uint8_t>(side);
    ship->designCount = static_cast<uint8_t>(count + 1);
    StoreFreeSpace(ship, ship->designFreeSpace - type->Size());
    return 1;
}

int32_t DesignAddTypeByCode(Starship* ship, const char* code) {
    const TechnologyItem* const type = code ? FindTechnologyItem(code) : nullptr;
    return type ? DesignAddType(ship, type->serial) : 0;
}

int32_t StarshipArmoredSides(const Starship* ship) {
    int32_t mask = 0;
    for (int32_t i = 0; ship && i < ship->designCount && i < DesignSlots; ++i) {
        const TechnologyItem* const type = EntryType(ship, i);
        // A front entry sets 1 and a back entry 2, so a mask of 3 means both are covered.
        if (IsCategory(type, "Armor") || IsCategory(type, "Shield")) mask |= 1 << (ship->designMounts[i] & 1);
    }
    return mask;
}

int32_t StarshipTravelTime(Starship* ship, int32_t star) {
    if (!ship || ship->starIndex == star) return 0;
    const Navigator* const navigator = ship->navigator.get();
    if (navigator && navigator->jumpState != 0) return 0;
    // Widened before multiplying, since distance times cell size may not fit in 32 bits.
    const int64_t distance = static_cast<int64_t>(StarDistance(star, ship->starIndex)) * GetGalaxyCellSize();
    int64_t speed = navigator ? navigator->speed : 0;
    // A ship at rest has no speed to go by, so the summed thrust of its drives stands in for it.
    if (speed == 0 && ship->componentSet) {
        ComponentSet* const set = ship->componentSet.get();
        for (const int8_t entry : GetCategoryList(set, ListDrives)) {
            const Component* const c = GetComponent(set, entry);
            if (const auto* const drive = c ? dynamic_cast<const DriveType*>(ComponentType(*c)) : nullptr)
                speed += drive->DriveThrust();
        }
    }
    // Guards the division below. With a scaled distance of 10000 and a speed of 4 the result is
    // 10000 / 200 = 50; the remainder is dropped, so a near star can come out as 0.
    if (speed * 50 == 0) return NoTravel;
    return static_cast<int32_t>(distance / (speed * 50));
}

int32_t EstimatePathCost(Starship* ship, const Destination& destination) {
    if (!ship) return 0;
    int32_t weight =
        ship->componentSet ? static_cast<int32_t>(GetCategoryList(ship->componentSet.get(), ListDrives).size()) : 0;
    // None or one drive passes as it is, and further ones weigh ten each: 3 drives give 21.
    if (weight > 1) weight = (weight - 1) * 10 + 1;
    // FindRoute moves these copies along leg by leg, so the ship's own position is untouched.
    int32_t x = ship->x, y = ship->y;
    int32_t cost = 0;
    // The walk goes on until the point is the destination's: one matching coordinate is not there.
    for (int32_t steps = RouteLegs; (x != destination.x || y != destination.y) && steps > 0; --steps)
        cost += FindRoute(ship->navigator.get(), &x, &y, destination, weight);
    return cost;
}
