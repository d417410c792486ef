// A starship in the solar view: who may see it, where it stands on screen, and the ship itself
// floating above its point in the system plane on a line in its owner's colour, with one tick
// pair per hull class. Badges, labels, courses and shot effects come with the combat screens.
#include "combat/attack_lists.h"
#include "combat/combat_effects.h"
#include "command/sprite_direction.h"
#include "engine/clip_view.h"
#include "engine/lines.h"
#include "engine/rl_sprite.h"
#include "galaxy/ship_icons.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/unit_sprites.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "shell/game.h"

namespace {

// Restriction bits 4 and 8 scatter the picture of a cloaked ship.
constexpr int8_t CloakBits = 4 | 8;

int32_t AllyOf(int32_t player) {
    const Player* const record = GetPlayer(player);
    return record && record->relations ? GetAllyId(record->relations.get()) : 0;
}

// One pixel each side of the ship's line per hull class, 2 rows apart, centred on it.
void DrawHullClassMarks(uint16_t* canvas, int32_t x, int32_t top, int32_t bottom, uint16_t colour, int32_t count) {
    const ClipView* const view = CurrentClipView;
    if (count <= 0 || !view || x - 1 < view->x0 || x + 1 > view->x1) return;
    const int32_t first = (top + bottom) / 2 - (count - 1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t y = first + 2 * i;
        if (y < view->y0 || y > view->y1) continue;
        canvas[y * ClipStride + x - 1] = colour;
        canvas[y * ClipStride + x + 1] = colour;
    }
}

}  // namespace

int32_t Starship::IsVisibleTo(int32_t player) const {
    if (lifeState < LifeHidden) return 0;
    const StarSystem* const system = GetStarSystem(starIndex);
    if (!StarSystemKnownTo(system, player)) return 0;
    if (GetSystemTallyA(system, player)) return 1;
    const int32_t ally = AllyOf(player);
    if (ally && GetSystemTallyA(system, ally)) return 1;
    return owner == 0 && StarSystemOwner(system) == 1 ? 1 : 0;
}

void Starship::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    screenX = x;
    sortY = y;
    if (const StarSystem* system = GetStarSystem(starIndex)) StarSystemToScreen(system, &screenX, &sortY);
    screenY = sortY - MirroredHeading();
    Rect box{};
    displayState = HitTest(screenX, screenY, &box) ? 3 : 0;
}

int32_t Starship::HitTest(int32_t px, int32_t py, Rect* box) {
    iconValue = static_cast<int16_t>(iconValue % 3);
    if (iconValue < 0) iconValue = static_cast<int16_t>(iconValue + 3);
    const RLSprite* const sprite = DrawShipIcon(iconValue, GetSpriteDirection(this), hullClass);
    return sprite ? SpriteBoxVisible(px, py, sprite, box) : 0;
}

void Starship::Draw(uint16_t* canvas, int32_t pass) {
    if (pass != 1 || !IsVisibleTo(HumanPlayerId)) return;
    iconValue = static_cast<int16_t>(((iconValue % 3) + 3) % 3);
    if (displayState != 3) return;
    const uint16_t colour = PlayerColour(owner, -1);
    int32_t x0 = screenX, y0 = screenY, x1 = screenX, y1 = sortY;
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, colour);
    DrawHullClassMarks(canvas, screenX, screenY, sortY, colour, hullClass);
    if (const RLSprite* sprite = DrawShipIcon(iconValue, GetSpriteDirection(this), hullClass))
        DrawSprite(canvas, screenX, screenY, sprite, (stealthBits & CloakBits) ? 1 : 0);
    // The hit of the attack that last reached the ship, over it.
    AttackEvent* const attack = GetAttackById(lastAttackId);
    if (attack && GetAttackTarget(attack) == this) {
        if (hitEffects & 2) DrawImpactSparks(canvas, attack);
        if (hitEffects & 1) DrawImpactSparks2(canvas, attack);
        if (AttackShowsHit(attack) && attack->hit.damage != 0) StartAttackEffect(attack, canvas);
    }
}
