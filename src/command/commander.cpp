#include "command/commander.h"

#include "combat/attack_rules.h"
#include "galaxy/space_object.h"

int32_t Commander::MayAttack(SpaceObject* unit, SpaceObject* target) { return DefaultMayAttack(unit, target); }

int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other) {
    if (!unit) return 0;
    return unit->commander ? unit->commander->MayAttack(unit, other) : DefaultMayAttack(unit, other);
}
