// Service requests: the request bits a damaged or emptied unit raises, their clearing once the
// unit is served again, the commander's wish to go for service and its weapon-supply check, and
// the refit planner's bookkeeping.
#include "command/service_requests.h"

#include <cstring>

#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/missions.h"
#include "galaxy/cities.h"
#include "galaxy/fighter.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "technology/component_candidates.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/fighters.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

// When this flag is set on a unit with exactly one drive, OnlyDriveIsFold treats that drive as no
// ordinary drive, so the request for drives can stay open although the drive list is not empty.
constexpr uint32_t FoldDriveFlag = 0x400;
// Each of these flags found on the unit takes one off its weapon count in ClearServiceRequest, so
// the weapons behind them do not count as the unit being armed again.
constexpr uint32_t WeaponDiscountFlags[2] = {0x2000000, 0x80};
constexpr uint32_t RuleFlagA = 0x800, RuleFlagB = 0x1000, RuleFlagC = 0x2000;

bool Is(const TechnologyItem* type, const char* category) { return std::strcmp(type->CategoryName(), category) == 0; }
bool IsShip(const SpaceObject* unit) { return (unit->kindFlags & (KindStarship | KindPirateShip)) != 0; }
bool IsWorldUnit(const SpaceObject* unit) { return unit->kindFlags == KindWorld; }

// A fighter bay other than "DfFi", which counts as an ordinary weapon.
bool IsBay(const TechnologyItem* type) {
    return std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0;
}

// A request takes two neighbouring bits: the given bit asks for repair of worn parts, the doubled
// bit asks for new ones. Callers must pass the lower bit, since the upper one would reach into the
// next pair.
bool PairSet(const Commander* c, uint32_t bit) { return (c->requestMask & (bit | bit * 2)) != 0; }
bool PairFree(const Commander* c, uint32_t bit) { return !PairSet(c, bit); }
void ClearPair(Commander* c, uint32_t bit) { c->requestMask &= ~(bit | bit * 2); }

bool OnlyDriveIsFold(SpaceObject* unit, ComponentSet* set) {
    return GetCategoryList(set, ListDrives).size() == 1 && HasUnitFlags(unit, FoldDriveFlag);
}

// Condition, in percent, below which parts count as worn. It falls by 5 with each step of play
// style, from 30 at style 0 to 15 at style 3, so higher styles put up with more wear.
int32_t Limit(const Commander* c) { return 30 - 5 * c->playStyle; }

int32_t WeaponFlags(const TechnologyItem* type) {
    const WeaponType* const weapon = type->AsWeapon();
    return weapon ? static_cast<int32_t>(weapon->targetRules) : 0;
}

}  // namespace

// The upgrade request takes the place of the repair request of the same pair, so the two are not
// left standing together. With category 0x10, bit 0x10 is cleared and bit 0x20 set.
void AddUpgradeRequest(Commander* commander, uint32_t category) {
    if (!commander) return;
    commander->requestMask &= ~category;
    commander->requestMask |= category * 2;
}

// Returns the position within the pair, not the component index, or -1 when the component is not
// listed. MakeRoomForPlan uses that position to reach the code stored beside the index.
int32_t RefitPair::Find(int32_t index) const {
    for (int32_t i = 0; i < count; ++i)
        if (indices[i] == index) return i;
    return -1;
}

void RefitPair::Append(const char* code, int32_t index) {
    // A full pair drops the entry without telling the caller, so count never passes Room.
    if (count >= Room) return;
    // The pointer is stored, not the text, so the code string must outlive the pair.
    codes[count] = code;
    // Indices are kept in eight signed bits, so a component index above 127 would not survive the
    // cast.
    indices[count] = static_cast<int8_t>(index);
    ++count;
}

// Closes the gap by shifting later entries down, which keeps their order and keeps codes and
// indices in step. A position out of range changes nothing, so a -1 from Find does no harm.
void RefitPair::RemoveAt(int32_t at) {
    if (at < 0 || at >= count) return;
    for (int32_t i = at + 1; i < count; ++i) {
        codes[i - 1] = codes[i];
        indices[i - 1] = indices[i];
    }
    --count;
}

// Builds a mask with one bit for each side that has no shield; armor and cloaks are not looked at,
// so callers test those themselves. A ship with two shields on side 0 and none on side 1 gives 2.
// Zero means that no side is bare, or that the unit has no components or is of another kind.
uint32_t UnitProtectionMask(SpaceObject* unit) {
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set) return 0;
    uint32_t mask = 0;
    if (unit->kindFlags & (KindStarship | KindPirateShip)) {
        for (int32_t i = 0; i < 2; ++i)
            if (set->shieldsPerSide[i] == 0) mask |= 1u << i;
        return mask;
    }
    if (unit->kindLetter != 'w') return 0;
    World* const world = static_cast<World*>(unit);
    const int32_t rating = WorldSizeRating(world);
    // On a world the sides are its cities, with the city's place in the list serving as side
    // number. The count is held to the size rating and to four, and cities not in the normal life
    // state are passed over, so they never ask for a shield.
    for (int32_t i = 0; i < PtrListCount(&world->cities) && i < rating && i < 4; ++i) {
        const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, i);
        if (city && city->lifeState == LifeNormal && set->shieldsPerSide[i] == 0) mask |= 1u << i;
    }
    return mask;
}

int32_t UnitLaunchSpace(const ComponentSet* set) { return set ? set->fighterBays : 0; }

// Decides by damage, which is 100 minus the condition, and compares strictly: damage equal to the
// limit keeps the part. A category is judged only if its repair bit is set or the caller forces
// it; an upgrade bit alone is not enough.
int32_t NeedsReplacing(Commander* commander, SpaceObject* unit, const Component* component, int32_t inContact,
                       int32_t forced) {
    const TechnologyItem* const type = component ? ComponentType(*component) : nullptr;
    if (!commander || !unit || !type) return 0;
    int32_t item = 0, armor = 0, shots = 0;
    if (unit->owner == 1) {
        item = 100 - IntegrityThresholdPercent(ReplaceItemThreshold(-99));
        armor = 100 - IntegrityThresholdPercent(ReplaceArmorThreshold(-99));
        shots = ShotsLeftThresholdPercent();
    } else {
        // In contact a part must be worse before it is given up. At 70 percent damage an item is
        // replaced out of contact, where the limit is 60, but kept in contact, where it is 80.
        item = inContact ? 80 : 60;
        armor = inContact ? 60 : 30;
        // The comparison relies on the order of the mission values: MissionRaid and those above it
        // ask for fuller magazines. Either the current or the pending mission is enough.
        shots = commander->pendingMission >= MissionRaid || commander->mission >= MissionRaid ? 90 : 50;
    }
    const int32_t damage = 100 - ComponentCondition(*component);
    const auto asked = [&](uint32_t bit) { return (commander->requestMask & bit) != 0 || forced; };
    if (Is(type, "Generator")) return asked(RequestGenerators) && damage > item;
    if (Is(type, "Armor")) return asked(RequestProtection) && damage > armor;
    if (Is(type, "Drive")) return asked(RequestDrives) && damage > item;
    if (Is(type, "Weapon")) {
        // Fighter bays are never replaced on account of wear or ammunition.
        if (IsBay(type)) return 0;
        if (asked(RequestWeapons) && damage > item) return 1;
        const int32_t capacity = GetAmmoCapacity(*component);
        // A sound weapon is still replaced when it is short of rounds, but only on a forced check
        // out of contact. With a capacity of 10 and 6 rounds used, 40 percent is left, which is
        // below 50. The capacity test must stay in front of the division, as weapons without
        // ammunition would divide by zero.
        return forced && !inContact && capacity > 0 && (capacity - component->roundsUsed) * 100 / capacity < shots;
    }
    if (Is(type, "Shield") || Is(type, "Cloak")) return asked(RequestProtection) && damage > item;
    if (Is(type, "Computer")) return asked(RequestComputers) && damage > item;
    // Categories without a request bit of their own are replaced only on a forced check.
    return forced && damage > item;
}

// Raises the upgrade request of the type's category once the unit has nothing usable of that kind
// left. The type only selects the category. A request already standing is left alone, and a
// standing repair request is turned into an upgrade by AddUpgradeRequest.
void RaiseServiceRequests(Commander* commander, SpaceObject* unit, int32_t typeIndex) {
    const TechnologyItem* const type = TechnologyItemByIndex(typeIndex);
    if (!commander || !unit || !unit->componentSet || !type) return;
    ComponentSet* const set = unit->componentSet.get();
    const uint32_t held = commander->requestMask;
    if (Is(type, "Armor") || Is(type, "Shield") || Is(type, "Cloak")) {
        // Armor, shields and cloaks stand in for one another: one piece of armor, one cloak, or
        // shields on all sides is enough to keep the request from being raised.
        if ((held & RequestProtection * 2) || set->armor != 0 || UnitProtectionMask(unit) == 0 || set->cloaks != 0)
            return;
        int32_t skip = 0;
        Player* const owner = GetPlayer(unit->owner);
        if (owner && owner->research) {
            int32_t found = 0;
            BestTechOfKind(owner, "CeAr", &found);
            // The random pick is drawn only when the search for "CeAr" found nothing. If it yields
            // nothing either, the request is skipped; an owner without research data skips this
            // whole test and the request is raised.
            const char* const pick = found ? nullptr : WeightedRandomPick(owner->research.get());
            if (!found && !pick) skip = 1;
            if (!skip && owner->human && unit->kindLetter == 's' &&
                StarshipArmoredSides(static_cast<const Starship*>(unit)) == 0)
                skip = 1;
        }
        if (!skip) AddUpgradeRequest(commander, RequestProtection);
    } else if (Is(type, "Weapon")) {
        if (!(held & RequestWeapons * 2) && CountArmament(set, 0) == 0) AddUpgradeRequest(commander, RequestWeapons);
    } else if (Is(type, "Drive")) {
        const size_t drives = GetCategoryList(set, ListDrives).size();
        // A ship left with nothing but its fold drive counts as having no drive. Other units never
        // ask for drives.
        if (IsShip(unit) && !(held & RequestDrives * 2) && (drives == 0 || OnlyDriveIsFold(unit, set)))
            AddUpgradeRequest(commander, RequestDrives);
    } else if (Is(type, "Generator")) {
        if (!(held & RequestGenerators * 2) && set->generators == 0) AddUpgradeRequest(commander, RequestGenerators);
    } else if (Is(type, "Computer")) {
        if (!(held & RequestComputers * 2) && set->computers == 0) AddUpgradeRequest(commander, RequestComputers);
    }
}

// Raises the lower, repair bit when the average condition of a category has dropped below its
// limit. It is the milder counterpart of RaiseServiceRequests, which acts on parts that are gone.
void RaiseRepairRequest(Commander* commander, SpaceObject* unit, int32_t typeIndex) {
    const TechnologyItem* const type = TechnologyItemByIndex(typeIndex);
    if (!commander || !unit || !unit->componentSet || !type) return;
    ComponentSet* const set = unit->componentSet.get();
    const int32_t limit = Limit(commander);
    const auto average = [set](const char* category, int32_t side) {
        return AverageComponentCondition(set, category, side);
    };
    uint32_t bit = 0;
    bool due = false;
    if (Is(type, "Armor")) {
        bit = RequestProtection;
        // Worn armor matters only while it is what protects the unit: with shields on all sides,
        // or with a cloak, no repair is asked for. The shield and cloak branches below apply the
        // same idea to their own substitutes.
        due = average("Armor", -1) < limit && UnitProtectionMask(unit) != 0 && set->cloaks == 0;
    } else if (Is(type, "Shield")) {
        bit = RequestProtection;
        due = average("Shield", 0) < limit && set->armor == 0 && set->cloaks == 0;
    } else if (Is(type, "Cloak")) {
        bit = RequestProtection;
        due = average("Cloak", -1) < limit && set->armor == 0 && UnitProtectionMask(unit) != 0;
    } else if (Is(type, "Weapon")) {
        bit = RequestWeapons;
        due = average("Weapon", -1) < limit;
    } else if (Is(type, "Drive")) {
        bit = RequestDrives;
        // Drives, like generators below, use a fixed limit of 30 whatever the play style, while
        // the other categories follow Limit. At style 2 an average of 25 asks for drive repair but
        // not for weapon repair.
        due = IsShip(unit) && average("Drive", -1) < 30;
    } else if (Is(type, "Generator")) {
        bit = RequestGenerators;
        due = average("Generator", -1) < 30;
    } else if (Is(type, "Computer")) {
        bit = RequestComputers;
        due = average("Computer", -1) < limit;
    }
    // A pair with either bit set is left alone, so a repair request never joins an upgrade request
    // that already asks for more.
    if (bit && due && PairFree(commander, bit)) commander->requestMask |= bit;
}

// Drops both bits of a category's pair once the unit is supplied again. Each branch tests the unit
// as it stands now, so the new part must already be in the component set when this is called.
void ClearServiceRequest(Commander* commander, SpaceObject* unit, int32_t typeIndex) {
    const TechnologyItem* const type = TechnologyItemByIndex(typeIndex);
    if (!commander || !unit || !unit->componentSet || !type) return;
    ComponentSet* const set = unit->componentSet.get();
    const bool ship = IsShip(unit);
    const bool protection = Is(type, "Armor") || Is(type, "Shield") || Is(type, "Cloak");
    if (((ship && protection) || (IsWorldUnit(unit) && Is(type, "Shield"))) && PairSet(commander, RequestProtection)) {
        uint32_t mask = 0;
        if (unit->owner == 1 && unit->kindLetter == 's') {
            // For owner 1's starships only the sides in the armored-sides mask need cover. With
            // mask 3 and a shield on side 0, side 1 remains and the request stays; with mask 1 the
            // same shield clears it.
            mask = static_cast<uint32_t>(StarshipArmoredSides(static_cast<const Starship*>(unit)));
            for (int32_t side = 0; side < 2; ++side)
                if (set->shieldsPerSide[side] != 0) mask &= ~(1u << side);
        } else {
            mask = UnitProtectionMask(unit);
        }
        if (set->armor != 0 || mask == 0 || set->cloaks != 0) ClearPair(commander, RequestProtection);
    } else if (Is(type, "Weapon") && PairSet(commander, RequestWeapons)) {
        int32_t n = static_cast<int32_t>(GetCategoryList(set, ListWeapons).size());
        for (const uint32_t flag : WeaponDiscountFlags)
            if (HasUnitFlags(unit, flag)) --n;
        // Two listed weapons on a unit with both discount flags leave zero, and the request
        // stands.
        if (n > 0) ClearPair(commander, RequestWeapons);
    } else if (Is(type, "Drive") && ship && PairSet(commander, RequestDrives)) {
        if (!OnlyDriveIsFold(unit, set)) ClearPair(commander, RequestDrives);
    } else if (Is(type, "Generator") && PairSet(commander, RequestGenerators)) {
        if (set->generators != 0) ClearPair(commander, RequestGenerators);
    } else if (Is(type, "Computer") && PairSet(commander, RequestComputers)) {
        if (set->computers != 0) ClearPair(commander, RequestComputers);
    }
}

// Tells whether the open requests are grave enough for the commander to seek service. Unless
// alsoAtOwnWorld is set, a unit already above a world of its own owner gets 0.
int32_t NeedsService(SpaceObject* unit, int32_t alsoAtOwnWorld) {
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return 0;
    if (!alsoAtOwnWorld) {
        const SpaceObject* const beneath = GetPlanetBeneath(unit);
        if (beneath && (beneath->kindFlags & KindWorld) && beneath->owner == unit->owner) return 0;
    }
    const uint32_t r = c->requestMask;
    if (GetCombatMode(unit) == 0) {
        if (c->playStyle == 3) return 0;
        // In combat mode 0 the bar is higher: bit 0x008 is enough by itself, while the bits in
        // 0x050 count only if none in 0x0a0 is set. A mask of 0x010 gives 1, and 0x090 gives 0.
        return (r & 0x008) || ((r & 0x050) && !(r & 0x0a0)) ? 1 : 0;
    }
    // In the other combat modes an upgrade or crew request is enough at any play style.
    if (r & (0x2aa | RequestCrew)) return 1;
    // Requests from the lower bits count by play style, fewer with each step and none at style 3.
    // A lone 0x004 sends style 0 for service but not style 1. Masking the style with 3 keeps the
    // index inside the table.
    static const uint32_t ByStyle[4] = {0x155, 0x051, 0x050, 0};
    return (r & ByStyle[c->playStyle & 3]) ? 1 : 0;
}

// Returns 0 when nothing need be done, 1 when the weapons are worn, 2 when there are none, and 3
// when there are weapons but none fits the kinds of contact present.
int32_t CheckWeaponSupply(SpaceObject* unit) {
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    ComponentSet* const set = c ? unit->componentSet.get() : nullptr;
    if (!set || unit->lifeState != LifeNormal) return 0;
    const int32_t weapons = CountArmament(set, 1);
    const int32_t bays = set->fighterMask;
    // An unarmed starship is let off the answer 2 if profile bit 0 of entry 10 is clear, its hull
    // class is 0 and the best pack rocket for its owner has size 2. The fighter mask is added only
    // to test for zero; the sum is no count.
    if (unit->kindLetter == 's' && !(c->refitProfile[10] & 1) && weapons + bays == 0) {
        const Starship* const ship = static_cast<const Starship*>(unit);
        if (StarshipHullClass(ship) == 0) {
            Player* const owner = GetPlayer(unit->owner);
            if (!owner) return 0;
            const TechnologyItem* const launcher = FindTechnologyItem("DlBe");
            const char* const code = BestPackRocketCode(owner, launcher ? launcher->serial : -1, unit);
            const TechnologyItem* const rocket = code ? FindTechnologyItem(code) : nullptr;
            if (rocket && rocket->Size() == 2) return 0;
        }
    }
    if (weapons == 0) return 2;
    // Wear is judged only when the weapons are of use: nothing is in contact, fighters are marked,
    // or some target class matches a contact kind.
    if (unit->contactKinds == 0 || bays != 0 || (unit->contactKinds & set->targetClasses) != 0) {
        const int32_t average = AverageComponentCondition(set, "Weapon", -1);
        // The average must lie above zero and below the limit. At style 1 the limit is 25, so 20
        // gives 1 while 25 and 0 give 0.
        return average > 0 && average < Limit(c) ? 1 : 0;
    }
    return 3;
}

void CheckFightersOut(Commander* commander, SpaceObject* unit) {
    if (!commander || !unit || !commander->fightersOut) return;
    ComponentSet* const set = unit->componentSet.get();
    if (!set || !UnitLaunchSpace(set)) {
        commander->fightersOut = 0;
        return;
    }
    // The owner's fighter groups say which of the unit's fighters are still in space; each bay
    // whose fighter is back lets go of its mark.
    uint32_t mask = set->fighterMask;
    // Set by any live fighter whose home is this unit, even one whose bay number is out of range
    // and therefore cannot be taken from the mask.
    bool out = false;
    if (const Player* const owner = GetPlayer(unit->owner))
        for (int32_t i = 0; i < PtrListCount(&owner->reservedLists[0]); ++i) {
            Fighter* const fighter = AsFighter(PtrListGetPtr<SpaceObject>(&owner->reservedLists[0], i));
            if (!fighter || !IsLiveObject(fighter) || fighter->home != unit) continue;
            if (fighter->bay >= 0 && fighter->bay < 16) mask &= ~(1u << fighter->bay);
            out = true;
        }
    // What is left in the mask are marked bays without a live fighter in space. With bays 0 and 2
    // marked and only the fighter of bay 0 found, bay 2 is released and fightersOut stays set.
    for (int32_t bay = 0; bay < 16 && mask; ++bay) {
        if (!(mask & (1u << bay))) continue;
        ClearFighterOut(set, bay);
        if (!out) commander->fightersOut = 0;
    }
}

// Moves the plan's counters by one component, up when adding and down otherwise, so the plan can
// be weighed without touching the component set. Power, charge and count must change together, so
// each planned change has to pass through here once.
void TallyPlannedComponent(SpaceObject* unit, const TechnologyItem* type, int32_t adding, RefitCounters& k) {
    if (!unit || !type) return;
    const int32_t d = adding ? 1 : -1;
    const bool world = unit->kindFlags == KindWorld;
    if (Is(type, "Generator")) {
        k.generators += d;
        if (const auto* const g = dynamic_cast<const GeneratorType*>(type)) k.power += d * g->GeneratorOutput();
    } else if (Is(type, "Computer")) {
        k.computers += d;
    } else if (Is(type, "Drive")) {
        if (world) return;
        k.drives += d;
        if (const auto* const drive = dynamic_cast<const DriveType*>(type); drive && drive->DriveJumpCapable())
            k.specialDrives += d;
        k.driveCharge += d * type->ChargeNeeded();
    } else if (Is(type, "Weapon") && std::strcmp(type->ClassName(), "Assault") == 0) {
        // Assault weapons count as weapons and as pods, but add nothing to the weapon charge or
        // the rule counters.
        k.weapons += d;
        k.assaultPods += d;
    } else if (Is(type, "Weapon")) {
        k.weapons += d;
        const WeaponType* const weapon = type->AsWeapon();
        if (weapon && weapon->InterceptStrength() != 0) k.defensiveWeapons += d;
        const int32_t flags = WeaponFlags(type);
        // The first counter takes weapons with flag A but not B, the second all with flag B. Flag
        // C is counted apart, so one weapon can appear in two counters.
        if ((flags & RuleFlagA) && !(flags & RuleFlagB)) k.flagWeapons[0] += d;
        if (flags & RuleFlagB) k.flagWeapons[1] += d;
        if (flags & RuleFlagC) k.flagWeapons[2] += d;
        // Bays have been counted as weapons by now, but add no weapon charge.
        if (IsBay(type)) return;
        k.weaponCharge += d * type->ChargeNeeded();
    } else if (Is(type, "Shield")) {
        int32_t side = 0;
        if (!world) {
            // Adding goes to the weaker side, removing takes from the stronger, so the sides stay
            // even. From 0 and 0, adding two gives 1 and 0, then 1 and 1; removing one gives 1 and
            // 0 again. Ties add to side 0 and take from side 1.
            side = adding ? (k.protection[1] < k.protection[0] ? 1 : 0) : (k.protection[1] < k.protection[0] ? 0 : 1);
        } else {
            // The first normal city with the fewest shields gets one; the last with the most loses one.
            World* const w = static_cast<World*>(unit);
            int32_t best = -1;
            for (int32_t i = 0; i < PtrListCount(&w->cities) && i < 4; ++i) {
                const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&w->cities, i);
                if (!city || city->lifeState != LifeNormal) continue;
                if (best < 0 || (adding ? k.protection[i] < k.protection[best] : k.protection[i] >= k.protection[best]))
                    best = i;
            }
            // A world without a normal city among the first four books the shield on side 0.
            side = best < 0 ? 0 : best;
        }
        k.protection[side] += d;
        k.shieldCharge += d * type->ChargeNeeded();
    } else if (Is(type, "Cloak")) {
        if (world) return;
        k.cloaks += d;
        k.shieldCharge += d * type->ChargeNeeded();
    } else if (Is(type, "Armor")) {
        // Armor covers all sides at once, unlike a shield, which counts for a single side.
        for (int32_t i = 0; i < (world ? 4 : 2); ++i) k.protection[i] += d;
    } else if (std::strcmp(type->ClassName(), "Detector") == 0) {
        k.detectors += d;
    } else if (Is(type, "Sensor")) {
        k.sensors += d;
    } else if (Is(type, "Stealth")) {
        if (!world) k.stealth += d;
    }
}

// While space is negative the plan is too big. Each pass lets the design rating name the component
// to give up, cancels its replacement if one is planned, and puts the component among the
// removals. It ends when space reaches zero or nothing more can be gained.
void MakeRoomForPlan(SpaceObject* unit, int32_t* space, int32_t profileBits, RefitPair& replacements,
                     RefitPair& removals, RefitCounters& counters) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c || !space) return;
    while (*space < 0) {
        // Reset on every pass, so that a rating which names nothing is recognised. The removals
        // are handed over to keep components already given up out of the choice.
        int32_t index = NoComponent;
        RateComponentForDesign(unit->componentSet.get(), nullptr, &index, nullptr, removals.indices, removals.count,
                               profileBits);
        Component* const component = index == NoComponent ? nullptr : GetComponent(unit->componentSet.get(), index);
        const TechnologyItem* const type = component ? ComponentType(*component) : nullptr;
        // Nothing left to give up: the plan stays as it is.
        if (!type) return;
        const int32_t p = replacements.Find(index);
        if (p >= 0) {
            PtrList& installs = c->targets[CommanderInstallCodes];
            // Install codes, replaced codes and operations are parallel lists: an entry must be
            // taken out of all three at the same position, or later entries would pair up wrongly.
            for (int32_t i = 0; i < PtrListCount(&installs); ++i) {
                const char* const code = PtrListGetPtr<const char>(&installs, i);
                // An entry without a replaced code is a plain addition and is passed over, even if
                // it installs the same code.
                if (!PtrListGetAt(&c->targets[CommanderReplacedCodes], i) || !code || !replacements.codes[p] ||
                    std::strcmp(code, replacements.codes[p]) != 0)
                    continue;
                PtrListRemoveAt(&installs, i);
                PtrListRemoveAt(&c->targets[CommanderReplacedCodes], i);
                ByteArrayRemoveAt(&c->planOperations, i);
                // Giving up a replacement returns the size of the planned part. With space at -3
                // and a planned part of size 4, space becomes 1 and the loop ends.
                if (const TechnologyItem* const planned = FindTechnologyItem(code)) *space += planned->Size();
                break;
            }
            replacements.RemoveAt(p);
        }
        if (removals.Find(index) < 0) {
            removals.Append(type->Code(), index);
            // Only a component with no replacement planned returns its own size here and leaves
            // the counters; for a replaced one the step above has already adjusted the space.
            if (p < 0) {
                *space += type->Size();
                TallyPlannedComponent(unit, type, 0, counters);
            }
        } else if (p < 0) {
            // Named again although already planned out: no further room can come of it.
            return;
        }
    }
}
