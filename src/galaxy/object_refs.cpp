/*
 * Turns object pointers into 32-bit positions in SpaceObjectList and back, for single references,
 * destinations, lists and arrays. Writers get the position from ObjectIndex and readers resolve it
 * through ObjectAt, so the list must hold the same numbering at load as it did at save. Read
 * errors collect in the reader: a failed reference comes back as none, and the list and array
 * loaders report the failure at their end.
 */
#include "galaxy/object_refs.h"

#include <cstring>

#include "command/destination.h"
#include "engine/binary_io.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"

namespace {

// Larger arrays than this are not the game's: a player or prompt table has far fewer slots.
constexpr uint32_t MaxArraySlots = 4096;

// An object in slot 7 is reported as 8 and becomes 7. One that is not listed is reported as 0,
// becomes -1 and is saved as 0, the same as no object.
uint32_t ObjectIndex(const SpaceObject* object) {
    int32_t index = 0;
    if (object) {
        // IndexOf counts from 1; slot 0 of the list is the empty one.
        index = PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(object)) - 1;
        if (index < 0) index = 0;
    }
    return static_cast<uint32_t>(index);
}

bool InList(uint32_t index) { return index < static_cast<uint32_t>(PtrListCount(&SpaceObjectList)); }

// A number past the list quietly becomes none here and does not fail the read. LoadObjectRefOfKind
// is the stricter way in.
SpaceObject* ObjectAt(uint32_t index, bool failed) {
    if (failed || index == 0 || !InList(index)) return nullptr;
    return PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(index));
}

uint32_t ReadCount(FieldReader& io) {
    uint32_t count = 0;
    io.Field(count);
    // Every entry takes four bytes: a larger count than the data left is a damaged file.
    io.Check(io.Has(static_cast<uint64_t>(count) * 4));
    return io.Failed() ? 0 : count;
}

}  // namespace

uint32_t ObjectRefIndex(const SpaceObject* object) { return ObjectIndex(object); }

void SaveObjectRef(FileWriter& file, const SpaceObject* object) { file.U32(ObjectIndex(object)); }

SpaceObject* LoadObjectRef(FileReader& file) {
    // Read in a statement of its own, because the order in which call arguments are evaluated is
    // not fixed and Failed() must be asked after the read.
    const uint32_t index = file.U32();
    return ObjectAt(index, file.Failed());
}

void SaveObjectRef(FieldWriter& io, const SpaceObject* object) {
    uint32_t index = ObjectIndex(object);
    io.Field(index);
}

SpaceObject* LoadObjectRef(FieldReader& io) {
    uint32_t index = 0;
    io.Field(index);
    return ObjectAt(index, io.Failed());
}

SpaceObject* LoadObjectRefOfKind(FieldReader& io, const char* kindName) {
    uint32_t index = 0;
    io.Field(index);
    // Tested before ObjectAt, which would turn a number past the list into none without refusing
    // it. A 0 passes as long as the list has its empty slot.
    if (!io.Check(InList(index))) return nullptr;
    SpaceObject* const object = ObjectAt(index, io.Failed());
    if (!object) return nullptr;
    return io.Check(std::strcmp(object->GetKindName(), kindName) == 0) ? object : nullptr;
}

// One field order serves both directions, so saving and loading cannot drift apart. Moving or
// resizing a field here changes the file layout.
template <class Io>
void DestinationFields(Io& io, Destination& d) {
    ObjectRefField(io, d.object);
    io.Field(d.serial);
    io.Field(d.x);
    io.Field(d.y);
    io.template As<int16_t>(d.star);
    io.Field(d.param);
}

void SaveDestination(FieldWriter& io, const Destination& destination) {
    // The shared visitor takes a reference it may write to, so the const original is copied first.
    Destination copy = destination;
    DestinationFields(io, copy);
}

bool LoadDestination(FieldReader& io, Destination* destination) {
    // The fields are read straight into the caller's destination, which may be partly changed when
    // this returns false.
    DestinationFields(io, *destination);
    return !io.Failed();
}

void RefreshDestination(Destination* destination) {
    // Without an object the stored coordinates and star are the destination itself and stay as
    // they are.
    if (!destination->object) return;
    destination->object->GetPosition(&destination->x, &destination->y);
    destination->star = destination->object->GetStarIndex();
}

void SaveObjectRefList(FieldWriter& io, const PtrList* list) {
    uint32_t count = static_cast<uint32_t>(PtrListCount(list));
    io.Field(count);
    for (int32_t i = 0; i < PtrListCount(list); ++i) SaveObjectRef(io, PtrListGetPtr<SpaceObject>(list, i));
}

bool LoadObjectRefList(FieldReader& io, PtrList* list) {
    const uint32_t count = ReadCount(io);
    // Cleared even when the count was refused, so a failed load does not leave old entries behind.
    PtrListClear(list);
    for (uint32_t i = 0; i < count; ++i)
        PtrListSetAtGrow(list, static_cast<int32_t>(i), reinterpret_cast<uintptr_t>(LoadObjectRef(io)));
    return !io.Failed();
}

void SaveIntList(FieldWriter& io, const PtrList* list) {
    uint32_t count = static_cast<uint32_t>(PtrListCount(list));
    io.Field(count);
    for (int32_t i = 0; i < PtrListCount(list); ++i) {
        // Only the low 32 bits are saved, and loading fills the upper bits with zeros. Where
        // entries are 64 bits wide, a stored -1 comes back as 4294967295.
        uint32_t value = static_cast<uint32_t>(PtrListGetAt(list, i));
        io.Field(value);
    }
}

bool LoadIntList(FieldReader& io, PtrList* list) {
    const uint32_t count = ReadCount(io);
    PtrListClear(list);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        io.Field(value);
        PtrListSetAtGrow(list, static_cast<int32_t>(i), value);
    }
    return !io.Failed();
}

void SaveObjectRefArray(FieldWriter& io, const PtrArray* array) {
    uint32_t used = static_cast<uint32_t>(array->used);
    io.Field(used);
    for (int32_t i = 0; i < array->used; ++i) SaveObjectRef(io, static_cast<SpaceObject*>(PtrArrayGetAt(array, i)));
}

bool LoadObjectRefArray(FieldReader& io, PtrArray* array) {
    const uint32_t used = ReadCount(io);
    // Limits how far a count from the file can grow the array. A refusal here leaves the array
    // untouched.
    if (!io.Check(used <= MaxArraySlots)) return false;
    for (uint32_t i = 0; i < used; ++i) PtrArraySetAtGrow(array, static_cast<int32_t>(i), LoadObjectRef(io));
    // The array is not cleared beforehand, so this also drops old slots: with five in use and
    // three loaded, the last two no longer count.
    array->used = static_cast<int32_t>(used);
    return !io.Failed();
}

void SaveIntArray(FieldWriter& io, const PtrArray* array) {
    uint32_t used = static_cast<uint32_t>(array->used);
    io.Field(used);
    for (int32_t i = 0; i < array->used; ++i) {
        // The slot's pointer value is itself the number and is never followed.
        uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(PtrArrayGetAt(array, i)));
        io.Field(value);
    }
}

bool LoadIntArray(FieldReader& io, PtrArray* array) {
    const uint32_t used = ReadCount(io);
    if (!io.Check(used <= MaxArraySlots)) return false;
    for (uint32_t i = 0; i < used; ++i) {
        uint32_t value = 0;
        io.Field(value);
        PtrArraySetAtGrow(array, static_cast<int32_t>(i), reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
    }
    array->used = static_cast<int32_t>(used);
    return !io.Failed();
}
