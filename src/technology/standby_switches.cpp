#include "technology/standby_switches.h"

#include "command/commander.h"
#include "command/fire_target.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"
#include "technology/component_set.h"

namespace {

// The human's unit being prompted re-plans its fire at once.
void ReplanPromptedFire(ComponentSet* set) {
    SpaceObject* const unit = set->unit;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (player && player->human && unit == GetPromptUnitState1() && unit->commander) {
        unit->commander->reselectRequest = 1;
        CommanderCombatTurn(unit);
    }
}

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
    return Switch(set, &ComponentSet::fightersOnStandby, value);
}

int32_t StandoffsStandby(ComponentSet* set, int32_t value) {
    return Switch(set, &ComponentSet::standoffsOnStandby, value);
}

int32_t InterstellarsStandby(ComponentSet* set, int32_t value) {
    return Switch(set, &ComponentSet::interstellarsOnStandby, value);
}

int32_t PointDefenseRestriction(ComponentSet* set, int32_t value) {
    if (!set) return 0;
    if (value != ReadSwitch) {
        if (value) set->flags |= PointDefenseRestrictedFlag;
        else set->flags &= static_cast<uint8_t>(~PointDefenseRestrictedFlag);
        ReplanPromptedFire(set);
    }
    return set->flags & PointDefenseRestrictedFlag;
}
