/*
 * Carries a civilian ship through its life: reset and fitted with a drive, shown to the human
 * player, worn down by hits, and at last retired into a pool for reuse. OnAttacked adds scaled
 * damage to the embedded drive and, at the limit, sets the life state to LifeHidden; the ship then
 * stays in its system while the explosion runs, until its derived class retires it.
 * UpdateDisplayState works out the screen place that DrawShip later uses, so it has to run first.
 * The loading helpers at the end check saved drives and take ships in play out of the pool.
 */
#include "galaxy/civilian_ship.h"

#include <algorithm>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_overlay.h"
#include "command/navigation/sprite_direction.h"
#include "engine/clip_view.h"
#include "engine/lines.h"
#include "engine/rl_sprite.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_draw.h"
#include "players/damage_accounting.h"
#include "players/hostility.h"
#include "players/player_colours.h"
#include "players/player_services.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

CivilianShip::CivilianShip(char letter, uint32_t flags) : SpaceObject(letter, 0) {
    kindFlags = flags;
    pooled = 1;
    ResetShip();
}

CivilianShip::~CivilianShip() {
    // A star index of -1 means the ship is in no system's list; otherwise it must be unlinked
    // here, or the system would keep a pointer to a deleted ship.
    if (starIndex != -1) StarSystemRemoveObject(GetStarSystem(starIndex), this);
}

// The owner's presence follows the ship in SpaceObjectChangeStar, as it does every listed unit's.
void CivilianShip::SetStarIndex(int32_t value) { starIndex = static_cast<int16_t>(value); }

// Clears the star index without unlinking anything, so a ship must already be out of its system
// and its owner's list, as RetireCivilianShip and the derived class's own retirement leave it.
void CivilianShip::ResetShip() {
    stance = 1;
    x = y = 0;
    starIndex = -1;
    owner = 0;
    portrait = 0;
    objectBeneath = nullptr;
    drive = Component{};
    std::memset(driveCode, 0, sizeof driveCode);
    lifeState = LifeRemoved;
    lastAttackId = 0;
    hitFlash = 0;
    recentHits = 0;
    // Out of the pool a ship starts as a new one, as a loaded game, whose pools start empty, builds
    // it: its last voyage's contacts, marks, drawn place, order, request serials and counts go.
    contactKinds = 0;
    disruptionTicks = stealthBits = sensorBits = routeMark = hadContacts = hitEffects = hiddenFromViewer = 0;
    screenX = screenY = sortY = 0;
    displayState = 0;
    selectionColour = 0;
    unitFlags = commanderWord = 0;
    headingFrame = turnDirection = 0;
    // The navigator is built anew, so a pointer taken from the ship before the reset must not be
    // used after it.
    navigator = std::make_unique<Navigator>(this);
    NavigatorInit(navigator.get());
}

// Needs the owner set first, since the drive comes from that player's technology. With no player,
// no code or an item that is not a drive, it returns early and leaves the drive and the
// navigator's speeds as they were.
void CivilianShip::FitDrive() {
    const Player* const player = GetPlayer(owner);
    if (!player) return;
    const char* const code = BestDriveCode(player);
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    const auto* const type = dynamic_cast<const DriveType*>(item);
    if (!type) return;
    std::memset(driveCode, 0, sizeof driveCode);
    // At most four characters are copied into the five just cleared, so the last byte stays zero
    // and the code is always terminated.
    std::strncpy(driveCode, type->code, 4);
    navigator->speed = type->DriveThrust();
    navigator->manoeuvreSpeed = type->DriveManoeuvreSpeed();
    navigator->turnLimit = 15;
    drive.typeIndex = type->serial;
    drive.inUse = 1;
}

int32_t CivilianShip::HitTest(int32_t hx, int32_t hy, Rect* box) {
    // Without a picture ray the test gives 0, which UpdateDisplayState turns into a displayState
    // of 0, so mode 1 of DrawShip draws nothing.
    const RLSprite* const sprite = Ray() ? RlsRayFrame(Ray(), GetSpriteDirection(this)) : nullptr;
    return sprite ? SpriteBoxVisible(hx, hy, sprite, box) : 0;
}

void CivilianShip::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    screenX = x;
    sortY = y;
    if (const StarSystem* const system = GetStarSystem(starIndex)) StarSystemToScreen(system, &screenX, &sortY);
    screenY = sortY - MirroredHeading();
    Rect box{};
    displayState = HitTest(screenX, screenY, &box) ? 3 : 0;
}

// The player must know the system and have a tally in it; failing that, an ally's tally serves. An
// ally id of 0 stands for no ally and is not looked up.
int32_t CivilianShip::IsVisibleTo(int32_t player) const {
    if (lifeState < LifeHidden) return 0;
    const StarSystem* const system = GetStarSystem(starIndex);
    if (!system || !StarSystemKnownTo(system, player)) return 0;
    if (GetSystemTallyA(system, player)) return 1;
    const Player* const p = GetPlayer(player);
    const int32_t ally = p && p->relations ? GetAllyId(p->relations.get()) : 0;
    return ally > 0 && GetSystemTallyA(system, ally) ? 1 : 0;
}

int32_t CivilianShip::GetCondition() const {
    const int32_t left = CivilianShipDamageLimit - drive.damage;
    int32_t p = std::clamp(left * 100 / CivilianShipDamageLimit, 0, 100);
    // Integer division would report a nearly dead ship as 0: with 995 damage, 5 * 100 / 1000 is 0,
    // so it is raised to 1. At 250 damage the result is 75.
    if (p == 0 && left > 0) p = 1;
    return p;
}

int32_t CivilianShip::IsHostileTo(const SpaceObject* other) const {
    if (lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted || other->owner == owner) return 0;
    if (other->commander && (other->kindFlags & KindPirateShip)) return 0;
    const Player* const player = GetPlayer(owner);
    return player ? IsHostileUnit(player, other) : 0;
}

int32_t CivilianShip::OnAttacked(AttackEvent* attack) {
    lastAttackId = GetAttackId(attack);
    if (GetAttackTarget(attack) != this) return 0;
    // These are reset for any attack aimed at this ship, before the result is looked at, so a miss
    // also starts the flash count of 8.
    hitEffects = 0;
    hitFlash = 8;
    if (attack->hit.result != HitLanded) return 0;
    Player* const player = GetPlayer(owner);
    if (!player) return 0;
    const int32_t damage = HitResultDamage(&attack->hit, -1);
    const SpaceObject* const prompt = GetPromptObject();
    // The attacker is taken from the prompt object's owner, not from the attack itself; 0 means
    // nobody to account to, when there is no such object or it belongs to nobody or to this owner.
    const int32_t attacker = prompt && prompt->owner != 0 && prompt->owner != owner ? prompt->owner : 0;
    if (attacker && damage) {
        // Both players' accounts get the damage before the age factor is applied.
        AddDamageTakenFrom(player, attacker, damage, 3);
        if (Player* const other = GetPlayer(attacker)) AddDamageDealtTo(other, owner, damage, 3);
        NoteAttacker(attack, attacker);
    }
    // The age is clamped to the four entries of the factor table. With a factor of 10, a hit of 30
    // adds 300 to the drive's damage; with a factor of 2 it adds 60.
    drive.damage += damage * AgeFactors()[std::clamp<int32_t>(player->age, 0, 3)];
    if (drive.damage >= CivilianShipDamageLimit) {
        // Held at the limit because EmbeddedDriveHolds refuses a saved drive with more damage than
        // this.
        drive.damage = CivilianShipDamageLimit;
        lifeState = LifeHidden;
    }
    if (CanStartExplosion(attack)) {
        if (lifeState == LifeHidden) {
            SetAttackEffect(attack, 10);
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(2));
        } else {
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
        }
    }
    return 0;
}

void CivilianShip::HandleComponentEvent(AttackEvent* attack, int32_t) {
    // The qualified call goes straight to the base movement with no time elapsed, so a derived
    // MoveStep, and any steering it does, is bypassed.
    if (lifeState == LifeHidden && attack && attack->stepCount < 11) SpaceObject::MoveStep(0, 0);
}

void CivilianShip::DrawShip(uint16_t* canvas, int32_t mode, const int32_t* shuttleStart) {
    if (!IsVisibleTo(HumanPlayerId)) return;
    AttackEvent* const attack = GetAttackById(lastAttackId);
    const bool target = attack && GetAttackTarget(attack) == this;
    if (mode == 0) {
        // Mode 0 handles an attack whose hit is not showing yet; once AttackShowsHit is true, the
        // end of mode 1 starts the effect instead, over the picture.
        if (target && !AttackShowsHit(attack) && attack->hit.damage != 0) StartAttackEffect(attack, canvas);
        else if (shuttleStart && navigator) NavigatorDrawOverlay(navigator.get(), canvas);
        return;
    }
    const uint16_t colour = PlayerColour(owner, -1);
    if (mode == 3 || mode == 4) {
        const ClipView* const view = CurrentClipView;
        if (!view) return;
        // A two by two block in the owner's colour with colour 0 along its right and lower edges.
        static const int8_t dot[3][3] = {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}};
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t col = 0; col < 3; ++col) {
                const int32_t px = screenX + col, py = screenY + row;
                // These modes do not ask for displayState 3, so each pixel is tested against the
                // view; without this, a ship near the edge would write outside it.
                if (px < view->x0 || px > view->x1 || py < view->y0 || py > view->y1) continue;
                canvas[py * ClipStride + px] = dot[row][col] ? colour : 0;
            }
        return;
    }
    if (mode != 1 || displayState != 3) return;
    // A destroyed ship is still drawn while targetTimer is 26 or more, and left out below that.
    if (lifeState == LifeHidden && attack && attack->targetTimer < 26) return;
    int32_t x0 = screenX, y0 = screenY, x1 = screenX, y1 = sortY;
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, colour);
    if (shuttleStart) DrawScanShuttle(canvas, this, *shuttleStart);
    if (const RLSprite* const sprite = Ray() ? RlsRayFrame(Ray(), GetSpriteDirection(this)) : nullptr)
        DrawSprite(canvas, screenX, screenY, sprite, 0);
    if (target && attack->hit.damage != 0 && AttackShowsHit(attack)) StartAttackEffect(attack, canvas);
}

void RetireCivilianShip(CivilianShip* ship, PtrList* pool) {
    // A wreck waiting in its system may sit on the deletion list already; a retired ship is done.
    if (!ship || (IsPendingDelete(ship) && ship->lifeState == LifeRemoved)) return;
    // The system is looked up from the star index, so the unlinking has to come before the index
    // is set to -1.
    if (ship->starIndex != -1) StarSystemRemoveObject(GetStarSystem(ship->starIndex), ship);
    ship->starIndex = -1;
    ship->lifeState = LifeRemoved;
    AddToDeleteList(ship);
    AddToRemoveList(ship);
    if (!pool->items) PtrListInit(pool, 8);
    const uintptr_t key = reinterpret_cast<uintptr_t>(ship);
    // PtrListIndexOf gives 0 for an absent entry; the test keeps a ship from entering the pool
    // twice and being handed out twice.
    if (PtrListIndexOf(pool, key) == 0) PtrListAppend(pool, key);
}

bool DriveCodeHolds(const char* code) {
    if (!code[0]) return true;
    // An unknown code finds no item, and the cast of a null pointer is null, so it fails just as a
    // code of another item type does.
    return dynamic_cast<const DriveType*>(FindTechnologyItem(code)) != nullptr;
}

bool EmbeddedDriveHolds(const Component& drive) {
    if (!drive.inUse) return true;
    return dynamic_cast<const DriveType*>(TechnologyItemByIndex(drive.typeIndex)) != nullptr &&
           drive.damage >= 0 && drive.damage <= CivilianShipDamageLimit;
}

bool SettleLoadedPool(PtrList* pool) {
    // The index moves on only past ships that stay. With a removed, a live and another removed
    // ship, the live one is taken out at index 1 and the third is then examined at index 1.
    for (int32_t i = 0; i < PtrListCount(pool);) {
        auto* const ship = PtrListGetPtr<CivilianShip>(pool, i);
        if (ship->lifeState == LifeRemoved) {
            ++i;
            continue;
        }
        const StarSystem* const system = GetStarSystem(ship->starIndex);
        const PtrList* const list = system ? (ship->IsStationary() ? &system->stationary : &system->mobile) : nullptr;
        if (!list || PtrListIndexOf(list, reinterpret_cast<uintptr_t>(ship)) == 0) return false;
        PtrListRemoveAt(pool, i);
    }
    return true;
}
