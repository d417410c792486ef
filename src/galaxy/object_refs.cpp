#include "galaxy/object_refs.h"

#include "engine/binary_io.h"
#include "galaxy/object_list.h"

void SaveObjectRef(FileWriter& file, const SpaceObject* object) {
    int32_t index = 0;
    if (object) {
        // IndexOf counts from 1; slot 0 of the list is the empty one.
        index = PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(object)) - 1;
        if (index < 0) index = 0;
    }
    file.U32(static_cast<uint32_t>(index));
}

SpaceObject* LoadObjectRef(FileReader& file) {
    const uint32_t index = file.U32();
    if (file.Failed() || index == 0 || index >= static_cast<uint32_t>(PtrListCount(&SpaceObjectList))) return nullptr;
    return PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(index));
}
