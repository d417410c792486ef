#include "galaxy/object_list.h"

#include <unordered_map>

#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"

PtrList SpaceObjectList = MakePtrList(200);
PtrList PendingDeleteList = MakePtrList(16);
PtrList PendingRemoveList = MakePtrList(16);

namespace {

uintptr_t Key(const SpaceObject* object) { return reinterpret_cast<uintptr_t>(object); }

// Each listed object's number, as of the list's items and count noted with it. A change made to
// the list by other means than the writes below shows as a different count or buffer, or as an
// entry that no longer holds the object, and the map is made again from the list.
struct ListNumbers {
    std::unordered_map<uintptr_t, int32_t> at;
    int32_t repeats = 0;  // entries that hold an object listed before them
    const uintptr_t* items = nullptr;
    int32_t count = -1;
};
ListNumbers gNumbers;

bool NumbersCurrent() {
    return gNumbers.count == SpaceObjectList.count && gNumbers.items == SpaceObjectList.items;
}

void NoteList() {
    gNumbers.items = SpaceObjectList.items;
    gNumbers.count = SpaceObjectList.count;
}

void RenumberList() {
    gNumbers.at.clear();
    gNumbers.repeats = 0;
    for (int32_t i = 0; i < SpaceObjectList.count; ++i)
        if (const uintptr_t entry = SpaceObjectList.items[i]) gNumbers.repeats += !gNumbers.at.emplace(entry, i).second;
    NoteList();
}

void AppendOnce(PtrList* list, const SpaceObject* object) {
    if (object && PtrListIndexOf(list, Key(object)) == 0) PtrListAppend(list, Key(object));
}

void RemoveEvery(PtrList* list, const SpaceObject* object) {
    while (PtrListRemoveValue(list, Key(object)) >= 0) {}
}

}  // namespace

int32_t ObjectListIndex(const SpaceObject* object) {
    if (!object) return 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const auto it = gNumbers.at.find(Key(object));
        const bool found = it != gNumbers.at.end() && it->second < SpaceObjectList.count &&
                           SpaceObjectList.items[it->second] == Key(object);
        if (found && NumbersCurrent()) return it->second;
        if (!found && NumbersCurrent()) return 0;
        RenumberList();
    }
    return 0;
}

void ObjectListClear() {
    PtrListClear(&SpaceObjectList);
    gNumbers.at.clear();
    gNumbers.repeats = 0;
    NoteList();
}

int32_t ObjectListAppend(SpaceObject* object) {
    const bool current = NumbersCurrent();
    const int32_t index = PtrListAppend(&SpaceObjectList, Key(object));
    if (current) {
        if (object) gNumbers.repeats += !gNumbers.at.emplace(Key(object), index).second;
        NoteList();
    }
    return index;
}

void ObjectListSet(int32_t index, SpaceObject* object) {
    const bool current = NumbersCurrent();
    const uintptr_t old = index < SpaceObjectList.count ? SpaceObjectList.items[index] : 0;
    PtrListSetAtGrow(&SpaceObjectList, index, Key(object));
    if (!current) return;
    // With an object listed twice, the numbers are made anew from the list when next asked.
    if (gNumbers.repeats > 0) {
        gNumbers.count = -1;
        return;
    }
    if (old) gNumbers.at.erase(old);
    if (object && !gNumbers.at.emplace(Key(object), index).second) {
        gNumbers.count = -1;
        return;
    }
    NoteList();
}

int32_t AddSpaceObject(SpaceObject* object) {
    if (PtrListCount(&SpaceObjectList) == 0) ObjectListAppend(nullptr);
    // Slot 0 of this list is the empty one, so a real entry is above 0.
    const int32_t existing = ObjectListIndex(object);
    return existing > 0 ? existing : ObjectListAppend(object);
}

void AddToDeleteList(SpaceObject* object) { AppendOnce(&PendingDeleteList, object); }

int32_t IsPendingDelete(const SpaceObject* object) {
    // A pointer kept past the deletion pass names nothing any more: it counts as deleted, and
    // the registry answers without reading it.
    if (!object) return 0;
    return !IsExistingObject(object) || OnDeleteList(object) ? 1 : 0;
}

bool OnDeleteList(const SpaceObject* object) { return PtrListIndexOf(&PendingDeleteList, Key(object)) != 0; }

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
    const int32_t index = ObjectListIndex(object);
    if (index > 0) ObjectListSet(index, nullptr);
}

bool IsListedObject(const SpaceObject* object) { return ObjectListIndex(object) != 0; }
