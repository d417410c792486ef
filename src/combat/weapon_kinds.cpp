/*
 * Fires weapons whose shot runs straight to its target, and draws each step of that shot. A firing
 * override rolls the hit, records the result on the attack, spends the shot, and delivers the hit
 * in the same call if the impact step equals the shot duration. Most drawing goes through one
 * helper that decides whether the shot is visible and finds its screen ends and elapsed steps;
 * slugs work these out themselves. The attack's countdown timer, with LastHitTimer for intercepted
 * attacks, links the two halves, so it must be set before anything is drawn.
 */
#include "combat/weapon_kinds.h"

#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/blast_damage.h"
#include "combat/combat_effects.h"
#include "combat/weapon_firing.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

// Size of the stack arrays handed to the drawing routines; CopyPalette cuts a longer palette down
// to it.
constexpr int32_t MaxPalette = 8;
constexpr uint32_t HitAreaFlag = 0x4000;
constexpr int32_t DefaultThrow = 30;

// Where a shot is drawn this frame, or that it is not drawn.
struct ShotFrame {
    int32_t x0 = 0, y0 = 0;  // start: the unit's firing position on screen
    int32_t x1 = 0, y1 = 0;  // the impact point
    // Steps since the shot began: 0 while the timer stands at the full duration, rising as it
    // counts down.
    int32_t elapsed = 0;
    int32_t hit = 0;
};

// A set position (system units) on screen, raised for a unit that is not a celestial body.
void ToScreen(const SpaceObject* unit, int32_t x, int32_t y, bool raise, int32_t* sx, int32_t* sy) {
    *sx = x;
    *sy = y;
    // Without a star system there is nothing to convert with, and the coordinates stay as they
    // came in.
    if (const StarSystem* const system = GetStarSystem(unit->GetStarIndex())) StarSystemToScreen(system, sx, sy);
    if (raise) *sy -= unit->MirroredHeading();
}

// The common visibility and geometry of a shot: point-defence fire is shown only in its window
// after the last hit on the intercepted attack, with a jitter for the kinds that use one.
bool FrameOf(const WeaponType& weapon, Component& c, const AttackEvent* attack, bool jitter, bool stopShort,
             ShotFrame* f) {
    if (!attack || !c.set || !c.set->unit) return false;
    SpaceObject* const unit = c.set->unit;
    const int32_t t = attack->attackerTimer;
    int32_t dx = 0, dy = 0, stop = 0;
    if (IsInterceptedAttack(attack)) {
        const bool mine = attack->attacker && (attack->attacker->kindFlags & KindMine);
        // The timer counts down, so the window runs from LastHitTimer + ShotDuration to just above
        // LastHitTimer. With LastHitTimer 5 and a duration of 8, the shot shows at timer 13 down
        // to 6 while elapsed goes from 0 to 7. When the attacker is a mine the upper bound is
        // dropped.
        if (t <= LastHitTimer || (!mine && t > LastHitTimer + weapon.ShotDuration())) return false;
        if (jitter) {
            dx = Random(9) - 4;
            dy = Random(9) - 4;
        }
        stop = stopShort ? 1 : 0;
        f->elapsed = weapon.ShotDuration() - t + LastHitTimer;
    } else {
        // Timer 0 means the shot is over. From the full duration down to 1, elapsed goes from 0 to
        // the duration minus 1.
        if (t == 0) return false;
        f->elapsed = weapon.ShotDuration() - t;
    }
    ToScreen(unit, c.set->x, c.set->y, !unit->IsCelestialBody(), &f->x0, &f->y0);
    ShotImpactPoint(attack, &f->x1, &f->y1, dx, dy, stop);
    f->hit = attack->hit.result == HitLanded ? 1 : 0;
    return true;
}

// The sideways offset of a double shot: 8 units across the target bearing.
void DoubleOffset(const Component& c, int32_t scale, int32_t* d, int32_t* e) {
    // A bearing of 300 puts the offset along 30 degrees. The products below are taken before the
    // division by 128, because dividing the cosine or sine first would lose its fraction in
    // integer arithmetic.
    const int32_t across = WrapDegrees(c.set->bearing + 90);
    *d = scale * CosDeg(across) / 128;
    *e = scale * SinDeg(across) / 128;
}

// Returns how many entries were copied. The rest of the caller's array stays unset, so callers
// check this count before using a slot and pass it on to the drawer.
int32_t CopyPalette(const std::vector<uint16_t>& from, int32_t* to) {
    const int32_t n = static_cast<int32_t>(from.size() < MaxPalette ? from.size() : MaxPalette);
    for (int32_t i = 0; i < n; ++i) to[i] = from[i];
    return n;
}

uint16_t Pixel(int r, int g, int b) { return ToDisplayPixel(Rgb565(r, g, b)); }

}  // namespace

// --- Beams ---

BeamType::BeamType(const char* code, const WeaponConstants& constants, bool doubled, ShotDrawer drawer,
                   std::vector<uint16_t> palette)
    : WeaponType(code, constants, std::move(palette)), doubled_(doubled), drawer_(drawer) {
    // Called from the constructor body, when the base and this class's members are already set and
    // a virtual call would reach this class's overrides.
    SetUpWeaponType();
}

// Only the two conversion beam codes are handled here; other beams go through WeaponFire. On this
// path, true means the hit was delivered in this call, which needs the impact step to equal the
// full shot duration.
bool BeamType::Fire(Component& c, AttackEvent* attack) const {
    if (!HasCode(this, "CoBe") && !HasCode(this, "+oBe")) return WeaponFire(c, attack);
    // The conversion beams never blast, keep some charge on a hit and aim at the interception
    // point whenever point defence met them.
    if (!c.set || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(ShotDuration());
    int32_t used = 0;
    // Worked out before the hit roll, so that used is known and gets spent by ConsumeShot on a
    // miss as well.
    const int32_t damage = ComputeShotDamage(c, attack, &used);
    SpaceObject* const target = GetAttackTarget(attack);
    // The comparison includes the chance itself: with 75, a roll of 75 hits and 76 misses.
    const bool hit = RandomPercent() <= AdjustHitChance(c, target, c.hitChance);
    if (hit) {
        const uint32_t flags = Flags() | (BlastRadius() != 0 ? HitAreaFlag : 0u);
        SetAttackHitResult(attack, GetAttackSide(attack->attacker, target), damage, HitLanded, flags);
    } else {
        SetAttackHitResult(attack, 0, 0, HitMissed, Flags());
    }
    // The aim follows the result stored on the attack, not the local roll. Anything that is
    // neither landed nor stopped on an intercepted attack is aimed as a miss.
    const uint16_t result = attack->hit.result;
    if (IsInterceptedAttack(attack) && (result == HitBlocked || result == HitStruckByDefence))
        AimAtInterceptPoint(attack);
    else if (result == HitLanded) AimOnHit(c);
    else AimOnMiss(c);
    ConsumeShot(c, used, hit ? 10 : 0);
    // FrameOf reads this: the shot at an intercepted attack is hidden once the timer has come down
    // to this step.
    if (IsInterceptedAttack(attack)) LastHitTimer = ImpactStep();
    PlayAttackSounds(attack, CueFire);
    if (attack->attackerTimer != ImpactStep()) return false;
    DeliverHit(attack);
    return true;
}

void BeamType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    ShotFrame f;
    if (!drawer_ || !FrameOf(*this, c, attack, true, true, &f)) return;
    int32_t palette[MaxPalette];
    const int32_t n = CopyPalette(palette_, palette);
    // An empty palette has no last entry, and n - 1 would index before the array.
    if (n == 0) return;
    palette[n - 1] = f.hit;
    // palette_ belongs to the weapon type, not to one component, so it holds the hit flag of
    // whichever shot of this type was drawn last.
    palette_[n - 1] = static_cast<uint16_t>(f.hit);
    if (!doubled_) {
        drawer_(canvas, f.x0, f.y0, f.x1, f.y1, palette, n);
        return;
    }
    int32_t d = 0, e = 0;
    DoubleOffset(c, 8, &d, &e);
    drawer_(canvas, f.x0 + d, f.y0 + e, f.x1, f.y1, palette, n);
    // Both beams end at the same impact point; clearing the flag leaves the hit to the first one
    // alone.
    palette[n - 1] = 0;
    drawer_(canvas, f.x0 - d, f.y0 - e, f.x1, f.y1, palette, n);
}

// --- Bolts ---

BoltType::BoltType(const char* code, const WeaponConstants& constants, bool doubled, ShotDrawer drawer,
                   std::vector<uint16_t> palette)
    : WeaponType(code, constants, std::move(palette)), doubled_(doubled), drawer_(drawer) {
    SetUpWeaponType();
}

void BoltType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    ShotFrame f;
    if (!drawer_ || !FrameOf(*this, c, attack, false, true, &f)) return;
    int32_t palette[MaxPalette];
    const int32_t n = CopyPalette(palette_, palette);
    // Slots 1 and 2 are overwritten below, so three entries are the minimum. Only the local copy
    // changes; palette_ keeps its values, unlike a beam's.
    if (n < 3) return;
    palette[1] = f.elapsed;
    palette[2] = ShotDuration();
    if (!doubled_) {
        drawer_(canvas, f.x0, f.y0, f.x1, f.y1, palette, n);
        return;
    }
    int32_t d = 0, e = 0;
    DoubleOffset(c, 8, &d, &e);
    drawer_(canvas, f.x0 + d, f.y0 + e, f.x1, f.y1, palette, n);
    drawer_(canvas, f.x0 - d, f.y0 - e, f.x1, f.y1, palette, n);
}

// --- Waves ---

WaveType::WaveType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette)
    : WeaponType(code, constants, std::move(palette)) {
    SetUpWeaponType();
}

// Differs from the shared firing in that the area flag is set on a miss too, and the aim is the
// same either way. It returns true whenever there is a set and an attack, even if the impact comes
// at a later step.
bool WaveType::Fire(Component& c, AttackEvent* attack) const {
    if (!c.set || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(ShotDuration());
    SpaceObject* const target = GetAttackTarget(attack);
    const int32_t side = GetAttackSide(attack->attacker, target);
    int32_t used = 0;
    const int32_t damage = ComputeShotDamage(c, attack, &used);
    if (RandomPercent() > AdjustHitChance(c, target, c.hitChance))
        SetAttackHitResult(attack, 0, 0, HitMissed, Flags() | HitAreaFlag);
    else SetAttackHitResult(attack, side, damage, HitLanded, Flags() | HitAreaFlag);
    // The ring is shown whether it hit or not.
    AimOnHit(c);
    ConsumeShot(c, used, 0);
    PlayAttackSounds(attack, CueFire);
    if (attack->attackerTimer == ImpactStep()) {
        DeliverHit(attack);
        // The result is read again after DeliverHit, and the blast follows only if it still says
        // the hit landed.
        if (attack->hit.result == HitLanded) ResolveBlast(c, attack);
    }
    return true;
}

// The throw comes as the shot ends, not at the impact; RepulsorThrow itself ignores hits without
// the knock-back flag.
void WaveType::EndShot(Component& c, AttackEvent* attack) const {
    PlayAttackSounds(attack, CueEnd);
    RepulsorThrow(c, attack);
}

void WaveType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    ShotFrame f;
    if (palette_.empty() || !FrameOf(*this, c, attack, false, false, &f)) return;
    SpaceObject* const from = CombatCityOf(c.set->unit);
    // link is the range left by WeaponComputeFiringParameters. A range of 100 over 8 steps grows
    // by 12 a step, from 12 at elapsed 0 to 96 at elapsed 7; the + 1 keeps the first ring from
    // having no radius.
    const int32_t radius = (c.link / ShotDuration()) * (f.elapsed + 1);
    DrawBoltRing(canvas, from->screenX, from->sortY, radius, palette_[0]);
}

void RepulsorThrow(Component& c, AttackEvent* attack) {
    if (!attack || !(attack->hit.flags & HitKnockBack) || attack->hit.result != HitLanded) return;
    SpaceObject* const unit = c.set ? c.set->unit : nullptr;
    SpaceObject* const target = attack->target;
    if (!unit || !target || !target->IsTargetable() || !IsStateNormal(target)) return;
    // Ram and Invincible Shields hold a unit in place.
    if (target->unitFlags & 0x300) return;
    int32_t strength = unit->navigator ? unit->navigator->manoeuvreSpeed : 0;
    // Covers both a unit without a navigator and one whose navigator value is 0.
    if (strength == 0) strength = DefaultThrow;
    int32_t ux = 0, uy = 0, tx = 0, ty = 0;
    unit->GetPosition(&ux, &uy);
    target->GetPosition(&tx, &ty);
    // The angle is taken from the shooter to the target; with the positions swapped the target
    // would be pulled in.
    target->Disrupt(Atan2Deg(ux, uy, tx, ty), strength);
}

// --- Death rays ---

RaysType::RaysType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette)
    : WeaponType(code, constants, std::move(palette)) {
    SetUpWeaponType();
}

void RaysType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    ShotFrame f;
    if (palette_.size() < 3 || !FrameOf(*this, c, attack, true, true, &f)) return;
    const uint16_t core = palette_[0], edge = palette_[1];
    const int32_t sprite = palette_[2];
    DrawBeamLine(canvas, f.x0, f.y0, f.x1, f.y1, core, edge, sprite, 1);
    // Three more bolts crackle out to the weapon's range around the shooter.
    const SpaceObject* const unit = c.set->unit;
    const SpaceObject* const target = attack->target;
    // Whether the outer ends are raised depends on the target, while the start point in FrameOf
    // goes by the shooter. The amount is the shooter's in both cases.
    const bool raise = !(target && target->IsCelestialBody());
    for (int32_t i = 0; i < 3; ++i) {
        // Each bolt has its own third of the circle: for i = 1, a random 45 gives 165 degrees. The
        // directions are rolled anew at every drawing.
        const int32_t direction = i * 120 + Random(120);
        int32_t x = 0, y = 0;
        // The range is applied in system units before the conversion, so the bolts' length on
        // screen follows the view.
        ToScreen(unit, c.set->x + c.link * CosDeg(direction) / 128, c.set->y + c.link * SinDeg(direction) / 128, raise,
                 &x, &y);
        DrawBeamLine(canvas, f.x0, f.y0, x, y, core, edge, sprite, 1);
    }
}

// --- Guns and flak ---

GunType::GunType(const char* code, const WeaponConstants& constants, GunShot shot, bool doubled)
    : WeaponType(code, constants), shot_(shot), doubled_(doubled) {
    // No palette goes to the base class; guns pick their colours while drawing.
    SetUpWeaponType();
}

void GunType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    if (shot_ == GunShot::Slug) {
        // The slug flies to the full impact point while the shot lasts, without jitter.
        if (!attack || !c.set || !c.set->unit || attack->attackerTimer == 0) return;
        SpaceObject* const unit = c.set->unit;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ToScreen(unit, c.set->x, c.set->y, !unit->IsCelestialBody(), &x0, &y0);
        ShotImpactPoint(attack, &x1, &y1, 0, 0, 0);
        if (!ClipLine(&x0, &y0, &x1, &y1, 0)) return;
        // Same layout as a bolt's palette: slot 1 is the current step and slot 2 the number of
        // steps.
        const int32_t palette[3] = {-10, ShotDuration() - attack->attackerTimer, ShotDuration()};
        DrawBoltAlongPath(canvas, x0, y0, x1, y1, palette, 3);
        return;
    }
    ShotFrame f;
    if (!FrameOf(*this, c, attack, true, true, &f)) return;
    const int32_t fps = static_cast<int32_t>(GetFramesPerSecond());
    if (shot_ == GunShot::RedTracer) {
        // Converted to the display format once, on first use, and kept from then on.
        static const uint16_t red = Pixel(255, 0, 0);
        DrawTracer(canvas, f.x0, f.y0, f.x1, f.y1, red, fps, 0, 5, f.hit);
        return;
    }
    if (shot_ == GunShot::ThreeTracers || shot_ == GunShot::RedThreeTracers) {
        const bool flak = shot_ == GunShot::RedThreeTracers;
        const uint16_t colour = UiColours[flak ? Red : Lime];
        const int32_t length = flak ? 5 : 6;
        int32_t d = 0, e = 0;
        // The offset is as many units as the shot has steps and is applied at the impact end, so
        // the three tracers leave one point and fan out. A doubled gun does the reverse: its
        // tracers start apart and meet.
        DoubleOffset(c, ShotDuration(), &d, &e);
        DrawTracer(canvas, f.x0, f.y0, f.x1, f.y1, colour, fps, f.elapsed + 1, length, f.hit);
        DrawTracer(canvas, f.x0, f.y0, f.x1 + d, f.y1 + e, colour, fps, f.elapsed + 1, length, f.hit);
        DrawTracer(canvas, f.x0, f.y0, f.x1 - d, f.y1 - e, colour, fps, f.elapsed + 1, length, f.hit);
        return;
    }
    // Particle and Phasor are what remains here. A new GunShot value without its own branch above
    // would be drawn as Phasor.
    const bool particle = shot_ == GunShot::Particle;
    static const uint16_t amber = Pixel(255, 188, 80);
    static const uint16_t cyan = Pixel(40, 255, 255);
    const uint16_t colour = particle ? amber : cyan;
    const int32_t length = particle ? 8 : 7;
    if (!doubled_) {
        DrawTracer(canvas, f.x0, f.y0, f.x1, f.y1, colour, fps, 0, length, f.hit);
        return;
    }
    int32_t d = 0, e = 0;
    DoubleOffset(c, 8, &d, &e);
    DrawTracer(canvas, f.x0 + d, f.y0 + e, f.x1, f.y1, colour, fps, 0, length, f.hit);
    // The second tracer carries no hit flag, as with a doubled beam.
    DrawTracer(canvas, f.x0 - d, f.y0 - e, f.x1, f.y1, colour, fps, 0, length, 0);
}
