#include "technology/research_save.h"

#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "engine/growable_arrays.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr size_t CodeBytes = 4;

// Four characters of a code, zero-padded; all zero for none.
void CodeField(FieldWriter& io, const char* code) {
    char bytes[CodeBytes] = {};
    if (code) std::strncpy(bytes, code, CodeBytes);
    io.Raw(bytes, CodeBytes);
}
void CodeField(FieldReader& io, char (&out)[CodeBytes + 1]) {
    std::memset(out, 0, sizeof out);
    io.Raw(out, CodeBytes);
}

// A list of item codes; the texts belong to the item types. A code no type has is an empty entry.
void ItemListField(FieldWriter& io, PtrList& list) {
    uint32_t count = static_cast<uint32_t>(PtrListCount(&list));
    io.Field(count);
    for (uint32_t i = 0; i < count; ++i)
        CodeField(io, reinterpret_cast<const char*>(PtrListGetAt(&list, static_cast<int32_t>(i))));
}
bool ItemListField(FieldReader& io, PtrList& list) {
    uint32_t count = 0;
    io.Field(count);
    if (!io.Check(io.Has(static_cast<uint64_t>(count) * CodeBytes))) return false;
    PtrListClear(&list);
    for (uint32_t i = 0; i < count; ++i) {
        char code[CodeBytes + 1];
        CodeField(io, code);
        const TechnologyItem* const item = code[0] ? FindTechnologyItem(code) : nullptr;
        PtrListAppend(&list, reinterpret_cast<uintptr_t>(item ? item->Code() : nullptr));
    }
    return !io.Failed();
}

// The counters of part 8; cost, progress, breakthrough, points and laboratories are not kept by
// the record yet and are carried through as they were read.
struct ResearchCounters {
    int32_t cost = 0, progress = 0, breakthroughChance = 0, breakthroughMark = 0, points = 0, pointsCopy = 0;
    int16_t researchArtifacts = 0, ageShift = 0, spare = 0, wisdomTotal = 0, wisdomBase = 0;
    uint8_t laboratories = 0, stepByte = 0;
};

template <class Io>
void CounterFields(Io& io, ResearchState& r, ResearchCounters& c) {
    io.Field(r.itemsVersion);
    io.Field(r.availableCount);
    io.Field(r.discoveredCount);
    io.Field(c.cost);
    io.Field(c.progress);
    io.Field(c.breakthroughChance);
    io.Field(c.breakthroughMark);
    io.Field(r.stateVersion);
    io.Field(c.points);
    io.Field(c.pointsCopy);
    io.Field(r.ageDiscoveries);
    io.Field(c.researchArtifacts);
    io.Field(r.groupCounter);
    FieldArray(io, r.groupOrder);
    io.Field(c.ageShift);
    io.Field(c.spare);
    io.Field(c.laboratories);
    io.Field(c.stepByte);
    io.Field(r.wisdom);
    io.Field(c.wisdomTotal);
    io.Field(c.wisdomBase);
}

}  // namespace

void ResearchStateSave(FieldWriter& io, ResearchState& r) {
    io.Field(r.baseline);
    io.Field(r.personalityA);
    io.Field(r.personalityB);
    io.Raw(r.techStates.data(), r.techStates.size());
    io.Raw(r.itemStates.data(), r.itemStates.size());
    CodeField(io, r.project ? r.project->code : nullptr);
    for (size_t i = 0; i < r.techStates.size(); ++i) {
        int32_t progress = 0;  // per-technology progress is not kept yet
        io.Field(progress);
    }
    ItemListField(io, r.candidatesA);
    ItemListField(io, r.candidatesB);
    ItemListField(io, r.candidatesC);
    DroppedRun(io, CodeBytes);  // shield candidates
    DroppedRun(io, CodeBytes);  // obsolete list
    DroppedRun(io, 4);          // shield weights
    ResearchCounters counters;
    counters.wisdomBase = r.wisdomBase;
    CounterFields(io, r, counters);
}

bool ResearchStateLoad(FieldReader& io, ResearchState& r) {
    io.Field(r.baseline);
    io.Field(r.personalityA);
    io.Field(r.personalityB);
    // The tables were rebuilt before the blocks: the states are one byte per entry of them.
    r.techStates.assign(static_cast<size_t>(GetTechnologyCount()), 0);
    r.itemStates.assign(static_cast<size_t>(GetTechnologyItemCount()), 0);
    io.Raw(r.techStates.data(), r.techStates.size());
    io.Raw(r.itemStates.data(), r.itemStates.size());
    for (uint8_t state : r.techStates)
        if (!io.Check(state <= TechObsolete)) return false;
    for (uint8_t state : r.itemStates)
        if (!io.Check(state <= ItemObsolete)) return false;
    char code[CodeBytes + 1];
    CodeField(io, code);
    r.project = code[0] ? FindTechnology(code) : nullptr;
    if (!io.Check(!code[0] || r.project != nullptr)) return false;
    if (!io.Check(io.Has(r.techStates.size() * 4)) || !io.Skip(r.techStates.size() * 4)) return false;
    if (!ItemListField(io, r.candidatesA) || !ItemListField(io, r.candidatesB) || !ItemListField(io, r.candidatesC))
        return false;
    if (!DroppedRun(io, CodeBytes) || !DroppedRun(io, CodeBytes) || !DroppedRun(io, 4)) return false;
    ResearchCounters counters;
    const int16_t wisdomBase = r.wisdomBase;
    CounterFields(io, r, counters);
    r.wisdomBase = wisdomBase;  // the constructor's value stands
    return !io.Failed();
}
