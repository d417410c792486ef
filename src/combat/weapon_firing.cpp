// The base firing of a mounted weapon: the hit roll, the damage and the charge and rounds a shot
// spends, where it strikes, the landing of the hit and the sounds. The charge-fed damage spends
// the whole charge for now: sparing what a target cannot take comes with its probe of the target.
#include <algorithm>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/blast_damage.h"
#include "combat/hit_result.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"

namespace {

int32_t gOveruseAbility = -2;

// d split among s shots; a quotient of 0 from a nonzero d keeps d.
int32_t Split(int32_t d, int32_t s) {
    if (s <= 1) return d;
    const int32_t q = d / s;
    return q == 0 && d != 0 ? d : q;
}

AttackEvent* LastAttackOf(Component& c) {
    SpaceObject* const unit = c.set ? c.set->unit : nullptr;
    return unit ? GetAttackById(unit->lastAttackId) : nullptr;
}

void TargetBox(const AttackEvent* attack, Rect* box) {
    SpaceObject* const o = attack->target ? attack->target : attack->attacker;
    *box = Rect{0, 0, 0, 0};
    if (!o) return;
    *box = Rect{o->screenX, o->screenY, o->screenX, o->screenY};
    o->HitTest(o->screenX, o->screenY, box);
}

void RandomizeImpactPoint(AttackEvent* attack) {
    Rect box{};
    TargetBox(attack, &box);
    const int32_t hw = (box.x1 - box.x0 + 1) >> 1, hh = (box.y1 - box.y0 + 1) >> 1;
    attack->aimX = Random(hw + 1) - (hw >> 1);
    attack->aimY = Random(hh + 1) - (hh >> 1);
    attack->shotValue = GetGameTicks();
}

void JitterShotOffset(AttackEvent* attack) {
    attack->aimX += Random(3) - 1;
    attack->aimY += Random(3) - 1;
}

// A hit whose target has left the attack lands nowhere: the shot still ends.
void DeliverHit(AttackEvent* attack) {
    if (SpaceObject* const target = GetAttackTarget(attack)) target->OnAttacked(attack);
}

void AfterInterception(Component& c, AttackEvent* attack, bool blast) {
    if (IsInterceptedAttack(attack) && attack->hit.result == HitBlocked) {
        AimAtInterceptPoint(attack);
    } else if (blast) {
        attack->aimX = attack->aimY = 0;
        attack->shotValue = GetGameTicks();
    } else if (attack->hit.result == HitLanded) {
        AimOnHit(c);
    } else {
        AimOnMiss(c);
    }
}

}  // namespace

bool IsInterceptedAttack(const AttackEvent* attack) {
    return attack && CurrentAttackId != 0 && GetAttackById(CurrentAttackId) == attack;
}

bool WeaponFire(Component& c, AttackEvent* attack) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!c.set || !weapon || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(weapon->ShotDuration());
    int32_t used = 0;
    const int32_t damage = ComputeShotDamage(c, attack, &used);
    SpaceObject* const target = GetAttackTarget(attack);
    const int32_t chance = AdjustHitChance(c, target, c.hitChance);
    const bool hit = RandomPercent() <= chance;
    const bool blast = hit && weapon->BlastRadius() != 0;
    if (hit) {
        const int32_t side = GetAttackSide(attack->attacker, target);
        SetAttackHitResult(attack, side, damage, HitLanded, weapon->Flags() | (blast ? 0x4000u : 0u));
    } else {
        SetAttackHitResult(attack, 0, 0, HitMissed, weapon->Flags());
    }
    // An interceptable shot meets the target's point defence here once sets intercept.
    AfterInterception(c, attack, blast);
    ConsumeShot(c, used, 0);
    if (IsInterceptedAttack(attack)) LastHitTimer = weapon->ImpactStep();
    PlayAttackSounds(attack, CueFire);
    if (attack->attackerTimer != weapon->ImpactStep()) return false;
    DeliverHit(attack);
    if (weapon->BlastRadius() != 0 && attack->hit.result == HitLanded) ResolveBlast(c, attack);
    return true;
}

void WeaponShotUpdate(Component& c, AttackEvent* attack, int32_t final) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!c.set || !weapon || !attack) return;
    const int32_t impact = weapon->ImpactStep();
    if (impact == weapon->ShotDuration() || (final == 0 && attack->attackerTimer != impact)) {
        if (attack->attackerTimer < impact) ++attack->effectFrame;
    } else {
        PlayAttackSounds(attack, CueHit);
        DeliverHit(attack);
        ++attack->effectFrame;
        if (weapon->BlastRadius() != 0 && attack->hit.result == HitLanded) ResolveBlast(c, attack);
    }
    if (weapon->JitterAim() != 0) JitterShotOffset(attack);
}

void WeaponEndShot(Component& c, AttackEvent* attack) {
    if (c.set) PlayAttackSounds(attack, CueEnd);
}

int32_t ComputeShotDamage(Component& c, AttackEvent* attack, int32_t* used) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    *used = 0;
    if (!weapon) return 0;
    const bool intercepted = IsInterceptedAttack(attack);
    const int32_t s = GetShotsPerFiring(c);
    const bool notLast = s > 1 && c.shotsThisFiring < s - 1;
    if (weapon->ChargeNeeded() == 0) return weapon->RollDamage(&c, intercepted ? 1 : 0);
    if (weapon->FixedDamage() == 0) {
        if (intercepted) {
            const int32_t cap = attack->hit.flags & HitBoarding ? 10 : 1;
            const int32_t a = notLast ? Split(c.charge, s) : c.charge;
            *used = std::min(a, cap);
            return *used;
        }
        int32_t damage = weapon->RollDamage(&c, 0);
        *used = c.charge;
        if (notLast && !(damage / s == 0 && damage != 0)) {
            damage /= s;
            *used /= s;
        }
        return damage;
    }
    *used = s > 1 ? weapon->ChargeNeeded() / s : weapon->ChargeNeeded();
    if (!intercepted) return Split(weapon->RollDamage(&c, 0), s);
    int32_t damage = Split(weapon->RollDamage(&c, 1), s);
    const bool gunOrWave = IsClass(weapon, "Gun") || IsClass(weapon, "Wave");
    if (gunOrWave && damage > 2 && *used > 2) damage = *used = 2;
    return damage;
}

void ConsumeShot(Component& c, int32_t used, int32_t refundDivisor) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!weapon) return;
    const int32_t m = GetAmmoCapacity(c);
    if (m != 0 && ++c.roundsUsed >= m) {
        c.destroyed = 1;
        c.inactive = 1;
    }
    const int32_t need = weapon->ChargeNeeded();
    if (need != 0) c.charge -= used;
    ++c.shotsThisFiring;
    ++c.weaponState[0];
    const int32_t s = GetShotsPerFiring(c);
    if (s != 0 && c.shotsThisFiring >= s) c.inactive = 1;
    if (need == 0) return;
    if (refundDivisor != 0) c.charge = std::min(need, c.charge + (used + 3) / refundDivisor);
    if (weapon->FixedDamage() == 0 ? c.charge == 0 : (m == 0 && c.charge < need)) c.inactive = 1;
    if (c.weaponState[0] > s) {
        if (gOveruseAbility == -2) gOveruseAbility = FindSpecialAbility("#owd");
        const SpaceObject* const unit = c.set ? c.set->unit : nullptr;
        if (!(unit && gOveruseAbility >= 0 && UnitHasSpecialAbility(unit, gOveruseAbility)))
            weapon->AbsorbDamage(c, -1);
        c.shotsThisFiring = 1;
        c.weaponState[0] = 1;
        c.weaponState[1] = 1;
    }
}

int32_t AdjustHitChance(Component& c, SpaceObject* target, int32_t chance) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!target || !c.set || !c.set->unit || !weapon) return chance;
    if (target->kindFlags != KindMine) return chance;
    return chance / (weapon->targetRules & RulePointDefence ? 3 : 6);
}

void AimOnHit(Component& c) {
    AttackEvent* const attack = LastAttackOf(c);
    if (!attack) return;
    if (attack->shotValue == 0) RandomizeImpactPoint(attack);
    attack->shotValue = GetGameTicks();
}

void AimOnMiss(Component& c) {
    AttackEvent* const attack = LastAttackOf(c);
    if (!attack) return;
    Rect box{};
    TargetBox(attack, &box);
    const int32_t cx = (box.x0 + box.x1) >> 1, cy = (box.y0 + box.y1) >> 1;
    attack->aimX = Random(2) ? (box.x1 - cx) + 1 + Random(5) : -((cx - box.x0) + 1 + Random(5));
    attack->aimY = Random(2) ? (box.y1 - cy) + 1 + Random(5) : -((cy - box.y0) + 1 + Random(5));
}

void AimAtInterceptPoint(AttackEvent* attack) {
    if (!attack || !attack->attacker || !attack->target) return;
    attack->shotValue = GetGameTicks();
    int32_t ax = 0, ay = 0, tx = 0, ty = 0;
    attack->attacker->GetPosition(&ax, &ay);
    attack->target->GetPosition(&tx, &ty);
    const SpaceObject* const a = attack->attacker;
    if (IsKind(a, "Standoff") || IsKind(a, "Bomb") || IsKind(a, "Mine")) {
        attack->aimX = ax;
        attack->aimY = ay;
        return;
    }
    attack->aimX = (ax + tx) / 2 - tx;
    attack->aimY = (ay + ty) / 2 - ty;
}

int32_t WeaponInterceptChance(Component& c, AttackEvent* incoming) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!weapon || weapon->InterceptStrength() == 0 || !incoming) return 0;
    const bool ready = weapon->ChargeNeeded() == 0 ||
                       (weapon->FixedDamage() == 0 ? c.charge != 0 : c.charge == weapon->ChargeNeeded());
    if (!ready || c.inactive) return 0;
    // Only a shot at this unit's own set target can be met; the arc and the abilities that
    // sharpen the chance come with the interception of a set.
    const SpaceObject* const defended = GetAttackTarget(incoming);
    const SpaceObject* const shooter = incoming->attacker;
    if (!defended || !shooter || !shooter->componentSet || shooter->componentSet->target != defended) return 0;
    return std::min(weapon->InterceptStrength(), 100);
}
