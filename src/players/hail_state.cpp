#include "players/hail_state.h"

#include "engine/field_io.h"
#include "galaxy/object_refs.h"

void SaveHailState(FieldWriter& io, HailState& hail) { ObjectRefField(io, hail.hailedUnit); }

bool LoadHailState(FieldReader& io, HailState& hail) {
    ObjectRefField(io, hail.hailedUnit);
    return !io.Failed();
}
