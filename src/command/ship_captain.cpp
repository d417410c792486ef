#include "command/ship_captain.h"

#include <cstring>

#include "engine/field_io.h"
#include "galaxy/stars.h"
#include "shell/calendar.h"

PirateCaptain::PirateCaptain(int32_t star) : ShipCaptain(2, 2), nextUpgradeDate(GetCurrentDate()), homeStar(star) {
    std::memset(missionWork + PirateRouteLengthAt, 0xFF, 4);  // route length -1
}

void PirateCaptain::Save(FieldWriter& io) {
    Commander::Save(io);
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
}

bool PirateCaptain::Load(FieldReader& io) {
    if (!Commander::Load(io)) return false;
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
    return io.Check(homeStar >= 0 && homeStar < GetStarTableCount()) && !io.Failed();
}
