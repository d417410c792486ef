/*
 * Holds the damage, charging and bookkeeping steps that the item types call from their own
 * methods. They change the component, its set and its commander, and switching off is normally
 * left to the type so that its sums follow.
 */
#include "technology/components/family_rules.h"

#include <algorithm>

#include "command/commander.h"
#include "galaxy/space_object.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

SpaceObject* ComponentUnit(const Component& component) { return component.set ? component.set->unit : nullptr; }

Commander* ComponentCommander(const Component& component) {
    SpaceObject* const unit = ComponentUnit(component);
    return unit ? unit->commander.get() : nullptr;
}

int32_t TakeComponentDamage(const TechnologyItem& type, Component& component, int32_t hits, bool directly) {
    // At least 1, because it divides below.
    const int32_t unitDamage = std::max(type.DamageUnit(), 1);
    int32_t amount = hits * unitDamage;
    const int32_t room = std::max(type.Durability() - component.damage, 0);
    int32_t passed = 0;
    if (room < amount) {
        // With 5 hits of 10 each and room for 30, 30 is taken and (50 - 30) / 10 = 2 hits pass on;
        // a remainder below one unit is lost.
        passed = (amount - room) / unitDamage;
        amount = room;
    }
    component.damage += amount;
    if (component.damage != 0 && ComponentFailureCheck(component, amount)) {
        if (directly) component.inactive = 1;
        else type.SetInactive(component, 1);
    }
    return passed;
}

int32_t ChargeFromPool(const TechnologyItem& type, Component& component) {
    ComponentSet* const set = component.set;
    // Requires a set. Lacking 30 with 12 available, the component takes 12 and 18 is returned; a
    // negative pool gives nothing.
    const int32_t need = std::clamp(type.ChargeNeeded() - component.charge, 0, std::max(set->energyAvailable, 0));
    component.charge += need;
    set->energyAvailable -= need;
    return type.ChargeNeeded() - component.charge;
}

void BookUnmetCharge(Component& component, int32_t missing, int16_t Commander::*total) {
    Commander* const commander = ComponentCommander(component);
    if (!commander) return;
    // The amount goes into the family's own total and into the common counter.
    commander->*total = static_cast<int16_t>(commander->*total + missing);
    commander->energyCounters[0] = static_cast<int16_t>(commander->energyCounters[0] + missing);
}
