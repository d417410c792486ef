#include "players/hail_state.h"

#include "engine/field_io.h"
#include "galaxy/object_refs.h"
#include "players/speaker_styles.h"

namespace {

template <class Io>
void Fields(Io& io, HailState& hail) {
    io.Field(hail.value);
    ObjectRefField(io, hail.hailedUnit);
    io.Field(hail.requestCount);
    io.Field(hail.handledCount);
}

}  // namespace

void SaveHailState(FieldWriter& io, HailState& hail) { Fields(io, hail); }

bool LoadHailState(FieldReader& io, HailState& hail) {
    Fields(io, hail);
    return io.Check(hail.value < static_cast<uint32_t>(SpeakerStyleCount)) && !io.Failed();
}

void RequestHail(HailState*, SpaceObject*, SpaceObject*) {}
