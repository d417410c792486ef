#include "galaxy/object_list.h"

#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"

PtrList SpaceObjectList = MakePtrList(200);
PtrList PendingDeleteList = MakePtrList(16);
PtrList PendingRemoveList = MakePtrList(16);

namespace {

uintptr_t Key(const SpaceObject* object) { return reinterpret_cast<uintptr_t>(object); }

void AppendOnce(PtrList* list, const SpaceObject* object) {
    if (object && PtrListIndexOf(list, Key(object)) == 0) PtrListAppend(list, Key(object));
}

void RemoveEvery(PtrList* list, const SpaceObject* object) {
    while (PtrListRemoveValue(list, Key(object)) >= 0) {}
}

}  // namespace

int32_t AddSpaceObject(SpaceObject* object) {
    if (PtrListCount(&SpaceObjectList) == 0) PtrListAppend(&SpaceObjectList, 0);
    // IndexOf counts from 1; slot 0 of this list is the empty one, so a real entry is above 0.
    const int32_t existing = PtrListIndexOf(&SpaceObjectList, Key(object)) - 1;
    return existing > 0 ? existing : PtrListAppend(&SpaceObjectList, Key(object));
}

void AddToDeleteList(SpaceObject* object) { AppendOnce(&PendingDeleteList, object); }

int32_t IsPendingDelete(const SpaceObject* object) {
    // A pointer kept past the deletion pass names nothing any more: it counts as deleted, and
    // the registry answers without reading it.
    if (!object) return 0;
    return !IsExistingObject(object) || PtrListIndexOf(&PendingDeleteList, Key(object)) != 0 ? 1 : 0;
}

void AddToRemoveList(SpaceObject* object) { AppendOnce(&PendingRemoveList, object); }

void FlushRemoveList() {
    for (int32_t i = 0; i < PtrListCount(&PendingRemoveList); ++i)
        AppendOnce(&PendingDeleteList, PtrListGetPtr<SpaceObject>(&PendingRemoveList, i));
    PtrListClear(&PendingRemoveList);
}

void DeletePendingObjects(int32_t force) {
    // The list entry is cleared before the object goes, so its destructor finds nothing to undo.
    for (int32_t i = 0; i < PtrListCount(&PendingDeleteList); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&PendingDeleteList, i);
        if (!object || (object->pooled && !force)) continue;
        PtrListSetAtGrow(&PendingDeleteList, i, 0);
        delete object;
    }
    PtrListClear(&PendingDeleteList);
}

void ForgetSpaceObject(const SpaceObject* object) {
    RemoveEvery(&PendingDeleteList, object);
    RemoveEvery(&PendingRemoveList, object);
    // The entry keeps its place: the numbers of the others are what saved references use.
    const int32_t index = PtrListIndexOf(&SpaceObjectList, Key(object)) - 1;
    if (index > 0) PtrListSetAtGrow(&SpaceObjectList, index, 0);
}

bool IsListedObject(const SpaceObject* object) {
    return object && PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(object)) != 0;
}
