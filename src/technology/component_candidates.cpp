#include "technology/component_candidates.h"

#include <cstring>
#include <vector>

#include "combat/weapon_type.h"
#include "engine/random.h"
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

const char* PickCandidate(ResearchState* research, const PtrList& list, int32_t largestSize, int32_t halveEnergy,
                          int32_t firstChoice) {
    const Player* const player = GetPlayer(research->playerId);
    const int32_t age = player ? player->age : 0;
    const int32_t n = PtrListCount(&list);
    std::vector<int32_t> weights(static_cast<size_t>(n), 0);
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TechnologyItem* const t = FindTechnologyItem(reinterpret_cast<const char*>(PtrListGetAt(&list, i)));
        if (!t || t->Size() > largestSize) continue;
        int32_t w = t->rating;
        const bool older = !firstChoice && t->technology && t->technology->age < age;
        // Fighter weights need the crew of a unit, which no pick here passes.
        if (older) w = 1;
        else if (halveEnergy && t->ChargeNeeded() != 0) w >>= 1;
        weights[static_cast<size_t>(i)] = w;
        total += w;
    }
    if (total <= 0) return nullptr;
    const int32_t r = Random(total);
    int32_t sum = weights[0];
    int32_t i = 1;
    while (i < n && sum <= r) sum += weights[static_cast<size_t>(i++)];
    return reinterpret_cast<const char*>(PtrListGetAt(&list, i - 1));
}

}  // namespace

void UpdateComponentCandidates(ResearchState* research, int32_t itemIndex, int32_t added) {
    const WeaponType* const weapon = research ? AsWeapon(TechnologyItemByIndex(itemIndex)) : nullptr;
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

const char* PickCandidateFromListB(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject*) {
    return research ? PickCandidate(research, research->candidatesB, largestSize, halveEnergy, 0) : nullptr;
}

const char* PickCandidateFromListC(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject*) {
    return research ? PickCandidate(research, research->candidatesC, largestSize, halveEnergy, 0) : nullptr;
}
