#include "galaxy/object_refs.h"

#include "engine/binary_io.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"

namespace {

uint32_t ObjectIndex(const SpaceObject* object) {
    int32_t index = 0;
    if (object) {
        // IndexOf counts from 1; slot 0 of the list is the empty one.
        index = PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(object)) - 1;
        if (index < 0) index = 0;
    }
    return static_cast<uint32_t>(index);
}

SpaceObject* ObjectAt(uint32_t index, bool failed) {
    if (failed || index == 0 || index >= static_cast<uint32_t>(PtrListCount(&SpaceObjectList))) return nullptr;
    return PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(index));
}

}  // namespace

void SaveObjectRef(FileWriter& file, const SpaceObject* object) { file.U32(ObjectIndex(object)); }

SpaceObject* LoadObjectRef(FileReader& file) {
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
