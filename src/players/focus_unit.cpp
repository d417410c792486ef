#include "players/focus_unit.h"

#include "galaxy/space_object.h"

namespace {
SpaceObject* gFocusUnit = nullptr;
SpaceObject* gPreviousFocusUnit = nullptr;
}  // namespace

SpaceObject* GetFocusUnit() { return IsLiveObject(gFocusUnit) ? gFocusUnit : nullptr; }

SpaceObject* GetPreviousFocusUnit() { return IsLiveObject(gPreviousFocusUnit) ? gPreviousFocusUnit : nullptr; }

void SetFocusUnit(SpaceObject* unit) {
    if (unit == gFocusUnit) return;
    gPreviousFocusUnit = gFocusUnit;
    gFocusUnit = unit;
}

void ClearFocusUnits() {
    gFocusUnit = nullptr;
    gPreviousFocusUnit = nullptr;
}
