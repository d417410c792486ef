#include "command/world_governor.h"

#include "engine/field_io.h"

namespace {

template <class Io>
void Fields(Io& io, WorldGovernor& g) {
    io.Field(g.combatMode);
    io.Check(g.combatMode >= 0 && g.combatMode <= 1);
    io.Field(g.playStyle);
    io.Check(g.playStyle >= 0 && g.playStyle <= 2);
}

}  // namespace

void WorldGovernor::Save(FieldWriter& io) { Fields(io, *this); }
bool WorldGovernor::Load(FieldReader& io) {
    Fields(io, *this);
    return !io.Failed();
}
