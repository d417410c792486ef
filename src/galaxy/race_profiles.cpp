/*
 * Keeps race profiles in a registry where the slot number is the profile's index, and recycles the
 * lists that hold attack notes. Lookups by index answer null or 0 for a slot that is empty or out
 * of range, so callers need no range test of their own. Loading empties the registry, then creates
 * a blank profile per slot and reads the saved bytes over it. Reading a list of lists draws its
 * inner lists from the pool, after returning the ones it replaces.
 */
#include "galaxy/race_profiles.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/field_io.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/ship_icons.h"
#include "shell/new_game_settings.h"

namespace {

std::vector<std::unique_ptr<RaceProfile>> gProfiles;
// Pooled lists live for the run: a list given back may still be named by a stale pointer.
PtrList gListPool;

}  // namespace

RaceProfile* RaceProfileCreate(int32_t index, int32_t portrait, int32_t shipIcons, int32_t spare, int32_t nameList) {
    if (index < 0) return nullptr;
    auto profile = std::make_unique<RaceProfile>();
    profile->spare = static_cast<uint8_t>(spare);
    profile->index = static_cast<uint8_t>(index);
    profile->portrait = static_cast<uint8_t>(portrait);
    profile->nameList = static_cast<uint8_t>(nameList);
    profile->shipIcons = static_cast<uint8_t>(shipIcons);
    // Slots skipped by the growth stay null: index 5 in an empty registry makes six slots, with 0
    // to 4 empty. RaceProfileCount counts those too.
    if (static_cast<size_t>(index) >= gProfiles.size()) gProfiles.resize(static_cast<size_t>(index) + 1);
    // A profile already registered at this index is deleted here, and pointers to it go stale.
    gProfiles[static_cast<size_t>(index)] = std::move(profile);
    return gProfiles[static_cast<size_t>(index)].get();
}

void RaceProfileDestroy(RaceProfile* profile) {
    const auto it = std::find_if(gProfiles.begin(), gProfiles.end(),
                                 [profile](const std::unique_ptr<RaceProfile>& p) { return p.get() == profile; });
    if (it != gProfiles.end()) gProfiles.erase(it);
}

void ClearRaceProfiles() { gProfiles.clear(); }

int32_t RaceProfileCount() { return static_cast<int32_t>(gProfiles.size()); }

RaceProfile* GetRaceProfile(int32_t index) {
    return index < 0 || index >= RaceProfileCount() ? nullptr : gProfiles[static_cast<size_t>(index)].get();
}

int32_t RaceProfilePortrait(const RaceProfile* profile) { return profile ? profile->portrait : 0; }

int32_t RaceProfileShipIcons(int32_t index) {
    const RaceProfile* const p = GetRaceProfile(index);
    return p ? p->shipIcons : 0;
}

int32_t RaceProfileByte3(int32_t index) {
    const RaceProfile* const p = GetRaceProfile(index);
    // Despite the function's name this is the nameList field, which is byte 3 of the profile
    // counting from 0.
    return p ? p->nameList : 0;
}

void RaceProfilesSave(FieldWriter& io) {
    uint32_t count = static_cast<uint32_t>(RaceProfileCount());
    io.Field(count);
    for (int32_t i = 0; i < RaceProfileCount(); ++i) {
        RaceProfile blank;
        Fields(io, gProfiles[static_cast<size_t>(i)] ? *gProfiles[static_cast<size_t>(i)] : blank);
    }
}

bool RaceProfilesLoad(FieldReader& io) {
    ClearRaceProfiles();
    uint32_t count = 0;
    io.Field(count);
    // Tested before the loop, so a damaged count cannot make the registry grow without limit.
    if (!io.Check(count <= static_cast<uint32_t>(MaxSavedPlayers))) return false;
    for (uint32_t i = 0; i < count; ++i) {
        RaceProfile* const p = RaceProfileCreate(static_cast<int32_t>(i), 0, 0, 0, 0);
        Fields(io, *p);
        // The saved index byte has just replaced the one set at creation, so it is compared with
        // the slot: the third profile must carry 2. A refusal leaves the profiles read so far
        // registered.
        io.Check(p->index == i && p->portrait < FaceChoices && p->nameList < ShipNameListSlots &&
                 p->shipIcons < ShipIconSetCount());
        if (io.Failed()) return false;
    }
    // With a count of 0 the loop never looks at the reader's state, so it is looked at here.
    return !io.Failed();
}

PtrList* ListPoolTake() {
    const int32_t n = PtrListCount(&gListPool);
    if (n == 0) {
        auto* list = new PtrList;
        PtrListInit(list, 8);
        return list;
    }
    // The last entry is taken, so no others have to move. The list is emptied now and not when
    // given back, so until reuse it still holds its old values.
    auto* const list = PtrListGetPtr<PtrList>(&gListPool, n - 1);
    PtrListRemoveAt(&gListPool, n - 1);
    PtrListClear(list);
    return list;
}

void ListPoolGive(PtrList* list) {
    // An index of 0 means not found. A list pooled twice would later be handed to two users at
    // once.
    if (list && PtrListIndexOf(&gListPool, reinterpret_cast<uintptr_t>(list)) == 0) PtrListAppendPtr(&gListPool, list);
}

void SaveListOfLists(FieldWriter& io, const PtrList* lists) {
    uint32_t n = static_cast<uint32_t>(PtrListCount(lists));
    io.Field(n);
    for (int32_t i = 0; i < PtrListCount(lists); ++i) SaveIntList(io, PtrListGetPtr<PtrList>(lists, i));
}

bool LoadListOfLists(FieldReader& io, PtrList* lists) {
    // The inner lists go back first, because the clear drops the pointers that lead to them.
    for (int32_t i = 0; i < PtrListCount(lists); ++i) ListPoolGive(PtrListGetPtr<PtrList>(lists, i));
    PtrListClear(lists);
    uint32_t n = 0;
    io.Field(n);
    // Each inner list takes at least its count's 4 bytes.
    if (!io.Check(io.Has(static_cast<uint64_t>(n) * 4))) return false;
    for (uint32_t i = 0; i < n; ++i) {
        PtrList* const inner = ListPoolTake();
        // Appended before it is read, so after a refused read the outer list still holds it and
        // the next load can return it to the pool.
        PtrListAppendPtr(lists, inner);
        if (!LoadIntList(io, inner)) return false;
    }
    return !io.Failed();
}

int32_t PackShorts(int32_t low, int32_t high) {
    // The mask keeps the sign bits of a negative low half out of the high half: low -1 and high 2
    // pack to 0x0002FFFF, which UnpackShorts turns back into -1 and 2.
    return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) << 16));
}

void UnpackShorts(int32_t value, int32_t* low, int32_t* high) {
    *low = static_cast<int16_t>(value & 0xFFFF);
    *high = static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}
