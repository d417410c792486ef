/*
 * Decides what a mounted weapon can reach and how likely it is to hit, and starts its attacks.
 * Aiming stores the target, bearing and distance in the component set; the firing parameters then
 * turn these into a range and arc on the component, and the reach tests and hit chance read both.
 * That order matters, because a stale aim or range gives a wrong answer without any error.
 * Gathering borrows the set's aim to try each contact in turn and puts the old target back
 * afterwards. Target rules are a bit mask checked against a small classification of the target.
 */
#include "combat/weapon_targeting.h"

#include <cstring>

#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/circles.h"
#include "engine/trig.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "players/players.h"
#include "shell/game_options.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/weapon_set.h"

namespace {

// The first letters are compared before the full string, which ends most mismatches early.
bool CodeIs(const WeaponType& w, const char* code) {
    const char* const own = w.Code();
    return own[0] == code[0] && std::strcmp(own, code) == 0;
}

bool IsOrdnance(const SpaceObject* o) { return IsKind(o, "Standoff") || IsKind(o, "Bomb") || IsKind(o, "Mine"); }

// What the target rules look at in a target.
struct TargetClass {
    // Classify sets at most one of storm, lightning, sunflower, ship and city, so a rule mask
    // asking for two of them matches nothing.
    bool fighter = false, sentry = false, ordnance = false, stationary = false;
    bool storm = false, lightning = false, sunflower = false;
    bool ship = false, city = false;
};

// gathering: the "Ship" and "City" classes are told by kind flags instead of kind names.
TargetClass Classify(const SpaceObject* target, bool gathering) {
    TargetClass k;
    k.fighter = IsKind(target, "Fighter");
    k.sentry = IsKind(target, "Sentry");
    k.ordnance = IsOrdnance(target);
    k.stationary = target->IsStationary() != 0;
    // Sentries are told apart by name and never count as ship or city.
    if (k.sentry) {
        const char* const name = target->GetName();
        k.storm = std::strcmp(name, "Storm") == 0;
        k.lightning = std::strcmp(name, "Lightning Storm") == 0;
        k.sunflower = std::strcmp(name, "Sunflower Patch") == 0;
    } else if (gathering) {
        k.ship = !k.stationary && (target->kindFlags & KindStarship);
        k.city = k.stationary && (target->kindFlags & KindCity);
    } else {
        k.ship = !k.stationary && IsKind(target, "Ship");
        k.city = k.stationary && IsKind(target, "City");
    }
    return k;
}

// Bit 0x1 admits only stationary targets and 0x2 only mobile ones; with neither set both pass, and
// with both set none does.
bool MobilityAllowed(uint32_t rules, const TargetClass& k) {
    if ((rules & 0x1) && !k.stationary) return false;
    if ((rules & 0x2) && k.stationary) return false;
    return true;
}

// The rule bits after the stationary/mobile pair.
bool KindAllowed(uint32_t rules, const TargetClass& k, bool withFighters) {
    // Gathering passes withFighters as false, so a fighter can be listed despite 0x4;
    // WeaponUpdateTargeting passes true and gives it a hit chance of 0.
    if (withFighters && (rules & 0x4) && k.fighter) return false;
    if ((rules & 0x8) && k.sentry) return false;
    if ((rules & 0x10) && k.ordnance) return false;
    if ((rules & 0x20) && !k.storm) return false;
    if ((rules & 0x40) && !k.lightning) return false;
    if ((rules & 0x80) && !k.sunflower) return false;
    if ((rules & 0x100) && !k.ship) return false;
    if ((rules & 0x200) && !k.city) return false;
    return true;
}

// The division brings the navigator's heading to the degrees used by the mount angle: 16380
// becomes 90. A unit without a navigator faces 0.
int32_t HeadingOf(const SpaceObject* unit) { return unit->navigator ? unit->navigator->heading / 182 : 0; }

// The cast is not checked at run time, so the body must be a Planet. EnvironmentRangeModifier
// calls this only for celestial bodies that are not a Sun.
int32_t PlanetHazardOf(const SpaceObject* body) { return static_cast<const Planet*>(body)->Record().hazard; }

int32_t ComponentIndexOf(const Component& component) { return component.index; }

}  // namespace

void AimSetAt(ComponentSet* set, SpaceObject* target) {
    if (!set) return;
    set->target = target;
    // Clearing the target leaves the old bearing and distance in the set, so they mean something
    // only while target is set.
    if (!target) return;
    int32_t tx = 0, ty = 0, distance = 0;
    target->GetPosition(&tx, &ty);
    set->bearing = static_cast<int16_t>(GetDirectionDistance(set->x, set->y, tx, ty, &distance));
    set->targetDistance = distance;
}

// Returns 5, -5 or 0, which WeaponComputeFiringParameters adds to its percentages. The weapon's
// flag picks a row, and the look of the star or the hazard of the planet under the target is
// compared with that row.
int32_t EnvironmentRangeModifier(const WeaponType& weapon, const SpaceObject* target) {
    const uint32_t k = weapon.Flags() & 0xF8;
    if (k == 0 || !target) return 0;
    const SpaceObject* body = IsLiveObject(target->objectBeneath) ? target->objectBeneath : nullptr;
    // Looks one level further down when the target rests on something that itself rests on a body.
    if (body && !body->IsCelestialBody() && IsLiveObject(body->objectBeneath)) body = body->objectBeneath;
    if (!body || !body->IsCelestialBody()) return 0;
    const int32_t look = IsKind(body, "Sun") ? GetStarLook(body) : PlanetHazardOf(body);
    struct Row {
        uint32_t k;
        int32_t plus, minus;
    };
    // With flag 0x40, a look of 2 gives 5, a look of 1 gives -5 and others give 0. A weapon with
    // more than one of these flags matches no row and gets 0.
    static constexpr Row rows[] = {{0x08, 0, 2}, {0x10, 1, 0}, {0x20, 2, 0}, {0x40, 2, 1}, {0x80, 0, 1}};
    for (const Row& row : rows) {
        if (row.k != k) continue;
        if (look == row.plus) return 5;
        if (look == row.minus) return -5;
        return 0;
    }
    return 0;
}

// Percentage points added to the range: a starship at 100 percent experience gets 20, the same as
// the fixed value for a world. The kind flags are compared whole, so a unit with a further flag
// set gets 0.
int32_t FiringExperienceTerm(const SpaceObject* unit) {
    if (unit && unit->kindFlags == KindStarship) {
        auto* const ship = dynamic_cast<Starship*>(const_cast<SpaceObject*>(unit));
        return ship ? StarshipExperiencePercent(ship) / 5 : 0;
    }
    return unit && unit->kindFlags == KindWorld ? 20 : 0;
}

// Stores the experience term in the set so that firing parameters computed during the scope reuse
// it instead of working it out each time. A change in experience within the scope is not noticed.
FiringExperienceScope::FiringExperienceScope(ComponentSet* set) : set_(set), kept_(set ? set->passExperience : -1) {
    if (set_) set_->passExperience = FiringExperienceTerm(set_->unit);
}

FiringExperienceScope::~FiringExperienceScope() {
    // Puts back the earlier value rather than a fixed -1, so nested scopes unwind correctly. The
    // set must outlive the scope.
    if (set_) set_->passExperience = kept_;
}

// Fills link with the maximum range, geometry[3] with the minimum, geometry[0] with the facing and
// geometry[1] and [2] with the ends of the arc. The set must already be aimed, since the target's
// modifiers and a world's facing come from it.
void WeaponComputeFiringParameters(Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    ComponentSet* const set = component.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    SpaceObject* const target = set->target;
    // A negative passExperience means no scope has stored a term, so it is computed here.
    const int32_t e = set->passExperience >= 0 ? set->passExperience : FiringExperienceTerm(unit);
    int32_t t = 0, v = 0;
    if (target && target != unit) {
        t = target->GetRangeModifier();
        if (target->IsVessel() && (CodeIs(weapon, "MaCa") || CodeIs(weapon, "M+Ca"))) t -= 25;
        v = EnvironmentRangeModifier(weapon, target);
    }
    const int32_t max = weapon.MaxRange();
    const int32_t min = weapon.MinRange();
    int32_t range = max, minimum = min;
    // Ram and weapons with either of these flags keep their catalogue ranges unmodified.
    if (!CodeIs(weapon, "Ram") && !(weapon.Flags() & 0x880)) {
        const int32_t p = RestrictionPenalty(unit, target, 20);
        const char* const code = weapon.Code();
        // The third and fourth letters; a shorter code ends before them.
        const bool standoffOrWave = code[0] && code[1] && code[2] && code[3] &&
                                    ((code[2] == 'S' && code[3] == 't') || (code[2] == 'W' && code[3] == 'a'));
        if (standoffOrWave) {
            // These codes ignore the set's range bonus and the restriction penalty, and their
            // minimum range stays as it is.
            range += max * (t + v + e) / 100;
        } else {
            const int32_t bonus = set->rangeBonus;
            range += max * bonus / 100;
            // The percentages act on the range already raised by the bonus. With max 200, bonus 10
            // and a sum of -20, the range goes to 220 and then to 176.
            range += range * (t + v + p + e) / 100;
            // Half the bonus enters the amount the percentage is taken of, but does not raise the
            // minimum itself. With min 40, bonus 10 and a sum of -20, this is 40 - 20 * 42 / 100,
            // which gives 32.
            if (minimum != 0) minimum += (t + v + p + e) * (minimum + min * bonus / 200) / 100;
            if (range < 0) range = 0;
            if (minimum < 0) minimum = 0;
        }
    }
    component.link = range;
    component.geometry[3] = minimum;
    // A world has no fixed mounts to turn: its arc is centred on the target's bearing. Other units
    // face along their heading plus the angle of the mount's side.
    const int32_t facing = unit && IsKind(unit, "World")
                               ? WrapDegrees(set->bearing)
                               : WrapDegrees((unit ? HeadingOf(unit) : 0) + MountSideAngle(component.mountSide));
    component.geometry[0] = facing;
    const int32_t arc = weapon.FireArc();
    // A full circle is stored as 0 to 360, because wrapping both ends would make them equal and
    // the arc would look empty.
    if (arc == 360) {
        component.geometry[1] = 0;
        component.geometry[2] = 360;
    } else {
        component.geometry[1] = WrapDegrees(facing - (arc >> 1));
        // The end is measured from the start, so an odd arc keeps its full width. Facing 10 with
        // an arc of 90 gives 325 to 55.
        component.geometry[2] = WrapDegrees(component.geometry[1] + arc);
    }
}

namespace {

// In range and arc at distance and direction from the firing position; same is the target at it.
bool InReach(const Component& component, const WeaponType& weapon, bool same, int32_t distance, int32_t direction) {
    // A target at the firing position has no meaningful direction, so the arc is skipped for it.
    // The minimum range below still applies.
    bool reach = same || (distance <= component.link &&
                          AngleInArc(WrapDegrees(direction), component.geometry[1], component.geometry[2]));
    if (reach && weapon.MinRange() != 0) reach = component.geometry[3] <= distance;
    return reach;
}

const WeaponType* WeaponOf(const Component& component) {
    return AsWeaponType(ComponentType(component));
}

}  // namespace

// Measures the distance afresh but relies on the range and arc from the last
// ComputeFiringParameters call.
int32_t TargetInReach(const Component& component, const SpaceObject* object) {
    const WeaponType* const weapon = WeaponOf(component);
    if (!weapon || !component.set || !object) return 0;
    int32_t ox = 0, oy = 0, distance = 0;
    object->GetPosition(&ox, &oy);
    const ComponentSet* const set = component.set;
    const int32_t direction = GetDirectionDistance(set->x, set->y, ox, oy, &distance);
    return InReach(component, *weapon, ox == set->x && oy == set->y, distance, direction) ? 1 : 0;
}

int32_t WeaponHitBonus(const Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    const SpaceObject* const unit = component.set ? component.set->unit : nullptr;
    if (!component.set || !component.set->target || !unit) return 0;
    // This ability covers every weapon class; the pairs below each cover one.
    if (UnitHoldsAbility(unit, "#crs")) return 1;
    static constexpr const char* pairs[][2] = {{"Gun", "#agu"},     {"Bolt", "#abo"}, {"Wave", "#awa"},
                                               {"Missile", "#ami"}, {"Torp", "#ato"}, {"Beam", "#abe"}};
    for (const auto& pair : pairs)
        if (std::strcmp(weapon.ClassName(), pair[0]) == 0) return UnitHoldsAbility(unit, pair[1]);
    return 0;
}

void WeaponUpdateTargeting(Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    // Done before the checks, so range and arc are up to date even when the hit chance ends at 0.
    weapon.ComputeFiringParameters(component);
    ComponentSet* const set = component.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    SpaceObject* const target = set->target;
    const bool valid = target && unit && unit->lifeState == LifeNormal && target->lifeState > LifeLimbo;
    bool reach = false;
    if (valid) {
        int32_t tx = 0, ty = 0;
        target->GetPosition(&tx, &ty);
        // Uses the distance and bearing stored by AimSetAt, so a target that has moved needs a new
        // aim first.
        reach = InReach(component, weapon, tx == set->x && ty == set->y, set->targetDistance, set->bearing);
    }
    if (!reach || IsBlockedAgainst(target, unit)) {
        component.hitChance = 0;
        return;
    }
    const TargetClass k = Classify(target, false);
    const uint32_t rules = weapon.targetRules;
    if (!MobilityAllowed(rules, k) || !KindAllowed(rules, k, true)) {
        component.hitChance = 0;
        return;
    }
    int32_t chance = weapon.HitChance();
    if (chance == 0) {
        if (rules & 0x400) chance = 100;
        // A range brought to 0 leaves only targets at the firing position: nothing to fall off.
        else chance = component.link > 0 ? 100 - (25 * set->targetDistance) / component.link : 100;
    }
    if (WeaponHitBonus(component)) chance = chance + 10 > 100 ? 100 : chance + 10;
    component.hitChance = static_cast<uint8_t>(chance < 0 ? 0 : chance);
}

void WeaponGatherTargets(Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return;
    const WeaponType& weapon = *found;
    // Counts the contacts this component can reach; reset before the early returns so that an old
    // count does not survive them.
    component.targetingWord = 0;
    ComponentSet* const set = component.set;
    SpaceObject* const unit = set ? set->unit : nullptr;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (!player) return;
    const uint32_t rules = weapon.targetRules;
    // For a weapon held back, the loop below admits only ordnance, and only if rule 0x400 is set.
    // One held back just because it may intercept gathers nothing.
    const bool heldBack = player->human && unit->commander && (unit->commander->combatSettings & 7) == 0 &&
                          (set->flags & 1) && (ManualControlLevel & 2) &&
                          (unit->kindFlags == KindStarship || unit->kindFlags == KindWorld) &&
                          ((rules & 0x400) || WeaponMayIntercept(set, ComponentIndexOf(component)));
    if (component.inactive || unit->lifeState != LifeNormal) return;
    SpaceObject* const remembered = set->target;
    // Kept apart from the target because aiming at contacts overwrites it, and aiming back would
    // give a newly measured bearing or, for no target, leave the last contact's.
    const int16_t rememberedBearing = set->bearing;
    const int32_t contacts = unit->CountLiveContacts();
    for (int32_t i = 0; i < contacts; ++i) {
        SpaceObject* const contact = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
        if (!contact || !UnitMayAttack(unit, contact)) continue;
        const TargetClass k = Classify(contact, true);
        if (!MobilityAllowed(rules, k)) continue;
        if (heldBack && ((rules & 0x400) == 0 || !k.ordnance)) continue;
        if (IsBlockedAgainst(contact, unit) || !KindAllowed(rules, k, false)) continue;
        if (contact->lifeState <= LifeLimbo || !contact->IsTargetable()) continue;
        // The contact becomes the set's target for a moment, because the range depends on the
        // target's modifiers and a world's arc on its bearing.
        unit->SetCombatTarget(contact);
        AimSetAt(set, contact);
        weapon.ComputeFiringParameters(component);
        // The aim just taken holds the contact's distance and bearing from the firing position.
        int32_t cx = 0, cy = 0;
        contact->GetPosition(&cx, &cy);
        if (!InReach(component, weapon, cx == set->x && cy == set->y, set->targetDistance, set->bearing)) continue;
        // The list belongs to the set, so a contact already in it is not added twice, yet it still
        // counts for this component.
        if (PtrListIndexOf(&set->targets, reinterpret_cast<uintptr_t>(contact)) == 0)
            PtrListAppendPtr(&set->targets, contact);
        ++component.targetingWord;
    }
    if (set->target != remembered) {
        unit->SetCombatTarget(remembered);
        AimSetAt(set, remembered);
        // Must come after AimSetAt, which overwrites the bearing, and before the parameters are
        // computed, since a world's arc uses it.
        set->bearing = rememberedBearing;
        weapon.ComputeFiringParameters(component);
    }
}

// Returns whether StartAttack made an attack. A hit chance of 0 does not stop it here.
bool WeaponOpenFire(Component& component, SpaceObject* target) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return false;
    const WeaponType& weapon = *found;
    ComponentSet* const set = component.set;
    if (!set || !set->unit || !target || !target->IsTargetable() || target->lifeState <= LifeLimbo) return false;
    // The hit chance was last settled at a move step, for the target and position of then: the
    // shot takes its chance against the target it is fired at, from where the unit is now.
    AimSetAt(set, target);
    weapon.UpdateTargeting(component, 0, 0);
    int32_t showsHit = 0;
    const int32_t kind = weapon.AttackEffect(&showsHit);
    return StartAttack(set->unit, target, kind, weapon.soundCueSet, ComponentIndexOf(component),
                       static_cast<uint8_t>(showsHit), 1) != nullptr;
}

// Returns 0 if a live, targetable unit of the same owner is closer to the target than the blast
// radius, or if there is no unit or target to judge by. Only the system's mobile list is searched,
// and a stationary target gives 1 without a search.
int32_t IsBlastSafe(const Component& component) {
    const WeaponType* const found = ComponentWeaponType(component);
    if (!found) return 0;
    const WeaponType& weapon = *found;
    if (weapon.BlastRadius() == 0) return 1;
    const ComponentSet* const set = component.set;
    const SpaceObject* const unit = set ? set->unit : nullptr;
    const SpaceObject* const target = set ? set->target : nullptr;
    if (!unit || !target) return 0;
    if (target->IsStationary()) return 1;
    const StarSystem* const system = GetStarSystem(target->GetStarIndex());
    if (!system) return 1;
    int32_t tx = 0, ty = 0;
    target->GetPosition(&tx, &ty);
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        // The firing unit is not left out, so its own distance to the target counts if it is in
        // this list.
        if (!o || o->owner != unit->owner || !o->IsTargetable() || o->lifeState != LifeNormal) continue;
        int32_t ox = 0, oy = 0, distance = 0;
        o->GetPosition(&ox, &oy);
        GetDirectionDistance(tx, ty, ox, oy, &distance);
        // A unit exactly at the blast radius does not count as inside it.
        if (distance < weapon.BlastRadius()) return 0;
    }
    return 1;
}
