/*
 * Saves and restores the debris and beacon lists as object references, so the objects must already
 * be in SpaceObjectList. Each load reads into a temporary list, checks its entries, and only then
 * replaces the live list and brings the matching pool into line; a refused load leaves the
 * contents of both as they were. PtrListIndexOf counts from 1 and gives 0 for a missing value,
 * which the checks rely on.
 */
#include "galaxy/galaxy_list_blocks.h"

#include <cstring>

#include "engine/field_io.h"
#include "engine/field_lists.h"
#include "galaxy/beacons.h"
#include "galaxy/debris.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"

void SaveDebrisList(FieldWriter& io) {
    if (!DebrisList.items) PtrListInit(&DebrisList, 8);
    SaveObjectRefList(io, &DebrisList);
}

bool LoadDebrisList(FieldReader& io) {
    if (!DebrisList.items) PtrListInit(&DebrisList, 8);
    PtrList loaded{};
    PtrListInit(&loaded, 8);
    // The bound is strict: with 5 entries in SpaceObjectList, at most 4 references are accepted.
    bool ok = LoadObjectRefList(io, &loaded) && PtrListCount(&loaded) < PtrListCount(&SpaceObjectList);
    // Each entry a distinct debris lying in play.
    for (int32_t i = 0; ok && i < PtrListCount(&loaded); ++i) {
        const auto* const object = PtrListGetPtr<SpaceObject>(&loaded, i);
        // The index found is that of the first occurrence, so a repeated object fails: met at i =
        // 0 and again at i = 2, it gives 1 where 3 is expected.
        ok = object && object->kindLetter == 'd' && std::strcmp(object->GetKindName(), "Debris") == 0 &&
             object->lifeState == LifeNormal && PtrListIndexOf(&loaded, reinterpret_cast<uintptr_t>(object)) == i + 1;
    }
    if (ok) {
        if (!DebrisPool.items) PtrListInit(&DebrisPool, 8);
        // Whatever the list still holds came from a refused file: it goes back to the pool.
        for (int32_t i = 0; i < PtrListCount(&DebrisList); ++i) {
            const uintptr_t entry = PtrListGetAt(&DebrisList, i);
            if (PtrListIndexOf(&loaded, entry) == 0 && PtrListIndexOf(&DebrisPool, entry) == 0)
                PtrListAppend(&DebrisPool, entry);
        }
        PtrListClear(&DebrisList);
        for (int32_t i = 0; i < PtrListCount(&loaded); ++i) {
            PtrListAppend(&DebrisList, PtrListGetAt(&loaded, i));
            // Keeps an object from being in play and in the pool at once.
            PtrListRemoveValue(&DebrisPool, PtrListGetAt(&loaded, i));
        }
    }
    // Reached on both outcomes, so a refused load releases the temporary list too.
    PtrListFree(&loaded);
    return io.Check(ok) && !io.Failed();
}

void SaveBeaconList(FieldWriter& io) {
    if (!BeaconList.items) PtrListInit(&BeaconList, 8);
    SaveObjectRefList(io, &BeaconList);
}

bool LoadBeaconList(FieldReader& io) {
    if (!BeaconList.items) PtrListInit(&BeaconList, 8);
    PtrList loaded{};
    PtrListInit(&loaded, 8);
    bool ok = LoadObjectRefList(io, &loaded) && PtrListCount(&loaded) < PtrListCount(&SpaceObjectList);
    // Each entry a distinct beacon in use.
    for (int32_t i = 0; ok && i < PtrListCount(&loaded); ++i) {
        const auto* const object = PtrListGetPtr<SpaceObject>(&loaded, i);
        // Kind letter and kind name must both match, and the null test comes first because the
        // others read through the pointer.
        ok = object && object->kindLetter == 'b' && std::strcmp(object->GetKindName(), "Beacon") == 0 &&
             object->lifeState == LifeNormal && PtrListIndexOf(&loaded, reinterpret_cast<uintptr_t>(object)) == i + 1;
    }
    if (ok) {
        if (!BeaconPool.items) PtrListInit(&BeaconPool, 8);
        // Whatever the list still holds came from a refused file: it goes back to the pool.
        for (int32_t i = 0; i < PtrListCount(&BeaconList); ++i) {
            const uintptr_t entry = PtrListGetAt(&BeaconList, i);
            if (PtrListIndexOf(&loaded, entry) == 0 && PtrListIndexOf(&BeaconPool, entry) == 0)
                PtrListAppend(&BeaconPool, entry);
        }
        // Must follow the loop above, which still needs the old entries.
        PtrListClear(&BeaconList);
        for (int32_t i = 0; i < PtrListCount(&loaded); ++i) {
            PtrListAppend(&BeaconList, PtrListGetAt(&loaded, i));
            PtrListRemoveValue(&BeaconPool, PtrListGetAt(&loaded, i));
        }
    }
    PtrListFree(&loaded);
    return io.Check(ok) && !io.Failed();
}
