/*
 * Implements two one-shot weapons as WeaponType subclasses whose constants come from one builder,
 * Doomsday. Installing sets a bit in the unit's flags and counts a weapon on side 0, and removing
 * undoes both. Update prepares the shot state in phase 0 and adds firepower in phase 2. The Killer
 * Beam overrides none of the firing steps, while the Planet Killer has its own OpenFire, Fire,
 * ShotUpdate and EndShot, with the attack event carrying timer, hit result and effect frame from
 * one step to the next.
 */
#include "combat/doomsday_weapons.h"

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/missions.h"
#include "engine/app.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

constexpr uint32_t KillerBeamFlag = 0x40;
// Has to equal the constant in combat_situation.h: ScoreCombatTarget and the withdrawal decision
// test the bit that Mount sets here.
constexpr uint32_t PlanetKillerFlag = 0x80;
constexpr int32_t MonsterFirepower = 1;

WeaponConstants Doomsday(const char* name, int32_t range, int32_t arc, int32_t damage, uint32_t flags,
                         int32_t shotDuration, int32_t jitterAim, uint32_t rules, uint32_t kinds) {
    WeaponConstants k;
    k.name = name;
    k.size = 0;
    k.repairable = 0;
    k.capacity = 1;
    k.maxRange = range;
    k.fireArc = arc;
    k.damage = damage;
    k.roll = DamageRoll::Fixed;
    k.flags = flags;
    k.shotDuration = shotDuration;
    k.jitterAim = jitterAim;
    k.hitChance = 100;
    k.targetRules = rules;
    k.targetKinds = kinds;
    k.soundCueSet = 19;
    return k;
}

SpaceObject* UnitOf(const Component& c) { return c.set ? c.set->unit : nullptr; }

void Mount(Component& c, uint32_t flag) {
    c.mountSide = 0;
    ++c.set->weaponsPerSide[0];
    if (SpaceObject* const unit = UnitOf(c)) unit->unitFlags |= flag;
}

void Unmount(Component& c, uint32_t flag) {
    if (c.set->weaponsPerSide[0] > 0) --c.set->weaponsPerSide[0];
    if (SpaceObject* const unit = UnitOf(c)) unit->unitFlags &= ~flag;
}

void ClearShotCounters(Component& c) {
    c.shotsThisFiring = 0;
    c.weaponState[0] = c.weaponState[1] = 0;
}

void AddMonsterFirepower(ComponentSet* set, int32_t amount) {
    // Adds in int and casts to int16_t, so the total has to stay within 32767.
    set->firepower[MonsterFirepower] = static_cast<int16_t>(set->firepower[MonsterFirepower] + amount);
}

// The unit's firing position on screen, raised for a mobile unit.
void FiringPoint(const Component& c, int32_t* x, int32_t* y) {
    const SpaceObject* const unit = UnitOf(c);
    *x = c.set->x;
    *y = c.set->y;
    if (const StarSystem* const system = GetStarSystem(unit->GetStarIndex())) StarSystemToScreen(system, x, y);
    if (!unit->IsStationary()) *y -= unit->MirroredHeading();
}

uint16_t Violet() {
    // Converted once, at the first draw that needs it, and kept from then on.
    static const uint16_t colour = ToDisplayPixel(Rgb565(255, 80, 240));
    return colour;
}

World* HitWorld(SpaceObject* target) {
    if (!target) return nullptr;
    // OpenFire swaps a city for its world, so the target can be a World already; the cast gives
    // null for other celestial bodies.
    if (target->IsCelestialBody()) return dynamic_cast<World*>(target);
    if (IsKind(target, "City")) return GetHostWorld(static_cast<City*>(target));
    return nullptr;
}

}  // namespace

KillerBeamType::KillerBeamType()
    : WeaponType("KiBe", Doomsday("Killer Beam", 123, 60, 1000, 0x2026, 20, WeaponBase, 0x100, 0x600)) {}

void KillerBeamType::OnInstall(Component& c) const {
    if (!c.set) return;
    c.inactive = 0;
    Mount(c, KillerBeamFlag);
}

void KillerBeamType::OnRemove(Component& c) const {
    if (c.set) Unmount(c, KillerBeamFlag);
}

void KillerBeamType::Update(Component& c, int32_t phase) const {
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !IsStateNormal(unit)) return;
    if (phase == 0) {
        c.set->targetClasses |= targetKinds;
        ClearShotCounters(c);
        c.inactive = 0;
    } else if (phase == 2) {
        // The same number as the damage given in the constructor, but a separate literal: change
        // both together.
        AddMonsterFirepower(c.set, 1000);
    }
}

void KillerBeamType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    if (!attack || !c.set || !UnitOf(c) || attack->attackerTimer == 0) return;
    static const uint16_t edge = ToDisplayPixel(Rgb565(192, 60, 180));
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FiringPoint(c, &x0, &y0);
    ShotImpactPoint(attack, &x1, &y1, 0, 0, 0);
    const int32_t palette[] = {Violet(), edge, 1, 9, attack->hit.result == HitLanded ? 1 : 0};
    DrawShotLine(canvas, x0, y0, x1, y1, palette, 5);
}

PlanetKillerType::PlanetKillerType()
    : WeaponType("KiPl", Doomsday("Planet Killer", 117, 70, 2000, 0x6026, 40, 0, 0x200, 1)) {}

void PlanetKillerType::OnInstall(Component& c) const {
    if (!c.set) return;
    const SpaceObject* const unit = UnitOf(c);
    // A world cannot use it.
    c.inactive = unit && unit->IsStationary() ? 1 : 0;
    // Mounted even when inactive, so that OnRemove has the same count and bit to undo.
    Mount(c, PlanetKillerFlag);
}

void PlanetKillerType::OnRemove(Component& c) const {
    if (c.set) Unmount(c, PlanetKillerFlag);
}

void PlanetKillerType::Update(Component& c, int32_t phase) const {
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !IsStateNormal(unit)) return;
    if (phase == 0) {
        c.set->targetClasses |= targetKinds;
        ClearShotCounters(c);
        const bool capturing = unit->commander && unit->commander->mission == MissionCapture;
        // Decided afresh in phase 0, so the weapon comes back once a capture mission ends.
        c.inactive = unit->IsStationary() || capturing ? 1 : 0;
    } else if (phase == 2) {
        AddMonsterFirepower(c.set, 2000);
    }
}

bool PlanetKillerType::OpenFire(Component& c, SpaceObject* target) const {
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !target || !IsStateNormal(target)) return false;
    SpaceObject* aimed = target;
    if (IsKind(target, "City")) {
        auto* const city = static_cast<City*>(target);
        World* const world = GetHostWorld(city);
        if (world) {
            // The list position is taken as one-based: the third city gives 3 - 1 = 2, while a
            // result of 0 becomes -1 and leaves firingCity alone.
            const int32_t index = PtrListIndexOf(&world->cities, reinterpret_cast<uintptr_t>(city)) - 1;
            if (index >= 0) world->firingCity = static_cast<uint8_t>(index);
            aimed = world;
        }
    }
    int32_t showsHit = 0;
    // Called in a statement of its own because it fills showsHit, which StartAttack takes as an
    // argument.
    const int32_t effect = AttackEffect(&showsHit);
    return StartAttack(unit, aimed, effect, soundCueSet, c.index, static_cast<uint8_t>(showsHit), 1) != nullptr;
}

bool PlanetKillerType::Fire(Component& c, AttackEvent* attack) const {
    if (!c.set || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(ShotDuration());
    int32_t used = 0;
    // ComputeShotDamage fills used, which tells ConsumeShot how much to spend. The result must be
    // in the event before OnAttacked receives it.
    const int32_t damage = ComputeShotDamage(c, attack, &used);
    SetAttackHitResult(attack, 0, damage, HitLanded, Flags());
    attack->aimX = attack->aimY = 0;
    attack->shotValue = GetGameTicks();
    ConsumeShot(c, used, 0);
    PlayAttackSounds(attack, 0x1000);
    SpaceObject* hit = GetAttackTarget(attack);
    // The shot is spent by now, target or not. A city attacked directly still passes the blow to
    // its world, which may be null, hence the second test.
    if (hit && IsKind(hit, "City")) hit = GetHostWorld(static_cast<City*>(hit));
    if (hit) hit->OnAttacked(attack);
    return true;
}

void PlanetKillerType::ShotUpdate(Component&, AttackEvent* attack, int32_t) const {
    // The blow landed when the weapon fired.
    if (attack && attack->attackerTimer < ImpactStep()) ++attack->effectFrame;
}

void PlanetKillerType::EndShot(Component&, AttackEvent* attack) const { PlayAttackSounds(attack, 0x3000); }

void PlanetKillerType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    if (!attack || !c.set || !UnitOf(c) || attack->attackerTimer == 0) return;
    World* const world = HitWorld(GetAttackTarget(attack));
    // Explosions appear over the cities of the whole world, not just the one attacked, and need a
    // hit that did damage.
    if (world && HitResultDamage(&attack->hit, -1) != 0) {
        for (int32_t i = 0; i < PtrListCount(&world->cities); ++i) {
            const City* const city = PtrListGetPtr<City>(&world->cities, i);
            if (!city || city->lifeState == LifeRemoved) continue;
            int32_t cx = city->x, cy = city->y;
            if (const StarSystem* const system = GetStarSystem(world->GetStarIndex()))
                StarSystemToScreen(system, &cx, &cy);
            for (int32_t k = 0; k < 6; ++k) {
                const int32_t y = (k & 1) ? cy + 8 + Random(17) : cy - 8 + Random(17);
                // The bursts are staggered by city and by burst: at effectFrame 3, the second city
                // (i = 1) draws burst k = 2 with frame 3 + 2 + 2 = 7. The random offsets are drawn
                // anew at each call, so the bursts flicker.
                DrawExplosionFrame(canvas, cx - 8 + Random(17), y, attack->effectFrame + 2 * i + k);
            }
        }
    }
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FiringPoint(c, &x0, &y0);
    ShotImpactPoint(attack, &x1, &y1, 0, 0, 0);
    const uint16_t colours[] = {Violet(), UiColours[5], UiColours[11]};
    // Drawn last, so the beam lies over the explosions; it is skipped when ClipLine leaves nothing
    // of it.
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawBrokenLine(canvas, x0, y0, x1, y1, colours, 1);
}
