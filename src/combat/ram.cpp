/*
 * Turns a ship's own movement into an attack. UpdateTargeting leaves a hit chance in the component
 * and GatherTargets counts what is in reach; Fire rolls against that chance and settles side and
 * damage at once, but does not yet touch the target. ShotUpdate then moves the unit out and back
 * by the lunge Fire stored in the navigator and hands the attack to the target. EndShot puts the
 * unit back in its place and, after a hit, throws both parties along the rammer's heading.
 */
#include "combat/ram.h"

#include <cstdlib>

#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "combat/weapon_display.h"
#include "combat/weapon_targeting.h"
#include "command/commander.h"
#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/circles.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

constexpr uint32_t RamFitted = 0x2000000;
// Either bit alone spares a unit the throw in EndShot.
constexpr uint32_t HeldInPlace = 0x300;  // Ram Shields, Invincible Shields

WeaponConstants RamConstants() {
    WeaponConstants k;
    k.name = "Ram";
    k.size = 0;
    k.repairable = 0;
    k.fixedDamage = 0;
    k.maxRange = 20;
    k.fireArc = 50;
    k.roll = DamageRoll::HullClass;
    k.flags = HitRam;
    k.shotDuration = 10;
    k.impactStep = 5;
    k.targetRules = 30;
    k.targetKinds = 0;
    k.soundCueSet = 25;
    return k;
}

// A kind listed here gets a hit chance of 0 and is not gathered as a target. Ports are turned away
// separately, in GatherTargets.
bool NeverRammed(const SpaceObject* o) {
    return IsKind(o, "Fighter") || IsKind(o, "Sentry") || IsKind(o, "Standoff") || IsKind(o, "Bomb") ||
           IsKind(o, "Mine");
}

SpaceObject* UnitOf(const Component& c) { return c.set ? c.set->unit : nullptr; }

}  // namespace

RamType::RamType() : WeaponType("Ram", RamConstants()) {}

void RamType::OnInstall(Component& c) const {
    if (!c.set) return;
    SpaceObject* const unit = UnitOf(c);
    // Without a unit, or on one that is not a vessel, the ram goes in inactive; on a vessel the
    // flag keeps its value.
    c.inactive = unit && unit->IsVessel() ? c.inactive : 1;
    // Always a forward weapon.
    c.mountSide = 0;
    ++c.set->weaponsPerSide[0];
    if (unit) unit->unitFlags |= RamFitted;
}

void RamType::OnRemove(Component& c) const {
    if (!c.set) return;
    // The install counted the ram among the forward weapons; the count goes with it.
    if (c.set->weaponsPerSide[0] > 0) --c.set->weaponsPerSide[0];
    if (SpaceObject* const unit = UnitOf(c)) unit->unitFlags &= ~RamFitted;
}

void RamType::Update(Component& c, int32_t phase) const {
    SpaceObject* const unit = UnitOf(c);
    if (phase != 0 || !unit || !IsStateNormal(unit)) return;
    c.set->targetClasses |= targetKinds;
    // A ram only works on a moving ship.
    if (unit->navigator) c.inactive = unit->navigator->speed == 0 ? 1 : 0;
}

void RamType::UpdateTargeting(Component& c, int32_t, int32_t) const {
    ComputeFiringParameters(c);
    ComponentSet* const set = c.set;
    SpaceObject* const unit = UnitOf(c);
    SpaceObject* const target = set ? set->target : nullptr;
    // Zero stands unless the tests below pass, so the chance against an earlier target does not
    // linger.
    c.hitChance = 0;
    if (!target || !unit || !IsStateNormal(unit) || target->lifeState == LifeLimbo) return;
    int32_t tx = 0, ty = 0;
    target->GetPosition(&tx, &ty);
    // On the very same point there is no meaningful bearing, so that counts as in reach; elsewhere
    // both distance and arc must fit.
    const bool reach = (tx == set->x && ty == set->y) ||
                       (set->targetDistance <= c.link &&
                        AngleInArc(WrapDegrees(set->bearing), c.geometry[1], c.geometry[2]));
    if (!reach || NeverRammed(target) || target->IsCelestialBody() || IsBlockedAgainst(target, unit)) return;
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    const int32_t heading = unit->navigator ? NavigatorHeading(unit->navigator.get(), -999) : 0;
    // The angle off the bow is folded to a signed one: a difference of 350 becomes -10 and gives a
    // chance of 70 - 10 = 60. Dead ahead gives 70, and from 40 degrees off the floor of 30 holds.
    int32_t d = WrapDegrees(Atan2Deg(ux, uy, tx, ty) - heading);
    if (d >= 180) d -= 360;
    const int32_t chance = 70 - std::abs(d);
    c.hitChance = static_cast<uint8_t>(chance < 30 ? 30 : chance);
}

int32_t RamType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& c) const {
    SpaceObject* const unit = UnitOf(c);
    if (!IsComponentUnitInFocus(c) || !unit || !unit->IsVessel()) return 0;
    return DrawWeaponRangeArc(canvas, x, y, mode, c);
}

void RamType::GatherTargets(Component& c) const {
    // Cleared before the early return, so a unit that is jumping, standing still or out of its
    // normal state shows no targets.
    c.targetingWord = 0;
    SpaceObject* const unit = UnitOf(c);
    if (!unit || IsUnitJumping(unit) || c.inactive || !IsStateNormal(unit)) return;
    ComponentSet* const set = c.set;
    SpaceObject* const kept = set->target;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    int32_t count = 0;
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || NeverRammed(o) || IsKind(o, "Port") || o->lifeState <= LifeLimbo || !UnitMayAttack(unit, o))
            continue;
        // ComputeFiringParameters takes no target, so each candidate is made the unit's combat
        // target before it is measured. The kept target must be put back after the loop and the
        // parameters worked out again for it.
        unit->SetCombatTarget(o);
        ComputeFiringParameters(c);
        if (!IsBlockedAgainst(o, unit) && TargetInReach(c, o)) {
            // An index of 0 means not yet listed. A target already on the shared list is not added
            // twice but still counts for this ram.
            if (PtrListIndexOf(&set->targets, reinterpret_cast<uintptr_t>(o)) == 0) PtrListAppendPtr(&set->targets, o);
            ++count;
        }
    }
    if (set->target != kept) {
        unit->SetCombatTarget(kept);
        ComputeFiringParameters(c);
    }
    c.targetingWord = static_cast<int16_t>(count);
}

int32_t RamType::RollDamage(const Component* c, int32_t) const {
    if (!c || !c->set) return 0;
    const Starship* const ship = AsStarship(c->set->unit);
    // The halving drops the remainder: hull class 5 gives 2 + 3 = 5. A unit that is not a starship
    // gives 3.
    return (ship ? StarshipHullClass(ship) : 0) / 2 + 3;
}

bool RamType::Fire(Component& c, AttackEvent* attack) const {
    if (!c.set || !attack) return false;
    SpaceObject* const unit = UnitOf(c);
    SpaceObject* const target = GetAttackTarget(attack);
    // ShotUpdate measures the progress of the lunge from this starting value.
    attack->attackerTimer = static_cast<int16_t>(ShotDuration());
    // A roll equal to the chance still hits.
    if (c.hitChance < RandomPercent()) {
        SetAttackHitResult(attack, 0, 0, 0, 0);
    } else {
        const int32_t base = RollDamage(&c, 0);
        const int32_t side = GetAttackSide(attack->attacker, target);
        // With a base of 5 the target takes 10 on side 0, 20 on side 1 and 40 on the others, while
        // the rammer is charged the bare 5.
        const int32_t damage = base * (side == 0 ? 2 : side == 1 ? 4 : 8);
        SetAttackHitResult(attack, side, damage, HitLanded, HitRam);
        AimOnHit(c);
        ReportDamage(unit, RollDamage(&c, 0), CauseRamming, nullptr);
        PlayAttackSounds(attack, 0x1000);
    }
    // It needs the unit to move again.
    c.inactive = 1;
    if (Navigator* const nav = unit ? unit->navigator.get() : nullptr) {
        NavigatorStop(nav, unit);
        int32_t ux = 0, uy = 0, tx = 0, ty = 0;
        unit->GetPosition(&ux, &uy);
        if (target) target->GetPosition(&tx, &ty);
        else tx = ux, ty = uy;
        // A quarter of the gap for each step, rounded toward zero: a target 18 to the right gives
        // 4. With no target both points are the same and the lunge is zero.
        nav->lungeX = (tx - ux) / 4;
        nav->lungeY = (ty - uy) / 4;
        if (attack->hit.result & HitLanded) NavigatorHeading(nav, Atan2Deg(ux, uy, tx, ty));
    }
    return false;
}

void RamType::ShotUpdate(Component& c, AttackEvent* attack, int32_t final) const {
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !attack) return;
    if (!final) {
        const Navigator* const nav = unit->navigator.get();
        const int32_t elapsed = ShotDuration() - attack->attackerTimer;
        // With a duration of 10, timer values 10 to 6 move toward the target and lower ones move
        // back, so the impact step of 5 falls at the turn.
        const int32_t sign = elapsed < 5 ? 1 : -1;
        int32_t x = 0, y = 0;
        unit->GetPosition(&x, &y);
        if (nav) unit->SetPosition(x + sign * nav->lungeX, y + sign * nav->lungeY);
    }
    if (final || attack->attackerTimer == ImpactStep()) {
        if (attack->target) attack->target->OnAttacked(attack);
        ++attack->effectFrame;
    }
}

void RamType::EndShot(Component& c, AttackEvent* attack) const {
    PlayAttackSounds(attack, 0x3000);
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !attack) return;
    Navigator* const nav = unit->navigator.get();
    // The navigator's own next place replaces the lunged one, so the lunge leaves no lasting
    // shift.
    if (nav) unit->SetPosition(nav->nextX, nav->nextY);
    if (!(attack->hit.result & HitLanded)) return;
    // The target is thrown with the full strength and the rammer with half: a manoeuvre speed of 8
    // gives 8 and 4, and a speed of 0 or no navigator gives 10 and 5.
    int32_t strength = nav ? nav->manoeuvreSpeed : 0;
    if (strength == 0) strength = 10;
    const int32_t heading = nav ? NavigatorHeading(nav, -999) : 0;
    SpaceObject* const target = attack->target;
    if (target && !(target->unitFlags & HeldInPlace)) target->Disrupt(heading, strength);
    if (!(unit->unitFlags & HeldInPlace)) unit->Disrupt(heading, strength / 2);
}
