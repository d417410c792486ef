// The shapes of a world's cities and of its spacedock in the solar view.
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "engine/clip_view.h"
#include "engine/lines.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "galaxy/cities.h"
#include "galaxy/star_systems.h"
#include "galaxy/unit_sprites.h"
#include "galaxy/world.h"
#include "players/player_colours.h"
#include "shell/game.h"
#include "technology/weapon_set.h"

namespace {
// A city without a world counts as level 0, so drawing and hit testing can still ask for a shape.
int32_t CityLevelOf(const City* city) { return city->world ? city->world->cityLevel : 0; }
}  // namespace

// Works only in pass 1 and for a city whose displayState is 3. The shape goes down first, so hit
// and shot effects land on top of it.
void City::Draw(uint16_t* canvas, int32_t pass) {
    if (pass != 1 || displayState != 3) return;
    const int32_t level = CityLevelOf(this);
    // The fill is drawn before the outline; in the other order the owner's colour could cover it.
    if (const RLMask* fill = CityMask(level)) DrawRLMask(canvas, screenX, screenY, fill, PlayerColour(owner, -1));
    if (const RLMask* outline = CityOutlineMask(level)) DrawRLMask(canvas, screenX, screenY, outline, 0);
    if (!world) return;
    const bool firing = world->firingCity == index;
    AttackEvent* const hit = GetAttackById(lastAttackId);
    // A hit on this city takes precedence: while its last attack is aimed at it, the world's own
    // outgoing shot is not started here.
    if (hit && GetAttackTarget(hit) == this) {
        if (hitEffects & 2) DrawImpactSparks(canvas, hit);
        if (hitEffects & 1) DrawImpactSparks2(canvas, hit);
        // Boarding that was not blocked starts the effect even at 0 damage; a test of damage alone
        // would pass it over.
        const bool boarded = (hit->hit.flags & HitBoarding) && hit->hit.result != HitBlocked;
        if (hit->hit.damage != 0 || boarded) StartAttackEffect(hit, canvas);
    } else if (AttackEvent* const shot = GetAttackById(world->lastAttackId);
               shot && shot->attacker == world && lifeState == LifeNormal && firing && world->componentSet) {
        // The world's own shot leaves from the city it fires from.
        ComponentStartShotEffect(world->componentSet.get(), canvas, shot);
    }
    if (GetAttackCount() == 0) DrawArmorShieldIndicators(world->componentSet.get(), canvas, index);
    if (firing) DrawInterceptFire(canvas, world, -1);
}

int32_t City::HitTest(int32_t px, int32_t py, Rect* box) {
    const RLMask* const outline = CityOutlineMask(CityLevelOf(this));
    return outline ? RLMaskBoxVisible(px, py, outline, box) : 0;
}

void Spacedock::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    GetPosition(&screenX, &sortY);
    if (const StarSystem* system = GetStarSystem(GetStarIndex())) StarSystemToScreen(system, &screenX, &sortY);
    // sortY stays at the ground point and screenY is offset from it: a sortY of 200 with
    // MirroredHeading() at 30 gives 170, and Draw joins the two with a line.
    screenY = sortY - MirroredHeading();
    Rect box{};
    displayState = HitTest(screenX, screenY, &box) ? 3 : 0;
}

void Spacedock::Draw(uint16_t* canvas, int32_t pass) {
    if (pass != 1 || displayState != 3 || !IsVisibleTo(HumanPlayerId)) return;
    // ClipLine trims these copies, so screenX and screenY still place the sprite correctly.
    int32_t x0 = screenX, y0 = screenY, x1 = screenX, y1 = sortY;
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, PlayerColour(owner, -1));
    if (const RLSprite* sprite = SpacedockSprite(dockType)) DrawSprite(canvas, screenX, screenY, sprite, 0);
}

int32_t Spacedock::HitTest(int32_t px, int32_t py, Rect* box) {
    const RLSprite* const sprite = SpacedockSprite(dockType);
    return sprite ? SpriteBoxVisible(px, py, sprite, box) : 0;
}
