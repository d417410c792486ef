#include "command/ship_captain.h"

#include "engine/field_io.h"

namespace {

template <class Io>
void Fields(Io& io, ShipCaptain& c) {
    io.Field(c.combatMode);
    io.Check(c.combatMode >= 0 && c.combatMode <= 2);
    io.Field(c.playStyle);
    io.Check(c.playStyle >= 0 && c.playStyle <= 2);
    io.Field(c.researchStamp);
}

template <class Io>
void Fields(Io& io, PirateCaptain& c) {
    io.Field(c.homeStar);
}

}  // namespace

void ShipCaptain::Save(FieldWriter& io) { Fields(io, *this); }
bool ShipCaptain::Load(FieldReader& io) {
    Fields(io, *this);
    return !io.Failed();
}

void PirateCaptain::Save(FieldWriter& io) { Fields(io, *this); }
bool PirateCaptain::Load(FieldReader& io) {
    Fields(io, *this);
    return !io.Failed();
}
