// The base targeting of a mounted weapon: its effective range and arc from where the unit stands,
// its hit chance at the set's target, and the start of an attack. The range modifiers of the
// target, its surroundings and the shooter's experience, and the gathering of contacts, come with
// the full targeting rules; until then a weapon reaches its plain range and gathers nothing.
#include <string_view>

#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/navigator.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"

namespace {

bool AngleBetween(int32_t angle, int32_t from, int32_t to) {
    angle = WrapDegrees(angle);
    if (to == 360) return true;
    return from <= to ? angle >= from && angle <= to : angle >= from || angle <= to;
}

}  // namespace

void WeaponComputeFiringParameters(Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    ComponentSet* const set = c.set;
    if (!set || !weapon) return;
    int32_t range = weapon->MaxRange();
    if (!HasCode(weapon, "Ram") && !(weapon->Flags() & 0x880)) range += weapon->MaxRange() * set->rangeBonus / 100;
    c.link = range < 0 ? 0 : range;
    c.geometry[3] = weapon->MinRange();
    const SpaceObject* const unit = set->unit;
    int32_t facing = set->bearing;
    if (unit && std::string_view(unit->GetKindName()) != "World") {
        const int32_t heading = unit->navigator ? unit->navigator->heading / 182 : 0;
        facing = WrapDegrees(heading + MountSideAngle(c.mountSide));
    }
    c.geometry[0] = facing;
    if (weapon->FireArc() == 360) {
        c.geometry[1] = 0;
        c.geometry[2] = 360;
    } else {
        c.geometry[1] = WrapDegrees(facing - (weapon->FireArc() >> 1));
        c.geometry[2] = WrapDegrees(c.geometry[1] + weapon->FireArc());
    }
}

void WeaponUpdateTargeting(Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    ComponentSet* const set = c.set;
    if (!set || !weapon) return;
    weapon->ComputeFiringParameters(c);
    SpaceObject* const target = set->target;
    const SpaceObject* const unit = set->unit;
    c.hitChance = 0;
    if (!target || !unit || !IsStateNormal(unit) || target->lifeState <= LifeLimbo) return;
    int32_t tx = 0, ty = 0;
    target->GetPosition(&tx, &ty);
    bool reach = tx == set->x && ty == set->y;
    if (!reach) reach = set->targetDistance <= c.link && AngleBetween(set->bearing, c.geometry[1], c.geometry[2]);
    if (reach && weapon->MinRange() != 0) reach = c.geometry[3] <= set->targetDistance;
    if (!reach || IsBlockedAgainst(target, unit)) return;
    int32_t chance = weapon->HitChance();
    if (chance == 0) {
        // An effective range of 0 with the target in reach leaves no distance to lose chance over.
        const int32_t fall = c.link != 0 ? 25 * set->targetDistance / c.link : 0;
        chance = weapon->targetRules & RulePointDefence ? 100 : 100 - fall;
    }
    c.hitChance = static_cast<uint8_t>(chance < 0 ? 0 : chance > 100 ? 100 : chance);
}

void WeaponGatherTargets(Component& c) { c.targetingWord = 0; }

bool WeaponOpenFire(Component& c, SpaceObject* target) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!c.set || !c.set->unit || !weapon || !target || !target->IsTargetable() || target->lifeState <= LifeLimbo)
        return false;
    int32_t showsHit = 0;
    const int32_t kind = weapon->AttackEffect(&showsHit);
    return StartAttack(c.set->unit, target, kind, weapon->soundCueSet, c.index, static_cast<uint8_t>(showsHit), 1) !=
           nullptr;
}
