/*
 * Resolves a weapon's shot, from the roll to the damage. WeaponFire computes the damage, rolls
 * against hitChance, records the result, offers the shot for interception, then pays for it
 * through ConsumeShot; the hit lands at once or later in WeaponShotUpdate, when attackerTimer
 * comes to the impact step. On the defending side WeaponInterceptChance gives the odds and
 * PointDefenceShot pays for the attempt. The steps share the component's charge and shot counters,
 * so damage has to be computed before ConsumeShot changes them. CurrentAttackId marks the attack
 * being intercepted, and LastHitTimer bounds how long its trail is drawn.
 */
#include "combat/weapon_firing.h"

#include <algorithm>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/blast_damage.h"
#include "combat/combat_effects.h"
#include "combat/shot_offsets.h"
#include "combat/weapon_targeting.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

bool Intercepted(const AttackEvent* attack) { return IsInterceptedAttack(attack); }

SpaceObject* UnitOf(const Component& component) { return component.set ? component.set->unit : nullptr; }

// d split among s shots; a quotient of 0 from a nonzero d keeps d.
int32_t Split(int32_t d, int32_t s) {
    // A count of 1 or less, 0 included, returns before the division. Split(10, 3) gives 3 and
    // drops the remainder, while Split(2, 3) gives the full 2 to each shot rather than nothing.
    if (s <= 1) return d;
    const int32_t q = d / s;
    return q == 0 && d != 0 ? d : q;
}

// Not the last shot of a firing of s > 1 shots.
bool PartialShot(const Component& component, int32_t s) { return s > 1 && component.shotsThisFiring < s - 1; }

Rect BoxOf(SpaceObject* object) {
    Rect box{object->screenX, object->screenY, object->screenX, object->screenY};
    object->HitTest(object->screenX, object->screenY, &box);
    return box;
}

void HitLands(const WeaponType& weapon, Component& component, AttackEvent* attack) {
    DeliverHit(attack);
    if (weapon.BlastRadius() != 0 && attack->hit.result == HitLanded) ResolveBlastOf(weapon, component, attack);
}

void AimAttackOnHit(AttackEvent* attack) {
    if (!attack) return;
    // A zero shotValue means no impact point has been picked yet; the tick stored next keeps later
    // calls from moving it.
    if (attack->shotValue == 0) RandomizeImpactPoint(attack);
    attack->shotValue = GetGameTicks();
}

void AimAttackOnMiss(AttackEvent* attack) {
    if (!attack) return;
    SpaceObject* const object = attack->target ? attack->target : attack->attacker;
    if (!object) return;
    const Rect box = BoxOf(object);
    const int32_t cx = (box.x0 + box.x1) >> 1;
    const int32_t cy = (box.y0 + box.y1) >> 1;
    // Places the aim just past an edge of the target's box, on a side drawn separately for each
    // axis. With x0 = 100 and x1 = 120 the centre is 110, and the offset is at least 11 to the
    // right or to the left.
    attack->aimX = Random(2) ? (box.x1 - cx) + 1 + Random(5) : -((cx - box.x0) + 1 + Random(5));
    attack->aimY = Random(2) ? (box.y1 - cy) + 1 + Random(5) : -((cy - box.y0) + 1 + Random(5));
}

AttackEvent* LastAttackOf(const Component& component) {
    const SpaceObject* const unit = UnitOf(component);
    return unit ? GetAttackById(unit->lastAttackId) : nullptr;
}

// The people a hit would still have to kill aboard the target.
int32_t PeopleAboard(const WeaponType& weapon, SpaceObject* target) {
    if (IsKind(target, "City")) {
        const World* const world = GetHostWorld(static_cast<City*>(target));
        const int32_t n = world ? PersonnelCount(&world->population, PersonnelAllKinds) : 0;
        return weapon.BlastRadius() != 0 ? n : 2 * n;
    }
    if (target->kindFlags == KindWorld) return static_cast<World*>(target)->PopulationCount();
    if (const auto* const ship = dynamic_cast<const Starship*>(target)) {
        int32_t n = 0;
        for (const int32_t c : ship->crew) n += c;
        return n;
    }
    return 0;
}

}  // namespace

bool IsInterceptedAttack(const AttackEvent* attack) {
    return attack && CurrentAttackId != 0 && GetAttackById(CurrentAttackId) == attack;
}

void DeliverHit(AttackEvent* attack) {
    // A target that left the attack takes nothing, and the shooter does not take its own shot.
    if (!attack || !attack->target) return;
    attack->target->OnAttacked(attack);
}

// True means the hit has already landed in this call; false covers both a shot still in flight and
// a call refused for missing data.
bool WeaponFire(Component& component, AttackEvent* attack) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return false;
    const WeaponType& weapon = *found;
    if (!component.set || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(weapon.ShotDuration());
    int32_t used = 0;
    const int32_t damage = ComputeShotDamage(component, attack, &used);
    SpaceObject* const target = GetAttackTarget(attack);
    const int32_t chance = AdjustHitChance(component, target, component.hitChance);
    const bool hit = RandomPercent() <= chance;
    // Has to run after SetAttackHitResult: the target is handed the attack with its result filled
    // in, and stopped() then looks for HitBlocked there.
    const auto interception = [&] {
        if (weapon.Interceptable() != 0 && target) target->InterceptIncomingShot(attack);
    };
    const auto stopped = [&] { return Intercepted(attack) && attack->hit.result == HitBlocked; };
    if (hit) {
        const int32_t side = GetAttackSide(attack->attacker, target);
        if (weapon.BlastRadius() != 0) {
            SetAttackHitResult(attack, side, damage, HitLanded, weapon.Flags() | 0x4000);
            interception();
            if (stopped()) {
                AimAtInterceptPoint(attack);
            } else {
                attack->aimX = attack->aimY = 0;
                attack->shotValue = GetGameTicks();
            }
        } else {
            SetAttackHitResult(attack, side, damage, HitLanded, weapon.Flags());
            interception();
            if (stopped()) AimAtInterceptPoint(attack);
            else AimAttackOnHit(attack);
        }
    } else {
        SetAttackHitResult(attack, 0, 0, HitMissed, weapon.Flags());
        // A miss is offered for interception as well, so defenders may spend charge on a shot that
        // would have passed by.
        interception();
        if (stopped()) AimAtInterceptPoint(attack);
        else AimAttackOnMiss(attack);
    }
    ConsumeShot(component, used, 0);
    if (Intercepted(attack)) LastHitTimer = weapon.ImpactStep();
    PlayAttackSounds(attack, CueFire);
    if (attack->attackerTimer != weapon.ImpactStep()) return false;
    HitLands(weapon, component, attack);
    return true;
}

void WeaponShotUpdate(Component& component, AttackEvent* attack, int32_t final) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    if (!component.set || !attack) return;
    const int32_t impact = weapon.ImpactStep();
    // A shot whose impact step equals its duration was delivered by WeaponFire and must not be
    // delivered again, so it only advances its effect. Otherwise the hit comes at the impact step,
    // or at once when final is set. With duration 10 and impact 4, nothing lands at timer 7 and
    // the hit comes at 4.
    if (impact == weapon.ShotDuration() || (!final && attack->attackerTimer != impact)) {
        if (attack->attackerTimer < impact) ++attack->effectFrame;
    } else {
        PlayAttackSounds(attack, CueHit);
        DeliverHit(attack);
        ++attack->effectFrame;
        if (weapon.BlastRadius() != 0 && attack->hit.result == HitLanded) ResolveBlastOf(weapon, component, attack);
    }
    if (weapon.JitterAim() != 0) JitterShotOffset(attack);
}

void WeaponEndShot(Component& component, AttackEvent* attack) {
    if (component.set) PlayAttackSounds(attack, CueEnd);
}

int32_t AdjustHitChance(Component& component, SpaceObject* target, int32_t chance) {
    const WeaponType* const weapon = ComponentWeaponType(component);
    if (!target || !component.set || !component.set->unit || !weapon) return chance;
    // Mines are harder to hit: 60 becomes 20 for a point-defence weapon and 10 for any other.
    // Integer division turns a chance of 5 into 0 in the second case.
    if (target->kindFlags == KindMine) return chance / ((weapon->targetRules & RulePointDefence) ? 3 : 6);
    return chance;
}

int32_t ComputeShotDamage(Component& component, AttackEvent* attack, int32_t* used) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    const bool intercepted = Intercepted(attack);
    const int32_t s = GetShotsPerFiring(component);
    int32_t spent = 0, damage = 0;
    // Three ways to pay: a weapon that needs no charge spends nothing, one without fixed damage
    // turns held charge into damage, and one with fixed damage spends its set charge divided among
    // the shots.
    if (weapon.ChargeNeeded() == 0) {
        damage = weapon.RollDamage(&component, intercepted ? 1 : 0);
    } else if (weapon.FixedDamage() == 0) {
        if (intercepted) {
            // Against an incoming shot only a little charge goes out, and damage equals what is
            // spent. With charge 30 and three shots an early one could use 10; the cap lets it do
            // so against boarding but leaves 1 otherwise.
            const int32_t cap = (attack->hit.flags & HitBoarding) ? 10 : 1;
            int32_t a = component.charge;
            if (PartialShot(component, s)) a = Split(component.charge, s);
            damage = spent = std::min(a, cap);
        } else {
            damage = ChargeShotDamage(component, attack ? attack->attacker : nullptr, GetAttackTarget(attack), &spent);
        }
    } else {
        spent = weapon.ChargeNeeded();
        if (s > 1) spent /= s;
        damage = Split(weapon.RollDamage(&component, intercepted ? 1 : 0), s);
        const bool gunOrWave = IsClass(&weapon, "Gun") || IsClass(&weapon, "Wave");
        if (intercepted && gunOrWave && damage > 2 && spent > 2) damage = spent = 2;
    }
    if (used) *used = spent;
    return damage;
}

// Finds how much charge would be wasted on the target, holds it back and rolls with the rest. The
// waste is what gets through the shields, less the people aboard and one further point. If 12
// points get through and 5 people are aboard, 12 - 5 - 1 = 6 is held back, and a charge of 20
// counts as 14 before any split among the shots.
int32_t ChargeShotDamage(Component& component, SpaceObject* attacker, SpaceObject* target, int32_t* used) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    const int32_t s = GetShotsPerFiring(component);
    const bool partial = PartialShot(component, s);
    const SpaceObject* const unit = UnitOf(component);
    // The charge to keep for interception: 0 under play style 3, 2 under style 0 when more than 2
    // is held, otherwise 1, also for a unit without a commander.
    int32_t reserve = 1;
    if (unit && unit->commander) {
        if (unit->commander->playStyle == 3) reserve = 0;
        else if (unit->commander->playStyle == 0 && component.charge > 2) reserve = 2;
    }
    // The damage of the charge held now, split among the shots; what it spends goes to used.
    const auto rolled = [&](int32_t* spent) {
        int32_t damage = weapon.RollDamage(&component, 0);
        *spent = component.charge;
        // Damage and cost are divided together or not at all: 9 for 9 over three shots gives 3 for
        // 3, but a damage of 2 would divide to nothing, so the shot keeps the whole 2 and spends
        // the entire charge.
        if (partial) {
            const int32_t q = damage / s;
            if (!(q == 0 && damage != 0)) {
                damage = q;
                *spent /= s;
            }
        }
        return damage;
    };
    int32_t spent = 0;
    if (!target) {
        const int32_t damage = rolled(&spent);
        if (used) *used = spent;
        return damage;
    }
    int32_t full = weapon.RollDamage(&component, 1);
    if (partial) full = Split(full, s);
    HitResult probe;
    ClearHitResult(&probe);
    SetHitResult(&probe, GetAttackSide(attacker, target), full, HitLanded, weapon.Flags());
    int32_t excess = target->AbsorbWithShields(&probe);
    const uint32_t kinds = target->kindFlags;
    if (excess != 0 && (kinds == KindCity || kinds == KindStarship || kinds == KindPirateShip || kinds == KindWorld)) {
        excess = std::max(0, excess - PeopleAboard(weapon, target));
        if (excess > 0) --excess;
    }
    const bool lastShot = s != 0 && component.shotsThisFiring == s - 1;
    // Only a weapon able to intercept keeps a reserve, and not on the last shot of a firing. The
    // reserve has to be smaller than the charge, so that some is left to fire.
    if (weapon.InterceptStrength() != 0 && !lastShot && excess < reserve && reserve < component.charge)
        excess = reserve;
    // Only the charge the target can take is spent: the excess is held back for this roll.
    component.charge -= excess;
    const int32_t damage = rolled(&spent);
    // Put back before returning, since ConsumeShot subtracts the cost from the full charge: 20
    // held and 14 spent leave 6.
    component.charge += excess;
    if (used) *used = spent;
    return damage;
}

void ConsumeShot(Component& component, int32_t used, int32_t refundDivisor) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    const int32_t magazine = GetAmmoCapacity(component);
    // A magazine of 0 means rounds do not run out. Otherwise the last round uses up the component:
    // with 8 rounds the eighth shot marks it destroyed.
    if (magazine != 0 && ++component.roundsUsed >= magazine) {
        component.destroyed = 1;
        component.inactive = 1;
    }
    SpaceObject* const unit = UnitOf(component);
    const int32_t needed = weapon.ChargeNeeded();
    if (needed != 0) {
        component.charge -= used;
        if (unit && unit->commander) unit->commander->firedThisTick = 1;
    }
    const int32_t s = GetShotsPerFiring(component);
    ++component.shotsThisFiring;
    ++component.weaponState[0];
    if (s != 0 && component.shotsThisFiring >= s) component.inactive = 1;
    if (needed == 0) return;
    // Gives back part of the cost, never above a full charge: a cost of 10 with divisor 4 returns
    // 13 / 4 = 3. The calls here pass 0, which means no refund.
    if (refundDivisor != 0) component.charge = std::min(needed, component.charge + (used + 3) / refundDivisor);
    // A weapon without fixed damage goes on until its charge is empty; one with fixed damage stops
    // as soon as it is short of a full charge, unless it has a magazine.
    if (weapon.FixedDamage() == 0) {
        if (component.charge == 0) component.inactive = 1;
    } else if (magazine == 0 && component.charge < needed) {
        component.inactive = 1;
    }
    // The shot went beyond its firing. Unless the unit holds the ability, the weapon itself gets
    // AbsorbDamage with -1 in place of a hit count. The counters restart at 1, not 0, because this
    // shot is already the first of the next firing.
    if (component.weaponState[0] > s) {
        if (!UnitHoldsAbility(unit, "#owd")) weapon.AbsorbDamage(component, -1);
        component.shotsThisFiring = 1;
        component.weaponState[0] = 1;
        component.weaponState[1] = 1;
    }
}

void AimOnHit(Component& component) { AimAttackOnHit(LastAttackOf(component)); }

void AimOnMiss(Component& component) { AimAttackOnMiss(LastAttackOf(component)); }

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
    // Halfway between the two, stored as an offset from the target: with the attacker at 100 and
    // the target at 40 the midpoint is 70 and aimX is 30.
    attack->aimX = (ax + tx) / 2 - tx;
    attack->aimY = (ay + ty) / 2 - ty;
}

int32_t WeaponInterceptChance(Component& component, AttackEvent* incoming) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    if (weapon.InterceptStrength() == 0 || !incoming) return 0;
    const int32_t needed = weapon.ChargeNeeded();
    const bool ready = needed == 0 || (weapon.FixedDamage() == 0 ? component.charge != 0 : component.charge == needed);
    if (!ready || component.inactive) return 0;
    SpaceObject* const defended = GetAttackTarget(incoming);
    SpaceObject* const shooter = incoming->attacker;
    const bool mine = shooter && shooter->kindFlags == KindMine;
    SpaceObject* aimed = nullptr;
    // A mine has its aim in the navigator, other shooters in their component set. Unless that aim
    // is the defended object the chance stays 0.
    if (mine) aimed = shooter->navigator ? shooter->navigator->target : nullptr;
    else if (shooter && shooter->componentSet) aimed = shooter->componentSet->target;
    bool inArc = false;
    if (defended && shooter && (shooter->componentSet || mine) && aimed == defended) {
        const SpaceObject* const unit = UnitOf(component);
        if ((unit && unit->IsStationary()) || weapon.FireArc() == 360) {
            inArc = true;
        } else {
            // The shot's direction is turned round by 180 degrees to look back towards the shooter
            // before it is compared with the arc: a bearing of 90 is tested as 270.
            const int32_t h =
                mine ? (shooter->navigator ? shooter->navigator->heading / 182 : 0) : shooter->componentSet->bearing;
            inArc = AngleInArc(WrapDegrees(h + 180), component.geometry[1], component.geometry[2]) != 0;
        }
    }
    if (!inArc) return 0;
    int32_t chance = weapon.InterceptStrength();
    if (!aimed || !shooter) return chance;
    // The abilities are the defended object's.
    const SpaceObject* const holder = defended;
    // The bonus is a quarter of the base strength, so the abilities add up without compounding. A
    // strength of 60 gives 15 for each: two make 90, and three would make 105, cut to 100.
    const int32_t q = chance >> 2;
    if (UnitHoldsAbility(holder, "#pod")) chance += q;
    if ((incoming->hit.flags & HitBoarding) && UnitHoldsAbility(holder, "#aad")) chance += q;
    if (IsKind(shooter, "Standoff") && UnitHoldsAbility(holder, "#asd")) chance += q;
    return std::min(chance, 100);
}

void PointDefenceShot(Component& component, AttackEvent* incoming) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    if (!component.set || !incoming) return;
    int32_t used = 0;
    // Only the cost matters here; the damage returned is dropped. The incoming attack is passed so
    // that the interception limits on cost apply while it is the current one.
    ComputeShotDamage(component, incoming, &used);
    ConsumeShot(component, used, 0);
    const uint16_t result = incoming->hit.result;
    const SpaceObject* const shooter = incoming->attacker;
    if ((result == HitBlocked || result == HitStruckByDefence) && shooter &&
        (shooter->kindFlags == KindMine || (incoming->hit.flags & HitBoarding)) && incoming->soundCueSet == 0) {
        incoming->soundCueSet = weapon.soundCueSet;
        PlayAttackSounds(incoming, CueFire);
    }
}

void LauncherUpdateTargeting(Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    weapon.ComputeFiringParameters(component);
    ComponentSet* const set = component.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    SpaceObject* const target = set->target;
    bool reach = false;
    if (target && unit && unit->lifeState == LifeNormal && target->lifeState > LifeLimbo) {
        int32_t tx = 0, ty = 0;
        target->GetPosition(&tx, &ty);
        reach = (tx == set->x && ty == set->y) ||
                (set->targetDistance <= component.link &&
                 AngleInArc(WrapDegrees(set->bearing), component.geometry[1], component.geometry[2]));
        if (reach && weapon.MinRange() != 0) reach = component.geometry[3] <= set->targetDistance;
    }
    // The order matters: reach is true only with a target and a unit, so IsBlockedAgainst and the
    // code below do not get a null one.
    if (!reach || IsBlockedAgainst(target, unit)) {
        component.hitChance = 0;
        return;
    }
    const uint32_t rules = weapon.targetRules;
    const bool stationary = target->IsStationary() != 0;
    const bool ordnance = IsKind(target, "Standoff") || IsKind(target, "Bomb") || IsKind(target, "Mine");
    // Each rule can only withdraw permission, so their order is free. Bit 0x1 demands a stationary
    // target and 0x2 one that is not; with both set nothing qualifies.
    bool allowed = !((rules & 0x1) && !stationary) && !((rules & 0x2) && stationary);
    if ((rules & 0x4) && IsKind(target, "Fighter")) allowed = false;
    if ((rules & 0x8) && IsKind(target, "Sentry")) allowed = false;
    if ((rules & 0x10) && ordnance) allowed = false;
    if ((rules & 0x100) && !IsKind(target, "Ship")) allowed = false;
    if ((rules & 0x200) && !IsKind(target, "City")) allowed = false;
    component.hitChance = static_cast<uint8_t>(allowed ? weapon.HitChance() : 0);
}

namespace {

// The drawing condition shared by the projectile trails; mineRule keeps a mine's trail past the
// impact step.
bool TrailShown(const WeaponType& weapon, const AttackEvent* attack, bool mineRule) {
    const int32_t timer = attack->attackerTimer;
    const bool mine = mineRule && attack->attacker && attack->attacker->kindFlags == KindMine;
    bool shown;
    if (Intercepted(attack)) {
        const int32_t limit = mine ? timer : weapon.ShotDuration() + LastHitTimer;
        shown = timer <= limit && LastHitTimer < timer;
    } else {
        shown = timer != 0;
    }
    // A mine under mineRule escapes this cut-off. For the rest, an impact step of 4 allows the
    // trail down to timer 5 and hides it at 4.
    if (!mine && timer <= weapon.ImpactStep()) shown = false;
    return shown;
}

bool LaunchPoint(const Component& component, int32_t* x, int32_t* y) {
    const SpaceObject* const unit = UnitOf(component);
    if (!unit) return false;
    *x = component.set->x;
    *y = component.set->y;
    if (const StarSystem* const system = GetStarSystem(unit->GetStarIndex())) StarSystemToScreen(system, x, y);
    if (!unit->IsStationary()) *y -= unit->MirroredHeading();
    return true;
}

}  // namespace

void StartProjectileShot(uint16_t* canvas, Component& component, AttackEvent* attack, int32_t streams,
                         int32_t converge) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    if (!attack || !component.set || !TrailShown(weapon, attack, true)) return;
    int32_t x0 = 0, y0 = 0;
    if (!LaunchPoint(component, &x0, &y0)) return;
    const bool mine = attack->attacker && attack->attacker->kindFlags == KindMine;
    // A mine's progress is counted from the impact step, the others' from the full duration. With
    // duration 10 and impact 4, timer 7 gives progress 3 of 6; for a mine the same 3 comes at
    // timer 1.
    const int32_t progress =
        mine ? weapon.ImpactStep() - attack->attackerTimer : weapon.ShotDuration() - attack->attackerTimer;
    const int32_t total = weapon.ShotDuration() - weapon.ImpactStep();
    const int32_t a = WrapDegrees(component.set->bearing + 90);
    // Multiplying before dividing keeps small values alive in integer arithmetic: 64 * 8 / 128 is
    // 4, while 64 / 128 would be 0. The step is at right angles to the bearing, so the strokes lie
    // side by side.
    const int32_t ux = SinDeg(a) * 8 / 128, uy = CosDeg(a) * 8 / 128;
    const auto stroke = [&](int32_t k) {
        int32_t x1 = 0, y1 = 0;
        ShotImpactPoint(attack, &x1, &y1, k * ux, k * uy, 0);
        const int32_t sx = converge ? x0 : x0 + k * ux, sy = converge ? y0 : y0 + k * uy;
        DrawProjectileTrail(canvas, sx, sy, x1, y1, progress, total);
    };
    // Odd counts have a centre stroke, even ones do not: 1 draws the centre alone, 2 a pair, 3 the
    // pair and centre, 4 two pairs, 5 all five.
    if (streams & 1) stroke(0);
    if (streams != 1) {
        stroke(1);
        stroke(-1);
    }
    if (streams > 3) {
        stroke(2);
        stroke(-2);
    }
}

void MissileTrail(uint16_t* canvas, Component& component, AttackEvent* attack) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    if (!attack || !component.set || !TrailShown(weapon, attack, false)) return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!LaunchPoint(component, &x0, &y0)) return;
    ShotImpactPoint(attack, &x1, &y1, 0, 0, 0);
    DrawProjectileTrail(canvas, x0, y0, x1, y1, weapon.ShotDuration() - attack->attackerTimer,
                        weapon.ShotDuration() - weapon.ImpactStep());
}

int32_t LauncherAbsorbDamage(Component& component, int32_t hits) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    const int32_t passed = WeaponAbsorbDamage(weapon, component, hits);
    const int32_t left = GetAmmoCapacity(component) - component.roundsUsed;
    int32_t a = hits - passed;
    // Fewer rounds left than none (a unit that lost a doubling ability) cannot go off.
    if (left > 0 && a != 0) {
        // The chance to go off is the hits absorbed, plus 10 once the launcher is at full damage:
        // 8 hits with 2 passed on give 6, or 16 when it is wrecked.
        if (component.damage == weapon.Durability()) a += 10;
        if (RandomPercent() < a) {
            ReportDamage(UnitOf(component), (Random(left / 2) + 1) * weapon.RollDamage(&component, 1), CauseMunitions,
                         nullptr);
            component.destroyed = 1;
            component.damage = weapon.Durability();
        }
    }
    return passed;
}
