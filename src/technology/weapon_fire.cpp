/*
 * Fires the weapon selected in a component set by building its "Fire" row and passing the button
 * event to that row's handler.
 */
#include "technology/weapon_fire.h"

#include "command/commander.h"
#include "command/fire_target.h"
#include "galaxy/space_object.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// Must equal the NoWeapon of weapon_set.cpp, which writes this value to clear the selection.
constexpr int32_t NoWeapon = 99;

// The fire row the selected weapon offers; rebuilt at every shot.
PtrList gFireRows{};

}  // namespace

uint32_t FireSelectedWeapon(ComponentSet* set, Button* button, uint32_t type) {
    if (!set || set->selectedWeapon == NoWeapon) return 0;
    Component* const weapon = GetComponent(set, set->selectedWeapon);
    if (!weapon || !weapon->inUse) return 0;
    ReleaseActionHandlers(&gFireRows);
    if (const TechnologyItem* const item = ComponentType(*weapon)) item->AddActionButton("Fire", &gFireRows, *weapon);
    ActionHandler* const row = ActionHandlerAt(&gFireRows, 0);
    const uint32_t handled = row ? row->OnEvent(button, type) : 0;
    // The commander takes its combat turn even when the row answered 0.
    if (SpaceObject* const unit = set->unit; unit && unit->commander) {
        unit->commander->reselectRequest = 1;
        CommanderCombatTurn(unit);
    }
    return handled;
}
