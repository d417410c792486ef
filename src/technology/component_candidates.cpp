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
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t RuleListB = 0x1000;
constexpr uint32_t RuleListC = 0x2000;

const WeaponType* AsWeapon(const TechnologyItem* item) {
    if (!item || std::strcmp(item->CategoryName(), "Weapon") != 0) return nullptr;
    return static_cast<const WeaponType*>(item);
}

// Before the first entry of a greater rating, or at the end; nothing when already listed.
void InsertByRating(PtrList* list, const TechnologyItem* item) {
    if (PtrListFindString(list, item->Code()) > 0) return;
    const int32_t n = PtrListCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const TechnologyItem* const e = FindTechnologyItem(reinterpret_cast<const char*>(PtrListGetAt(list, i)));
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
    return 0;
}

// One draw by the weights, or -1 when they add up to 0.
int32_t DrawIndex(const int32_t* weights, int32_t n, int32_t total) {
    if (total <= 0 || n <= 0) return -1;
    const int32_t r = Random(total);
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
    const int32_t n = PtrListCount(&list) < Room ? PtrListCount(&list) : Room;
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        weights[i] = 0;
        const TechnologyItem* const t = FindTechnologyItem(reinterpret_cast<const char*>(PtrListGetAt(&list, i)));
        if (!t || t->Size() > largestSize) continue;
        int32_t w = t->rating;
        const bool older = !firstChoice && t->technology && t->technology->age < age;
        const bool fighter = std::strcmp(t->ClassName(), "Fighter") == 0 && std::strcmp(t->Code(), "DfFi") != 0;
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
    for (int32_t i = 0; i < n; ++i)
        if (research->shieldWeights[static_cast<size_t>(i)] < shield->rating) {
            at = i;
            break;
        }
    PtrListInsertAt(&research->shieldCandidates, reinterpret_cast<uintptr_t>(shield->Code()), at);
    research->shieldWeights.insert(research->shieldWeights.begin() + at, shield->rating);
}

void RemoveShieldCandidate(ResearchState* research, const TechnologyItem* shield) {
    for (int32_t i = 0; i < PtrListCount(&research->shieldCandidates); ++i)
        if (PtrListGetAt(&research->shieldCandidates, i) == reinterpret_cast<uintptr_t>(shield->Code())) {
            PtrListRemoveAt(&research->shieldCandidates, i);
            if (static_cast<size_t>(i) < research->shieldWeights.size())
                research->shieldWeights.erase(research->shieldWeights.begin() + i);
            return;
        }
}

}  // namespace

void UpdateComponentCandidates(ResearchState* research, int32_t itemIndex, int32_t added) {
    const TechnologyItem* const item = research ? TechnologyItemByIndex(itemIndex) : nullptr;
    if (item && std::strcmp(item->CategoryName(), "Shield") == 0) {
        if (added) InsertShieldCandidate(research, item);
        else RemoveShieldCandidate(research, item);
        return;
    }
    const WeaponType* const weapon = AsWeapon(item);
    if (!weapon) return;
    if (added) {
        if (!FindTechnology(weapon->Code())) return;
        if (weapon->InterceptStrength() != 0) InsertByRating(&research->candidatesA, weapon);
        if (weapon->targetRules & RuleListB) InsertByRating(&research->candidatesB, weapon);
        if (weapon->targetRules & RuleListC) InsertByRating(&research->candidatesC, weapon);
        return;
    }
    for (PtrList* list : {&research->candidatesA, &research->candidatesB, &research->candidatesC})
        PtrListRemoveValue(list, reinterpret_cast<uintptr_t>(weapon->Code()));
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
    for (const std::string& name : technology->makesObsolete) {
        if (name.empty()) break;
        if (const Technology* const older = FindTechnology(name.c_str()); older && older->group != 0)
            return older->code;
    }
    return code;
}
