// What the drives give the navigator: its speed, its manoeuvre speed and the stranded test.
#include <algorithm>
#include <string_view>

#include "command/navigation/navigator.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"

void UpdateDriveSpeeds(Navigator* navigator, SpaceObject* unit) {
    // Without a component set the earlier speeds stay as they are.
    if (!navigator || !unit || !unit->componentSet) return;
    ComponentSet* const set = unit->componentSet.get();
    int32_t speed = 0;
    int32_t second = 0;
    for (const int8_t entry : GetCategoryList(set, ListDrives)) {
        const Component* const c = GetComponent(set, entry);
        const auto* const drive = c ? dynamic_cast<const DriveType*>(ComponentType(*c)) : nullptr;
        if (!drive || c->destroyed) continue;
        // Counted before the inactive test: a drive switched off still lends its manoeuvre value
        // but adds no thrust. A destroyed drive gives neither.
        second = std::max(second, drive->DriveManoeuvreSpeed());
        if (!c->inactive) speed += drive->DriveThrust();
    }
    // Taken off once, from the best value: 200 on a hull of class 3 loses 200 * 3 * 5 / 100 = 30
    // and leaves 170.
    if (const auto* const ship = dynamic_cast<const Starship*>(unit)) second -= second * ship->hullClass * 5 / 100;
    navigator->speed = speed;
    navigator->manoeuvreSpeed = second;
}

int32_t IsOwnerStranded(SpaceObject* unit) { return IsStranded(unit, unit); }

void ResetStrandedCache(SpaceObject* unit) {
    // UINT32_MAX stands for no date, so the next test is made afresh even on a date already
    // answered.
    if (unit && unit->navigator) unit->navigator->strandedDate = UINT32_MAX;
}
