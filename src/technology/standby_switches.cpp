/*
 * Reads and sets the fire restrictions kept on a component set. The standby functions share one
 * helper that takes the flag as a member pointer, while the point-defence one works on a single
 * bit of the flags byte. Each set ends in ReplanPromptedFire, even when the value stays the same;
 * a null set reads as 0.
 */
#include "technology/standby_switches.h"

#include "command/commander.h"
#include "command/fire_target.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/prompts.h"
#include "technology/component_set.h"

// Acts only for a human player's unit that GetPromptUnitState1 returns and that has a commander.
// The reselect request is raised first, so it is already in place during the combat turn.
void ReplanPromptedFire(ComponentSet* set) {
    SpaceObject* const unit = set ? set->unit : nullptr;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (player && player->human && unit == GetPromptUnitState1() && unit->commander) {
        unit->commander->reselectRequest = 1;
        CommanderCombatTurn(unit);
    }
}

namespace {

// Any nonzero value other than ReadSwitch is stored as 1, so passing 5 stores and returns 1.
int32_t Switch(ComponentSet* set, uint8_t ComponentSet::*flag, int32_t value) {
    if (!set) return 0;
    if (value != ReadSwitch) {
        set->*flag = value != 0 ? 1 : 0;
        ReplanPromptedFire(set);
    }
    return set->*flag;
}

}  // namespace

int32_t FightersStandby(ComponentSet* set, int32_t value) {
    SpaceObject* const unit = set ? set->unit : nullptr;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    // A human's ship holding position in a fight comes to a full stop toward the hook once its
    // fighters stand by, so its captain's fight handling takes over.
    if (set && value != ReadSwitch && !set->fightersOnStandby && value && player && player->human && unit->commander &&
        GetCombatMode(unit) != 0 && unit->navigator && unit->navigator->orderKind == NavOrderHoldPosition &&
        unit->HasContacts(0)) {
        const Destination* const hook = GetHookedObject();
        SetNavOrder(unit->navigator.get(), NavOrderFullStop, hook ? *hook : Destination{});
    }
    // The flag is written after the order, because the test above needs its old value: setting it
    // on again gives no second stop.
    return Switch(set, &ComponentSet::fightersOnStandby, value);
}

int32_t StandoffsStandby(ComponentSet* set, int32_t value) {
    return Switch(set, &ComponentSet::standoffsOnStandby, value);
}

int32_t InterstellarsStandby(ComponentSet* set, int32_t value) {
    return Switch(set, &ComponentSet::interstellarsOnStandby, value);
}

int32_t AssaultPodsStandby(ComponentSet* set, int32_t value) {
    return Switch(set, &ComponentSet::assaultPodsOnStandby, value);
}

int32_t PointDefenseRestriction(ComponentSet* set, int32_t value) {
    if (!set) return 0;
    if (value != ReadSwitch) {
        // Only this bit changes; the other bits of flags keep their values.
        if (value) set->flags |= PointDefenseRestrictedFlag;
        else set->flags &= static_cast<uint8_t>(~PointDefenseRestrictedFlag);
        ReplanPromptedFire(set);
    }
    return set->flags & PointDefenseRestrictedFlag;
}
