// The world's picture in the solar view: its planet, while the viewer can see it, and the beams
// that burn it out when an enemy's attack brings it down.
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/planet_draw.h"
#include "galaxy/world.h"
#include "shell/game.h"
#include "technology/weapon_set.h"

namespace {

constexpr int32_t DeathBeams = 12;

// Twelve beams, 30 degrees apart, run from the planet's rim to the shot's impact point. A fresh
// draw shifts each angle by -5 to 5 degrees, so the beams flicker from call to call, and beam 0
// can start out negative before WrapDegrees. The two colours are converted once, on the first
// call.
void DrawDeathBeams(World* world, uint16_t* canvas, const AttackEvent* attack) {
    static const uint16_t core = ToDisplayPixel(Rgb565(255, 60, 255));
    static const uint16_t edge = ToDisplayPixel(Rgb565(127, 30, 127));
    const int32_t r = PlanetSpriteSize(world->PlanetType()) / 2;
    int32_t ix = 0, iy = 0;
    ShotImpactPoint(attack, &ix, &iy, 0, 0, 0);
    for (int32_t beam = 0; beam < DeathBeams; ++beam) {
        const int32_t a = WrapDegrees(beam * 30 - 5 + Random(11));
        // The cosine is scaled by 128; multiplying first keeps the fraction, so r 50 with a cosine
        // of 64 gives 25.
        const int32_t x = world->screenX + r * CosDeg(a) / 128;
        const int32_t y = world->screenY + r * SinDeg(a) / 128;
        // A dying world's beams end without a spark.
        DrawBeamLine(canvas, x, y, ix, iy, core, edge, 0, 0);
    }
}

}  // namespace

void World::Draw(uint16_t* canvas, int32_t pass) {
    const bool visible = IsVisibleTo(HumanPlayerId);
    if (pass == 0) {
        if (lifeState <= LifeBeingDestroyed || !visible || displayState != 3) return;
        if (GetAttackCount() == 0) {
            // The index was stored by FireFrom. Weapon arcs are drawn only while no attack is
            // running and that city is normal.
            const City* const firing = PtrListGetPtr<City>(&cities, firingCity);
            if (firing && IsStateNormal(firing)) DrawWeaponArcs(componentSet.get(), canvas, pass);
            return;
        }
        const AttackEvent* const attack = GetAttackById(lastAttackId);
        // The beams need another owner's attack with its timer still set, and a life state above
        // LifeBeingDestroyed, as tested earlier, but below LifeLimbo.
        if (attack && attack->attacker && attack->attacker != this && attack->attacker->owner != owner &&
            attack->attackerTimer != 0 && lifeState < LifeLimbo)
            DrawDeathBeams(this, canvas, attack);
    } else if (pass == 1) {
        if (visible && displayState == 3) PlanetDraw(this, canvas, 1, PlanetType());
    } else if (pass == 3 || pass == 4) {
        if (lifeState > LifeBeingDestroyed && visible) PlanetDraw(this, canvas, pass, PlanetType());
    }
}

int32_t World::HitTest(int32_t px, int32_t py, Rect* box) { return PlanetSpriteBox(PlanetType(), px, py, box); }
