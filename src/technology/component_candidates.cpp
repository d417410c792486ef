/*
 * Keeps a player's weapon and shield candidates up to date as item types are learned or lost, and
 * draws components from them by weight. UpdateComponentCandidates first lets
 * ObsoleteComponentTypes compare a new weapon with each list it belongs to, then inserts it by
 * rating unless it was judged obsolete. The lists hold addresses of the items' own code texts
 * rather than copies, and some lookups compare those addresses. Shields have their own list with a
 * parallel weight array, and both must change together. PickPirateComponent combines draws from
 * the three weapon lists.
 */
#include "technology/component_candidates.h"

#include <cstring>
#include <string>

#include "combat/weapon_type.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t RuleListB = 0x1000;
constexpr uint32_t RuleListC = 0x2000;

const WeaponType* AsWeapon(const TechnologyItem* item) {
    // The category name is what justifies the static_cast, so an item that reports "Weapon" must
    // be a WeaponType.
    if (!item || std::strcmp(item->CategoryName(), "Weapon") != 0) return nullptr;
    return static_cast<const WeaponType*>(item);
}

// Before the first entry of a greater rating, or at the end; nothing when already listed.
void InsertByRating(PtrList* list, const TechnologyItem* item) {
    if (PtrListFindString(list, item->Code()) > 0) return;
    const int32_t n = PtrListCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const TechnologyItem* const e = FindTechnologyItem(reinterpret_cast<const char*>(PtrListGetAt(list, i)));
        // Keeps ratings ascending, with equals in order of arrival: a new 20 among 10, 20, 30 goes
        // in just before the 30. An entry whose code finds no item is stepped over.
        if (e && e->rating > item->rating) {
            PtrListInsertAt(list, reinterpret_cast<uintptr_t>(item->Code()), i);
            return;
        }
    }
    PtrListAppend(list, reinterpret_cast<uintptr_t>(item->Code()));
}

// The people aboard a unit: a ship's crew, a world's population.
int32_t PeopleOf(const SpaceObject* unit) {
    if (!unit) return 0;
    if (unit->kindLetter == 's') return StarshipCrewTotal(static_cast<const Starship*>(unit));
    if (unit->kindLetter == 'w') return static_cast<const World*>(unit)->PopulationCount();
    // Units of other kinds count as having nobody aboard, so PickCandidate gives fighter bays no
    // weight for them.
    return 0;
}

// One draw by the weights, or -1 when they add up to 0.
int32_t DrawIndex(const int32_t* weights, int32_t n, int32_t total) {
    // Returning here also protects weights[0] below, which does not exist for an empty list.
    if (total <= 0 || n <= 0) return -1;
    const int32_t r = Random(total);
    // With weights 3, 0, 2 and r = 3 the sum goes 3, 3, 5 and stops past index 2, so 2 is
    // returned; r = 2 stops at once and returns 0.
    int32_t sum = weights[0];
    int32_t i = 1;
    while (i < n && sum <= r) sum += weights[i++];
    return i - 1;
}

const char* PickCandidate(ResearchState* research, const PtrList& list, int32_t largestSize, int32_t halveEnergy,
                          const SpaceObject* unit, int32_t firstChoice) {
    const Player* const player = GetPlayer(research->playerId);
    const int32_t age = player ? player->age : 0;
    constexpr int32_t Room = 256;
    int32_t weights[Room];
    // Entries beyond the 256 places of the weights array take no part in the draw.
    const int32_t n = PtrListCount(&list) < Room ? PtrListCount(&list) : Room;
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Set before the skip below, so an unknown or oversized type keeps a defined weight of 0
        // and the indices still match the list.
        weights[i] = 0;
        const TechnologyItem* const t = FindTechnologyItem(reinterpret_cast<const char*>(PtrListGetAt(&list, i)));
        if (!t || t->Size() > largestSize) continue;
        int32_t w = t->rating;
        // A nonzero firstChoice turns the age rule off; list A is drawn that way, so its older
        // types keep their full rating.
        const bool older = !firstChoice && t->technology && t->technology->age < age;
        const bool fighter = std::strcmp(t->ClassName(), "Fighter") == 0 && std::strcmp(t->Code(), "DfFi") != 0;
        // The order of these tests matters: the crew rule beats the age rule, and an older type
        // stays at 1 instead of being halved to 0. Without a unit the crew rule does not apply.
        if (fighter && unit && PeopleOf(unit) <= 19) w = 0;
        else if (older) w = 1;
        else if (!fighter && halveEnergy && t->ChargeNeeded() != 0) w >>= 1;
        weights[i] = w;
        total += w;
    }
    const int32_t at = DrawIndex(weights, n, total);
    return at < 0 ? nullptr : reinterpret_cast<const char*>(PtrListGetAt(&list, at));
}

void InsertShieldCandidate(ResearchState* research, const TechnologyItem* shield) {
    const int32_t n = PtrListCount(&research->shieldCandidates);
    for (int32_t i = 0; i < n; ++i)
        if (PtrListGetAt(&research->shieldCandidates, i) == reinterpret_cast<uintptr_t>(shield->Code())) return;
    int32_t at = n;
    // Keeps ratings descending, unlike the weapon lists: a new 20 among 30, 20, 10 goes in before
    // the 10.
    for (int32_t i = 0; i < n; ++i)
        if (research->shieldWeights[static_cast<size_t>(i)] < shield->rating) {
            at = i;
            break;
        }
    PtrListInsertAt(&research->shieldCandidates, reinterpret_cast<uintptr_t>(shield->Code()), at);
    // The weight goes in at the same position as the code, because WeightedRandomPick pairs the
    // two by index.
    research->shieldWeights.insert(research->shieldWeights.begin() + at, shield->rating);
}

void RemoveShieldCandidate(ResearchState* research, const TechnologyItem* shield) {
    for (int32_t i = 0; i < PtrListCount(&research->shieldCandidates); ++i)
        if (PtrListGetAt(&research->shieldCandidates, i) == reinterpret_cast<uintptr_t>(shield->Code())) {
            PtrListRemoveAt(&research->shieldCandidates, i);
            // The bounds test allows for a weight array shorter than the code list.
            if (static_cast<size_t>(i) < research->shieldWeights.size())
                research->shieldWeights.erase(research->shieldWeights.begin() + i);
            return;
        }
}

// A weapon's target class and maximum damage; the mass driver counts half.
uint32_t WeaponClass(const WeaponType* w) { return w->targetRules & 0x3800; }
int32_t WeaponPower(const WeaponType* w) {
    const int32_t power = w->RollDamage(nullptr, 1);
    return std::strcmp(w->Code(), "MaCa") == 0 ? power / 2 : power;
}

// Stores the caller's pointer, so the text has to outlive the research state's list. The search
// first keeps a code from being listed twice.
void AppendObsolete(ResearchState* research, const char* code) {
    if (!PtrListFindString(&research->obsoleteTypes, code))
        PtrListAppend(&research->obsoleteTypes, reinterpret_cast<uintptr_t>(code));
}

}  // namespace

int32_t ObsoleteComponentTypes(ResearchState* research, const char* code, PtrList* list) {
    // Any null argument ends up as a null technology, then a null weapon, and the function returns
    // 0 without touching the list.
    const Technology* const technology = research && code && list ? FindTechnology(code) : nullptr;
    const WeaponType* const weapon = technology ? AsWeapon(FindTechnologyItem(code)) : nullptr;
    if (!weapon) return 0;
    // A weapon already on the obsolete list starts with bit 1 set, which makes
    // UpdateComponentCandidates leave it out.
    int32_t result = PtrListFindString(&research->obsoleteTypes, code) ? 2 : 0;
    int32_t changed = 0;
    const uint32_t ownClass = WeaponClass(weapon);
    const int32_t half = WeaponPower(weapon) >> 1;
    // The index has no step in the loop header, because after a removal the next entry has moved
    // into the same place.
    for (int32_t i = 0; i < PtrListCount(list);) {
        const char* const entry = reinterpret_cast<const char*>(PtrListGetAt(list, i));
        const Technology* const other = entry ? FindTechnology(entry) : nullptr;
        const WeaponType* const e = other ? AsWeapon(FindTechnologyItem(entry)) : nullptr;
        // Technologies of group 0 and of the weapon's own group are not compared, so members of
        // one group do not push each other out.
        if (!e || other->group == 0 || other->group == technology->group) {
            ++i;
            continue;
        }
        const bool weaker = WeaponClass(e) == ownClass;
        if (result == 0 && other->age > technology->age) {
            // A later weapon of the same class leaves the new one far behind.
            if (weaker && WeaponPower(e) < half) {
                AppendObsolete(research, code);
                result = 2;
            }
            ++i;
            continue;
        }
        // With a power of 40 for the new weapon, half is 20: an earlier weapon of the same class
        // with power 19 leaves the list, one with 20 stays.
        if (other->age < technology->age && weaker && WeaponPower(e) < half) {
            AppendObsolete(research, entry);
            PtrListRemoveAt(list, i);
            changed = 1;
            continue;
        }
        ++i;
    }
    // Bit 0 reports that the list changed, bit 1 that the new weapon is obsolete, so 3 means both.
    return result | changed;
}

int32_t ResearchListContains(const ResearchState* research, const char* code) {
    if (!research || !code) return 0;
    // Compares addresses, not characters: an equal text stored elsewhere is not found.
    for (int32_t i = 0; i < PtrListCount(&research->obsoleteTypes); ++i)
        if (reinterpret_cast<const char*>(PtrListGetAt(&research->obsoleteTypes, i)) == code) return i + 1;
    return 0;
}

const char* PickPirateComponent(ResearchState* research) {
    if (!research) return nullptr;
    const Player* const player = GetPlayer(research->playerId);
    // "Challenging Pirates" is the setting's 0.
    const bool full = !player || !player->human || ChallengingPirates == 0;
    // Swaps a pick for its older variant only with full choice; otherwise the pick passes through
    // unchanged.
    const auto variant = [full](const char* code) { return full && code ? PickObsoletedVariant(code) : code; };
    const char* const fromB = variant(PickCandidateFromListB(research, 2, 0, nullptr));
    if (full && fromB) return fromB;
    const char* pick = variant(PickCandidateFromListC(research, 2, 0, nullptr));
    // Without full choice both lists have been drawn by now, and B's pick replaces C's unless
    // Random(3) gives 0.
    if (!full && fromB && pick && Random(3) != 0) pick = fromB;
    // Without full choice, a Random(4) of 0 drops even a valid pick and moves on to list A.
    if (pick && (full || Random(4) != 0)) return pick;
    return variant(PickCandidateFromListA(research, 2, 0, nullptr));
}

void UpdateComponentCandidates(ResearchState* research, int32_t itemIndex, int32_t added) {
    const TechnologyItem* const item = research ? TechnologyItemByIndex(itemIndex) : nullptr;
    if (item && std::strcmp(item->CategoryName(), "Shield") == 0) {
        if (added) InsertShieldCandidate(research, item);
        else RemoveShieldCandidate(research, item);
        return;
    }
    const WeaponType* const weapon = AsWeapon(item);
    if (!weapon) return;
    const char* const code = weapon->Code();
    if (added) {
        // A weapon without a technology under its code is not listed, as ObsoleteComponentTypes
        // could not judge its age or group.
        if (!FindTechnology(code)) return;
        // All the lists are judged before anything is inserted, so a verdict of obsolete from one
        // list keeps the weapon out of all three. Older weapons removed on the way stay removed.
        int32_t r = 0;
        if (weapon->InterceptStrength() != 0) r = ObsoleteComponentTypes(research, code, &research->candidatesA);
        if (weapon->targetRules & RuleListB) r |= ObsoleteComponentTypes(research, code, &research->candidatesB);
        if (weapon->targetRules & RuleListC) r |= ObsoleteComponentTypes(research, code, &research->candidatesC);
        if (r & 2) return;
        if (weapon->InterceptStrength() != 0) InsertByRating(&research->candidatesA, weapon);
        if (weapon->targetRules & RuleListB) InsertByRating(&research->candidatesB, weapon);
        if (weapon->targetRules & RuleListC) InsertByRating(&research->candidatesC, weapon);
        return;
    }
    // The search gives position plus one, with 0 for absent, hence the minus one on removal.
    if (const int32_t at = PtrListFindString(&research->obsoleteTypes, code))
        PtrListRemoveAt(&research->obsoleteTypes, at - 1);
    // Removal goes by address, which matches because InsertByRating stored this same code pointer.
    // All three lists are tried whatever the weapon's rules say.
    for (PtrList* list : {&research->candidatesA, &research->candidatesB, &research->candidatesC})
        PtrListRemoveValue(list, reinterpret_cast<uintptr_t>(code));
}

const char* PickCandidateFromListA(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit) {
    return research ? PickCandidate(research, research->candidatesA, largestSize, halveEnergy, unit, 1) : nullptr;
}

const char* PickCandidateFromListB(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit) {
    return research ? PickCandidate(research, research->candidatesB, largestSize, halveEnergy, unit, 0) : nullptr;
}

const char* PickCandidateFromListC(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit) {
    return research ? PickCandidate(research, research->candidatesC, largestSize, halveEnergy, unit, 0) : nullptr;
}

const char* WeightedRandomPick(ResearchState* research) {
    if (!research) return nullptr;
    const int32_t n = PtrListCount(&research->shieldCandidates);
    int32_t total = 0;
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < research->shieldWeights.size(); ++i)
        total += research->shieldWeights[static_cast<size_t>(i)];
    // Uses the shorter of the two lengths, the same range the total was summed over, so the draw
    // stays inside both arrays.
    const int32_t count = static_cast<int32_t>(research->shieldWeights.size()) < n
                              ? static_cast<int32_t>(research->shieldWeights.size())
                              : n;
    const int32_t at = DrawIndex(research->shieldWeights.data(), count, total);
    return at < 0 ? nullptr : reinterpret_cast<const char*>(PtrListGetAt(&research->shieldCandidates, at));
}

const char* PickObsoletedVariant(const char* code) {
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    const Technology* const technology = item ? item->technology : nullptr;
    if (!technology) return code;
    // Takes a single step back: the older technology's own makesObsolete list is not followed. An
    // empty name ends the list, so names after it are not looked at.
    for (const std::string& name : technology->makesObsolete) {
        if (name.empty()) break;
        if (const Technology* const older = FindTechnology(name.c_str()); older && older->group != 0)
            return older->code;
    }
    return code;
}
