/*
 * Writes one player's research record to a save stream and reads it back. Both directions go
 * through the fields in one fixed order, so a field added to or moved in the save must change at
 * the same place in the load. Technologies and items are stored as four-byte codes and looked up
 * again on load, since pointers mean nothing in another run. The load checks sizes and values as
 * it goes and returns false at the first bad one, by which time the record is already partly
 * overwritten.
 */
#include "technology/research_save.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "engine/growable_arrays.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr size_t CodeBytes = 4;

// Four characters of a code, zero-padded; all zero for none.
void CodeField(FieldWriter& io, const char* code) {
    // The zero fill pads short codes: a three-letter code goes out as its letters and one zero
    // byte. A four-letter code has no terminator in the stream.
    char bytes[CodeBytes] = {};
    if (code) std::memcpy(bytes, code, std::min(std::strlen(code), CodeBytes));
    io.Raw(bytes, CodeBytes);
}
// The buffer holds one byte more than is read, so a code that fills all four bytes still ends in a
// zero and can be used as a string.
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
    // The count is checked against the bytes left before the loop runs on it. The product is taken
    // in 64 bits: in 32 bits a count of 0x40000001 would wrap to 4 bytes and pass.
    if (!io.Check(io.Has(static_cast<uint64_t>(count) * CodeBytes))) return false;
    PtrListClear(&list);
    for (uint32_t i = 0; i < count; ++i) {
        char code[CodeBytes + 1];
        CodeField(io, code);
        const TechnologyItem* const item = code[0] ? FindTechnologyItem(code) : nullptr;
        // Appends the item type's own text, because the local buffer is gone after this pass. An
        // unknown code still takes up an entry, which keeps later entries at their positions; the
        // shield weights are matched to their list by position and count.
        PtrListAppend(&list, reinterpret_cast<uintptr_t>(item ? item->Code() : nullptr));
    }
    return !io.Failed();
}

// One template serves both writer and reader, so the order of the counters cannot differ between
// save and load.
template <class Io>
void CounterFields(Io& io, ResearchState& r) {
    io.Field(r.itemsVersion);
    io.Field(r.availableCount);
    io.Field(r.discoveredCount);
    io.Field(r.cost);
    io.Field(r.progress);
    io.Field(r.breakthroughChance);
    io.Field(r.breakthroughMark);
    io.Field(r.stateVersion);
    io.Field(r.points);
    io.Field(r.pointsCopy);
    io.Field(r.ageDiscoveries);
    io.Field(r.researchArtifacts);
    io.Field(r.groupCounter);
    FieldArray(io, r.groupOrder);
    io.Field(r.spareA);
    io.Field(r.spareB);
    io.Field(r.labsBuilt);
    io.Field(r.stepByte);
    io.Field(r.wisdom);
    io.Field(r.wisdomTotal);
    io.Field(r.wisdomBase);
}

}  // namespace

void ResearchStateSave(FieldWriter& io, ResearchState& r) {
    io.Field(r.baseline);
    io.Field(r.personalityA);
    io.Field(r.personalityB);
    io.Raw(r.techStates.data(), r.techStates.size());
    io.Raw(r.itemStates.data(), r.itemStates.size());
    CodeField(io, r.project ? r.project->code : nullptr);
    // The load expects exactly one number per technology and reads no count for them, so the
    // vector is brought to that length first. The save can thus change the record it writes.
    r.storedProgress.resize(r.techStates.size(), 0);
    for (int32_t& progress : r.storedProgress) io.Field(progress);
    ItemListField(io, r.candidatesA);
    ItemListField(io, r.candidatesB);
    ItemListField(io, r.candidatesC);
    ItemListField(io, r.shieldCandidates);
    ItemListField(io, r.obsoleteTypes);
    // Brings the weights to one per shield candidate, the count the load insists on.
    r.shieldWeights.resize(static_cast<size_t>(PtrListCount(&r.shieldCandidates)), 0);
    uint32_t weights = static_cast<uint32_t>(r.shieldWeights.size());
    io.Field(weights);
    for (int32_t& weight : r.shieldWeights) io.Field(weight);
    CounterFields(io, r);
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
    // An unknown project code refuses the load, unlike an unknown item code, which only leaves an
    // empty entry. Four zero bytes mean no project and pass.
    if (!io.Check(!code[0] || r.project != nullptr)) return false;
    if (!io.Check(io.Has(r.techStates.size() * 4))) return false;
    r.storedProgress.assign(r.techStates.size(), 0);
    for (int32_t& progress : r.storedProgress) io.Field(progress);
    if (!ItemListField(io, r.candidatesA) || !ItemListField(io, r.candidatesB) || !ItemListField(io, r.candidatesC))
        return false;
    if (!ItemListField(io, r.shieldCandidates) || !ItemListField(io, r.obsoleteTypes)) return false;
    // One weight per shield candidate; a weight below 0 would break the weighted draw.
    uint32_t weights = 0;
    io.Field(weights);
    if (!io.Check(weights == static_cast<uint32_t>(PtrListCount(&r.shieldCandidates)) && io.Has(weights * 4ull)))
        return false;
    r.shieldWeights.assign(weights, 0);
    for (int32_t& weight : r.shieldWeights) {
        io.Field(weight);
        if (!io.Check(weight >= 0 && weight <= 100000)) return false;
    }
    // The wisdom base is the game's own, set when the record was made: the file's is skipped.
    const int16_t wisdomBase = r.wisdomBase;
    CounterFields(io, r);
    r.wisdomBase = wisdomBase;
    // A project stalled for good, a count the popup's rows cannot match, values out of range.
    return !io.Failed() && io.Check(ResearchStateLoadValid(&r));
}
