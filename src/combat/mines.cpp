/*
 * Runs the mines that guard planets: laying them, choosing whom to chase, blowing up and going
 * back to a pool for reuse. MinePeriodicUpdate rebuilds a mine's lists of friends and victims,
 * picks its target and steers it. SelfDestruct turns the target and the victim list into attacks,
 * OnAttacked settles their results, and ClearAttacker hands a spent mine to DestroyMine. LayMines
 * spreads, adds and upgrades the mines of one system. MinePool and AllMines are shared by all of
 * this: mines out of play stay allocated until DestroyAllMines.
 */
#include "combat/mines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/blast_damage.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "combat/ordnance_types.h"
#include "combat/projectiles.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "engine/app.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/lines.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/colony_ship.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship_crew.h"
#include "players/hostility.h"
#include "players/player_colours.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/event_line_query.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "technology/item_types.h"
#include "technology/technology.h"
#include "engine/pixel_format.h"

// Mines out of play, for NewMine to take again. The pool owns nothing: its mines are on AllMines
// too, and the destructor takes a mine off both.
PtrList MinePool;
// Every mine that exists, in play, pooled or made by a load: a game's teardown frees them all.
PtrList AllMines;

namespace {

std::unique_ptr<RLSprite, void (*)(RLSprite*)> gSprite{nullptr, FreeRLSprite};
// Cleared on the first request, before the archive is opened, so the sprite is looked up once. If
// that yields nothing it stays null, which HitTest and Draw check for.
bool gSpritePending = true;

uintptr_t Key(const SpaceObject* o) { return reinterpret_cast<uintptr_t>(o); }

// A list not yet initialised has no items and counts as empty.
bool Holds(const PtrList* list, const SpaceObject* o) { return list->items && PtrListIndexOf(list, Key(o)) > 0; }

bool IsLiveMine(const SpaceObject* o) { return o && (o->kindFlags & KindMine) && IsKind(o, "Mine") && IsLiveObject(o); }

int32_t Distance(const SpaceObject* a, const SpaceObject* b) {
    int32_t ax = 0, ay = 0, bx = 0, by = 0, d = 0;
    a->GetPosition(&ax, &ay);
    b->GetPosition(&bx, &by);
    GetDirectionDistance(ax, ay, bx, by, &d);
    return d;
}

// A missing type or technology counts as age 0, so such a mine is outdated beside any type of a
// positive age.
int32_t TypeAge(const TechnologyItem* type) { return type && type->technology ? type->technology->age : 0; }

// A null code, or one that finds no drive, gives 60.
int32_t DriveSpeedOf(const char* code) {
    const auto* const drive = dynamic_cast<const DriveType*>(code ? FindTechnologyItem(code) : nullptr);
    // A mine drifts and chases at the drive's listed thrust: it guards one planet, not a parsec.
    return drive ? drive->DriveThrust() / DriveThrustScale : 60;
}

SpaceObject* CreateMineFromHeader(const uint8_t header[4]) { return header[0] == 'n' ? CreateMineForLoad() : nullptr; }

// Built during static initialisation, so the letter 'n' has its creator before a game can be
// loaded.
struct RegisterMineLoader {
    RegisterMineLoader() { SetLoadCreator('n', CreateMineFromHeader); }
} gRegisterMineLoader;

// The blast's damage to an object at that distance from the mine.
int32_t BlastAt(const Mine* mine, const SpaceObject* other) {
    return mine->type ? BlastDamageAtDistance(*mine->type, mine, other) : 0;
}

// A mine without a type still has a radius, 35, though BlastAt gives it no damage.
int32_t BlastRadiusOf(const Mine* mine) { return mine->type ? mine->type->BlastRadius() : 35; }

// Whether units stand at the mine's planet. The planet beneath a unit follows from the ground it
// stands on alone, and the units of a system stand on few grounds: within one mine's update each
// ground is settled once. Nothing the update asks changes what stands where, so the answers hold
// until it ends.
class GroundMemo {
public:
    explicit GroundMemo(const SpaceObject* planet) : planet_(planet) {}

    bool AtPlanet(const SpaceObject* unit) {
        const SpaceObject* const ground = unit->objectBeneath;
        if (!ground || !planet_) return false;
        // A ground already settled is answered from the arrays. Once eight are stored, a ninth is
        // still answered, but is worked out anew each time it comes up.
        for (int32_t i = 0; i < count_; ++i)
            if (grounds_[i] == ground) return at_[i];
        const bool at = Settle(unit, ground);
        if (count_ < Size) {
            grounds_[count_] = ground;
            at_[count_++] = at;
        }
        return at;
    }

    const SpaceObject* Planet() const { return planet_; }

private:
    // The planet beneath is the ground itself or what the ground stands on (a city's or dock's
    // world): a live ground other than the planet that stands on something else, and is neither,
    // cannot lead to it, and needs no full test.
    bool Settle(const SpaceObject* unit, const SpaceObject* ground) const {
        if (ground != planet_) {
            if (!IsLiveObject(ground)) return false;
            if (ground->objectBeneath != planet_ && !IsKind(ground, "City") && !IsKind(ground, "Port")) return false;
        }
        return GetPlanetBeneath(unit) == planet_;
    }

    static constexpr int32_t Size = 8;
    const SpaceObject* planet_;
    const SpaceObject* grounds_[Size]{};
    bool at_[Size]{};
    int32_t count_ = 0;
};

// The memo of the mine whose update runs, for its hostility test.
const Mine* gMemoMine = nullptr;
GroundMemo* gMemo = nullptr;

bool StandsAtPlanet(const Mine* mine, const SpaceObject* unit, const SpaceObject* planet) {
    // The memo answers for the mine being updated and its own planet; a question about another
    // mine takes the full test.
    if (mine == gMemoMine && gMemo && gMemo->Planet() == planet) return gMemo->AtPlanet(unit);
    return GetPlanetBeneath(unit) == planet;
}

}  // namespace

const RLSprite* GetMineSprite() {
    if (gSpritePending) {
        gSpritePending = false;
        GalaxyArchive archive;
        if (archive.IsOpen()) gSprite.reset(archive.Sprite("mine"));
    }
    return gSprite.get();
}

// A new mine starts removed and in no system; NewMine puts it into play. Registering it on
// AllMines here lets the teardown free it, whichever way it was made.
Mine::Mine() : SpaceObject('n', 0) {
    PtrListInit(&guarded, 8);
    PtrListInit(&blast, 8);
    if (!MinePool.items) PtrListInit(&MinePool, 8);
    if (!AllMines.items) PtrListInit(&AllMines, 8);
    PtrListAppendPtr(&AllMines, this);
    kindFlags = KindMine;
    Reset();
    lifeState = LifeRemoved;
    pooled = 1;
    navigator = std::make_unique<Navigator>(this);
    NavigatorInit(navigator.get());
    // Like the monsters, a mine moves by its own date-unit step.
    navigator->active = 0;
    navigator->turnLimit = 360;
    // Called for its side effect: it loads the shared sprite if nothing has asked for it yet.
    GetMineSprite();
}

// Takes the mine off its system, the pool and AllMines, where a freed pointer would be met again.
// DestroyAllMines relies on the removal from AllMines to end its loop.
Mine::~Mine() {
    if (star != -1) StarSystemRemoveObject(GetStarSystem(star), this);
    PtrListRemoveValue(&MinePool, Key(this));
    PtrListRemoveValue(&AllMines, Key(this));
    PtrListFree(&guarded);
    PtrListFree(&blast);
}

// Leaves the navigator, the name and the two unit lists as they were: NewMine sets up the first
// two again, and MineChooseTarget clears the lists before it fills them.
void Mine::Reset() {
    SpaceObjectResetState();
    x = y = 0;
    star = -1;
    owner = 0;
    planetRecord = 0;
    type = nullptr;
}

SpaceObject* Mine::Target() const { return navigator ? navigator->target : nullptr; }

void Mine::BuildName() {
    ItemContextArg = -1;
    std::memset(mineName, 0, sizeof mineName);
    if (!type) return;
    const char* const full = type->Name(-1);
    // The last character is dropped: a name of 10 characters is stored as 9. The buffer was zeroed
    // and at most its size less one is copied, so a terminator remains.
    const size_t n = std::strlen(full);
    std::memcpy(mineName, full, std::min<size_t>(n ? n - 1 : 0, sizeof mineName - 1));
}

Mine* NewMine(const MineType* type, int32_t planetRecord) {
    if (!MinePool.items) PtrListInit(&MinePool, 8);
    Mine* mine = nullptr;
    // Just the first pooled mine is considered: if it is pending deletion a new one is made, even
    // when later ones could be reused.
    if (PtrListCount(&MinePool) > 0) {
        Mine* const first = PtrListGetPtr<Mine>(&MinePool, 0);
        // Still on the pending-deletion list: the deletion pass must not meet it in play.
        if (first && !IsPendingDelete(first)) {
            first->Reset();
            PtrListRemoveAt(&MinePool, 0);
            mine = first;
        }
    }
    if (!mine) mine = new Mine();
    mine->lifeState = LifeNormal;
    Navigator* const nav = mine->navigator.get();
    nav->lastStepTime = 1;
    nav->target = nullptr;
    mine->type = type;
    mine->BuildName();
    // Drift direction and heading must describe the same course, one in degrees and the other
    // through DegreesToAngle, so both come from one random value.
    const int32_t heading = Random(360);
    nav->driftDirection = static_cast<int16_t>(heading);
    nav->heading = nav->desiredHeading = DegreesToAngle(heading);
    const int32_t star = PlaceMineNear(mine, planetRecord);
    // The system's list is joined here and not in PlaceMineNear, which LayMines also calls for
    // mines already on that list.
    StarSystemAddObject(GetStarSystem(star), mine);
    nav->speed = DriveSpeedOf("RoDr") + Random(21);
    return mine;
}

// Returns the star index, or -1 with the mine untouched if the mine or the record is missing. The
// owner is taken from the star system, not from the caller.
int32_t PlaceMineNear(Mine* mine, int32_t planetRecord) {
    const PlanetRecord* const record = GetPlanetRecord(planetRecord);
    if (!mine || !record) return -1;
    mine->planetRecord = planetRecord;
    mine->SetStarIndex(record->starIndex);
    mine->owner = static_cast<int8_t>(StarSystemOwner(GetStarSystem(record->starIndex)));
    // The box is 220 wide and 440 high around the planet: for one at (1000, 1000) it starts at
    // (890, 780).
    const int32_t px = record->x - 110 + Random(220);
    const int32_t py = record->y - 220 + Random(440);
    // The navigator's next point moves along with the mine, so a relocated mine keeps none from
    // its old place.
    mine->navigator->nextX = px;
    mine->navigator->nextY = py;
    mine->SetPosition(px, py);
    mine->UpdateObjectBeneath();
    return record->starIndex;
}

void DestroyAllMines() {
    // Pooled, mines outlive the deletion passes; the next game must not reuse this game's.
    while (PtrListCount(&AllMines) > 0) {
        // The first entry is taken each time because the destructor removes it from the list.
        // ForgetSpaceObject comes before the delete, while the pointer is still valid.
        Mine* const mine = PtrListGetPtr<Mine>(&AllMines, 0);
        ForgetSpaceObject(mine);
        delete mine;
    }
}

// Frees nothing: the mine leaves its system and waits in the pool. A second call while the
// deletion is pending does nothing.
void DestroyMine(Mine* mine) {
    if (!mine || IsPendingDelete(mine)) return;
    if (!MinePool.items) PtrListInit(&MinePool, 8);
    StarSystemRemoveObject(GetStarSystem(mine->star), mine);
    mine->lifeState = LifeRemoved;
    AddToDeleteList(mine);
    AddToRemoveList(mine);
    // Pooled twice, one mine could be handed out by two calls of NewMine.
    if (!Holds(&MinePool, mine)) PtrListAppendPtr(&MinePool, mine);
}

void ChangeMinesOwner(int32_t star, int32_t owner) {
    StarSystem* const system = GetStarSystem(star);
    if (!system) return;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!IsLiveMine(o)) continue;
        // The old owner's count must go down before the owner field is overwritten, since that
        // field tells whom to deduct from.
        StarSystemDecPresence(system, o->owner);
        o->owner = static_cast<int8_t>(owner);
        StarSystemIncPresence(system, owner);
    }
}

void RemoveMinesOfSystem(int32_t star) {
    StarSystem* const system = GetStarSystem(star);
    if (!system) return;
    // The index advances past whatever stays in the list. That includes a mine DestroyMine
    // declines because it is pending deletion; without that step the loop would not end.
    for (int32_t i = 0; i < PtrListCount(&system->mobile);) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!IsLiveMine(o)) {
            ++i;
            continue;
        }
        DestroyMine(static_cast<Mine*>(o));
        // The removal took it out of the list: the next one stands where it stood.
        if (PtrListGetPtr<SpaceObject>(&system->mobile, i) == o) ++i;
    }
}

namespace {

// Sorts the units at the mine's planet into friends (guarded) and possible victims (blast), then
// takes the nearest ship it may attack as the target. Blast stays filled only if that target is
// within the radius and no friend is; a target farther off is kept to be chased.
void MineChooseTarget(Mine* mine) {
    Navigator* const nav = mine->navigator.get();
    mine->hitEffects = 0;
    PtrListClear(&mine->blast);
    // Only compared with the live units found below, so it needs no liveness test of its own.
    const SpaceObject* const previous = nav->target;
    nav->target = nullptr;
    PtrListClear(&mine->guarded);

    const Player* const owner = GetPlayer(mine->owner);
    const PlanetRecord* const record = GetPlanetRecord(mine->planetRecord);
    SpaceObject* const planet = record ? record->object : nullptr;
    const StarSystem* const system = GetStarSystem(mine->star);
    GroundMemo memo(planet);
    gMemoMine = mine;
    gMemo = &memo;
    if (owner && owner->relations && planet && system) {
        const bool guardingWorld = planet->kindFlags == KindWorld;
        // Ally 0 is no ally: the Dealer always exists, and the pirates are nobody's friends.
        int32_t ally = GetAllyId(owner->relations.get());
        if (ally == 0 || !GetPlayer(ally)) ally = -1;
        // Read in place: the loop adds to the mine's own lists only.
        const uintptr_t* const mobile = system->mobile.items;
        const int32_t mobileCount = system->mobile.count;
        for (int32_t i = 0; i < mobileCount; ++i) {
            SpaceObject* const o = reinterpret_cast<SpaceObject*>(mobile[i]);
            // The cheap tests first: every mine of the system is on this list too, and only the
            // mine class has the letter 'n'.
            if (!o || o == mine || o->kindLetter == 'n' || !memo.AtPlanet(o) ||
                !IsLiveObject(o) || !o->IsTargetable())
                continue;
            if (o->owner == mine->owner || o->owner == ally) PtrListAppendPtr(&mine->guarded, o);
            else if (!((o->kindFlags & 0x600) && IsBlockedAgainst(o, nullptr))) PtrListAppendPtr(&mine->blast, o);
        }
        // A target is sought only with an enemy present and something to protect: a friendly unit,
        // or the world itself.
        if (PtrListCount(&mine->blast) == 0 || (PtrListCount(&mine->guarded) == 0 && !guardingWorld)) {
            PtrListClear(&mine->blast);
        } else {
            int32_t best = 99999;
            const int32_t radius = BlastRadiusOf(mine);
            for (int32_t i = 0; i < PtrListCount(&mine->blast);) {
                SpaceObject* const o = PtrListGetPtr<SpaceObject>(&mine->blast, i);
                const int32_t d = Distance(mine, o);
                // The nearest starship, the one already chased kept against any up to 2500 nearer;
                // the costly attack test only for one that would win.
                const int32_t score = (o == previous ? 2500 : 5000) + d;
                // A previous target at distance 3000 scores 5500, so a newcomer at 1000, scoring
                // 6000, does not replace it, but one at 400, scoring 5400, does. Other kinds of
                // unit can be caught in the blast but are not chased.
                if (score < best && (o->kindFlags == KindStarship || o->kindFlags == KindPirateShip) &&
                    UnitMayAttack(mine, o)) {
                    best = score;
                    nav->target = o;
                }
                // Scoring comes before this removal, so a target beyond the radius is still chased
                // though it leaves the list. After a removal the index stays, as the next unit has
                // moved into its place.
                if (d > radius) PtrListRemoveAt(&mine->blast, i);
                else ++i;
            }
            // The mine only explodes when its target is in reach.
            if (!nav->target || !Holds(&mine->blast, nav->target)) PtrListClear(&mine->blast);
            // Never on a friend.
            for (int32_t i = 0; i < PtrListCount(&mine->guarded); ++i)
                if (Distance(mine, PtrListGetPtr<SpaceObject>(&mine->guarded, i)) < radius) {
                    // The two tests differ at the edge: with radius 35 an enemy at exactly 35 is
                    // in the blast, while a friend at exactly 35 does not prevent it.
                    PtrListClear(&mine->blast);
                    break;
                }
        }
    }
    // The memo lives on this function's stack, so the pointers must be cleared before returning; a
    // later hostility test would otherwise read a dead object.
    gMemoMine = nullptr;
    gMemo = nullptr;
}

}  // namespace

void MinePeriodicUpdate(Mine* mine) {
    if (!IsLiveObject(mine)) return;
    Navigator* const nav = mine->navigator.get();
    MineChooseTarget(mine);
    // The leash goes first: when it takes over, the mine neither wanders nor turns to its target
    // in this step.
    if (!NavigatorLeashToPlanet(nav, mine->planetRecord)) {
        if (!nav->target) NavigatorWander(nav, 40);
        else NavigatorFaceObject(nav, nav->target);
    }
    // The call names the base class on purpose: a plain virtual call would reach
    // Mine::PeriodicUpdate, which calls this function, and recurse without end.
    mine->SpaceObject::PeriodicUpdate();
    nav->inBattle = 0;
}

void Mine::PeriodicUpdate() { MinePeriodicUpdate(this); }

void Mine::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
    SpaceObject::MoveStep(elapsed, periodStart);
}

// Does nothing while the prompt is held. A pass that gets through sets the hold and starts the
// attacks; once stage 1 is done and the target, the blast list and all attacks are gone, a pass
// ends the prompt with AdvancePrompt instead.
void Mine::SelfDestruct() {
    if (GetPromptHold()) return;
    SpaceObject* const target = Target();
    if (IsPromptStage1Done() && !IsLiveObject(target) && PtrListCount(&blast) == 0 && GetAttackCount() == 0) {
        AdvancePrompt();
        return;
    }
    AttackEvent* attack = nullptr;
    if (target && target->lifeState > LifeLimbo) {
        SetPromptHold(1);
        Navigator* const nav = navigator.get();
        // The mine is turned toward the target for the length of StartAttack, then put back on its
        // old course.
        const int16_t keptDegrees = nav->driftDirection;
        const int32_t keptHeading = nav->heading;
        int32_t tx = 0, ty = 0;
        target->GetPosition(&tx, &ty);
        const int32_t toward = Atan2Deg(x, y, tx, ty);
        nav->driftDirection = static_cast<int16_t>(toward);
        nav->heading = DegreesToAngle(toward);
        attack = StartAttack(this, target, 1, 0, 0, 1, 1);
        nav->driftDirection = keptDegrees;
        nav->heading = keptHeading;
        if (attack && attack->hit.result == HitBlocked && EventLineHasMessage()) {
            const Player* const mineOwner = GetPlayer(owner);
            const Player* const targetOwner = GetPlayer(target->owner);
            if (!mineOwner || !targetOwner) {
                AdvancePrompt();
                return;
            }
            // The news is posted only when a human owns the mine or its target.
            if (mineOwner->human || targetOwner->human) {
                char text[EventLineTextSize];
                std::snprintf(text, sizeof text, "%s: %s attack foiled by point defences", CurrentDateText(),
                              GetName());
                PostEventMessage(text, PlayerColour(owner, -1), UiColours[Grey], 1, 0, 1, this);
            }
        }
        // The target has had its attack; off the list, it is not struck again by the loop below.
        PtrListRemoveValue(&blast, Key(target));
        nav->target = nullptr;
    }
    // A blocked first attack spares everyone else, and the rest of the list is dropped. Otherwise,
    // with or without a target, the others are struck and the mine takes damage from its own
    // blast.
    if (!attack || attack->hit.result != HitBlocked) {
        SetPromptHold(1);
        while (PtrListCount(&blast) > 0) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&blast, 0);
            // Taken off before it is tested or attacked, so the list shrinks on each turn and the
            // loop gets past units it skips.
            PtrListRemoveAt(&blast, 0);
            if (o && IsStateLive(o) && o != Target()) StartAttack(this, o, 1, 0, 0, 1, 1);
        }
        ReportDamage(this, BlastAt(this, this), CauseMine, nullptr);
    } else {
        PtrListClear(&blast);
    }
}

// Handles both roles in an attack. As the one struck, the mine records the hit and returns 0; as
// the attacker, it sets the result, lets the target answer and returns 1. A self-inflicted attack
// falls under the first case, because GetAttackTarget then gives the source's object.
int32_t Mine::OnAttacked(AttackEvent* attack) {
    if (!attack) return 0;
    if (GetAttackTarget(attack) == this) {
        hitEffects = 0;
        hitFlash = 8;
        lastAttackId = GetAttackId(attack);
        if (attack->hit.result == HitLanded) {
            // Hidden, not yet destroyed: ClearAttacker does that when it finds this state.
            lifeState = LifeHidden;
            if (CanStartExplosion(attack)) {
                attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(3));
                SetAttackEffect(attack, 3);
            }
        }
        return 0;
    }
    if (attack->attacker != this) return 0;
    SpaceObject* const target = GetAttackTarget(attack);
    attack->attackerTimer = 15;
    // The hit is entered as landed first, because the interception that follows may turn it into a
    // blocked one. Only the chased target may intercept; other units in the blast get no such
    // chance.
    SetAttackHitResult(attack, Random(2), BlastAt(this, target), HitLanded, 0x4008);
    if (target && target == Target()) target->InterceptIncomingShot(attack);
    if (IsInterceptedAttack(attack) && attack->hit.result == HitBlocked) {
        AimAtInterceptPoint(attack);
        LastHitTimer = 0;
        lastAttackId = GetAttackId(attack);
    } else {
        attack->aimX = attack->aimY = 0;
    }
    // The target reacts last, when the result and the aim point are settled.
    if (target) target->OnAttacked(attack);
    ++attack->effectFrame;
    return 1;
}

void Mine::ClearAttacker(AttackEvent* attack) {
    lastAttackId = 0;
    PlayAttackSounds(attack, 0x3000);
    // A mine whose attack was blocked is used up just like one that was hit, so both leave play
    // through the hidden state.
    if (attack && attack->hit.result == HitBlocked) lifeState = LifeHidden;
    if (lifeState == LifeHidden) DestroyMine(this);
}

int32_t Mine::IsVisibleTo(int32_t player) const { return ProjectileIsVisibleTo(this, player); }

void Mine::UpdateDisplayState() { ProjectileUpdateDisplayState(this); }

int32_t Mine::HitTest(int32_t hx, int32_t hy, Rect* box) {
    const RLSprite* const sprite = GetMineSprite();
    return sprite ? SpriteBoxVisible(hx, hy, sprite, box) : 0;
}

// Needs different owners, both sides in normal or disrupted state, and IsHostileUnit to agree.
// After that, a unit at the planet that may attack a friend is hostile, and at a world no further
// cause is needed. The friends come from the last MineChooseTarget, which completes that list
// before it asks UnitMayAttack.
int32_t Mine::IsHostileTo(const SpaceObject* other) const {
    if (!other || (lifeState != LifeDisrupted && lifeState != LifeNormal) ||
        (other->lifeState != LifeDisrupted && other->lifeState != LifeNormal) || owner == other->owner)
        return 0;
    const Player* const player = GetPlayer(owner);
    if (!player || !IsHostileUnit(player, other)) return 0;
    const PlanetRecord* const record = GetPlanetRecord(planetRecord);
    SpaceObject* const planet = record ? record->object : nullptr;
    if (planet && StandsAtPlanet(this, other, planet)) {
        // The friend test of the pirates' exception (a freighter that is also a colony ship) never
        // holds, so any friend the other may attack makes it hostile.
        for (int32_t i = 0; i < PtrListCount(&guarded); ++i) {
            SpaceObject* const friendly = PtrListGetPtr<SpaceObject>(&guarded, i);
            const bool excused = (other->kindFlags & KindPirateShip) && (friendly->kindFlags & KindFreighter) &&
                                 (friendly->kindFlags & KindColonyShip);
            if (!excused && UnitMayAttack(const_cast<SpaceObject*>(other), friendly)) return 1;
        }
    }
    return planet && planet->kindFlags == KindWorld ? 1 : 0;
}

void Mine::Draw(uint16_t* canvas, int32_t pass) {
    if (!IsVisibleTo(HumanPlayerId)) return;
    AttackEvent* const a = GetAttackById(lastAttackId);
    // Passing -1 reads the damage without setting it.
    const bool onMine = a && GetAttackTarget(a) == this && HitResultDamage(&a->hit, -1) != 0;
    if (pass == 0) {
        // The hit effect belongs to one of two passes: here, beneath the mine, while
        // AttackShowsHit is false, and in pass 1, over the sprite, once it is true.
        if (onMine && !AttackShowsHit(a)) StartAttackEffect(a, canvas);
        if (GetAttackCount() == 0) DrawPolyCircle(canvas, screenX, sortY, BlastRadiusOf(this), PlayerColourAlt(owner, -1), 1, 1);
        return;
    }
    if (pass != 1 || displayState != 3) return;
    int32_t x0 = screenX, y0 = screenY, x1 = screenX, y1 = sortY;
    // A vertical line joins the sprite at screenY to the centre of the blast circle at sortY; it
    // is left out when clipping leaves nothing of it.
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawVLine(canvas, x0, y0, y1, PlayerColour(owner, -1), 0);
    if (const RLSprite* const sprite = GetMineSprite()) DrawSprite(canvas, screenX, screenY, sprite, 0);
    if (onMine && AttackShowsHit(a)) StartAttackEffect(a, canvas);
    else if (a && a->hit.result == HitBlocked) DrawBangFrame(canvas, screenX, screenY, a->effectFrame);
}

int32_t Mine::GetInfoText() {
    // The rating is shown as a share of 1600, with the fraction dropped: 800 gives 50% and 799
    // gives 49%.
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "Ratings: \t012%d%%", GetNavalRating() * 100 / 1600);
    SpaceObject* const target = Target();
    if (IsLiveObject(target)) std::snprintf(InfoTextLines[1], InfoTextLineSize, "Seeking %s", target->GetName());
    else std::snprintf(InfoTextLines[1], InfoTextLineSize, "Inactive");
    return 2;
}

// Load reads the fields in this same order, so a change here needs the same change there. The type
// is written as its code, not as a pointer.
void Mine::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    io.Field(planetRecord);
    SaveTechnologyItemRef(io, type ? type->Code() : nullptr);
    SaveObjectRefList(io, &guarded);
    SaveObjectRefList(io, &blast);
    io.Field(x);
    io.Field(y);
    io.Raw(mineName, sizeof mineName);
    io.Field(star);
}

bool Mine::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    io.Field(planetRecord);
    // A record index out of range ends the load here, before it can be used to look up a planet.
    if (!io.Check(planetRecord >= 0 && planetRecord < GetPlanetRecordCount())) return false;
    const TechnologyItem* found = nullptr;
    if (!LoadOrdnanceTypeRef(io, "Mine", &found)) return false;
    type = dynamic_cast<const MineType*>(found);
    if (!LoadObjectRefList(io, &guarded) || !LoadObjectRefList(io, &blast)) return false;
    io.Field(x);
    io.Field(y);
    io.Raw(mineName, sizeof mineName);
    io.Field(star);
    // The name was read as raw bytes, so a terminator must be found within the buffer before it
    // can serve as a string.
    return io.Check(IsSavedStarIndex(star) && std::memchr(mineName, 0, sizeof mineName) != nullptr &&
                    navigator != nullptr);
}

// Does not draw on the pool: the mine is new, gets onto AllMines through its constructor, and has
// its fields filled by Load.
Mine* CreateMineForLoad() {
    auto* const mine = new Mine();
    return mine;
}

namespace {

// The live planets and worlds of the system by their record indexes, from the lowest.
int32_t FirstPlanetRecord(const StarSystem* system) {
    // LayMines numbers its slots from this index; -1 means there is nothing to guard.
    int32_t first = -1;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        const auto* const planet = dynamic_cast<const Planet*>(PtrListGetPtr<SpaceObject>(&system->stationary, i));
        if (!planet || !IsLiveObject(planet) || !planet->IsCelestialBody() || IsKind(planet, "Sun")) continue;
        if (first == -1 || planet->planetIndex < first) first = planet->planetIndex;
    }
    return first;
}

// A colony ship of the player in normal state bound for a planet of that system.
bool ColonyShipBoundFor(const Player* player, int32_t star) {
    for (int32_t i = 0; i < PtrListCount(&player->colonyShips); ++i) {
        const auto* const ship = PtrListGetPtr<ColonyShip>(&player->colonyShips, i);
        if (!ship || !IsStateNormal(ship)) continue;
        const PlanetRecord* const record = GetPlanetRecord(ship->TargetPlanet());
        if (record && record->object && record->object->GetStarIndex() == star) return true;
    }
    return false;
}

}  // namespace

// Answers whether mines can be laid and changes nothing. The player must own the system, its star
// must not be claimed, no colony ship of the player may be bound for it, and a mine type must be
// known. Then there must be room, or an outdated mine to upgrade.
bool LayMinesInSystem(int32_t star, int32_t player) {
    StarSystem* const system = GetStarSystem(star);
    if (!system || star >= GetStarTableCount() || StarSystemOwner(system) != player) return false;
    const Star* const marker = GetStarObject(star);
    if (marker && marker->claimed) return false;
    const Player* const owner = GetPlayer(player);
    if (!owner || ColonyShipBoundFor(owner, star)) return false;
    const char* const code = BestTechOfKind(owner, "NuMn", nullptr);
    if (!code) return false;
    const int32_t age = TypeAge(FindTechnologyItem(code));
    // A system with a world is full at 8 mines, another at 4 per planet, so 3 planets give 12. The
    // limit in LayMines has to agree with this.
    const bool full = system->hasWorld ? system->mineCount > 7 : system->mineCount >= system->planetCount * 4;
    // An older mine makes laying worthwhile even in a full system, since LayMines can upgrade it.
    if (age > 0)
        for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
            const auto* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
            if (IsLiveMine(o) && TypeAge(static_cast<const Mine*>(o)->type) < age) return true;
        }
    return !full;
}

// Lays or upgrades at most one mine per planet in a call and returns how many planets got none:
// with 3 planets and 2 served, 1. A refusal returns 0. In a system with a world, only the world's
// own slot is served.
int32_t LayMines(SpaceObject* world) {
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    // Read before any mine is made, because BuildName overwrites ItemContextArg with -1.
    const int32_t star = ItemContextArg;
    if (!owner || !LayMinesInSystem(star, owner->id)) return 0;
    StarSystem* const system = GetStarSystem(star);
    const char* const code = BestTechOfKind(owner, "NuMn", nullptr);
    const auto* const newType = dynamic_cast<const MineType*>(code ? FindTechnologyItem(code) : nullptr);
    if (!newType) return 0;
    const int32_t newAge = TypeAge(newType);
    const char* const drive = BestDriveCode(owner);
    const int32_t planets = system->planetCount;
    // A system without planets has nothing to guard.
    const int32_t first = FirstPlanetRecord(system);
    // This also keeps the quota's division below from dividing by zero.
    if (planets == 0 || first < 0) return 0;

    int32_t existing = 0;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i)
        if (IsLiveMine(PtrListGetPtr<SpaceObject>(&system->mobile, i))) ++existing;
    const bool worldMode = system->hasWorld != 0;
    // Without a world the mines are evened out. Seven mines on 3 planets give a quota of 2; lying
    // 5, 2 and 0, they leave 3 spare, of which two move to the third planet and one stays where it
    // is.
    const int32_t quota = worldMode ? existing : existing / planets;

    std::vector<int32_t> counts(static_cast<size_t>(planets), 0);
    std::vector<Mine*> candidates(static_cast<size_t>(planets), nullptr);
    std::vector<Mine*> spare;
    const auto qualifies = [&](const Mine* m) { return TypeAge(m->type) < newAge; };
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!IsLiveMine(o)) continue;
        Mine* const m = static_cast<Mine*>(o);
        const int32_t slot = m->planetRecord - first;
        // A mine outside the system's planet slots is left alone.
        if (slot < 0 || slot >= planets) continue;
        if (!worldMode && counts[static_cast<size_t>(slot)] >= quota) {
            spare.push_back(m);
            continue;
        }
        ++counts[static_cast<size_t>(slot)];
        // Remembers the first outdated mine at the planet, the one to upgrade if the limit leaves
        // no room.
        if (qualifies(m) && !candidates[static_cast<size_t>(slot)]) candidates[static_cast<size_t>(slot)] = m;
    }

    int32_t remaining = planets;
    const int32_t worldSlot =
        worldMode && system->world ? static_cast<const Planet*>(system->world)->planetIndex - first : -1;
    const int32_t limit = worldMode ? 8 : planets * 4;
    for (int32_t slot = 0; slot < planets; ++slot) {
        const size_t s = static_cast<size_t>(slot);
        if (!worldMode)
            while (counts[s] < quota && !spare.empty()) {
                Mine* const m = spare.back();
                spare.pop_back();
                PlaceMineNear(m, first + slot);
                ++counts[s];
                if (qualifies(m) && !candidates[s]) candidates[s] = m;
            }
        if (worldMode && slot != worldSlot) continue;
        // The count is read afresh for each planet, since NewMine adds to the system as the loop
        // goes on.
        if (system->mineCount < limit) {
            NewMine(newType, first + slot);
            --remaining;
        } else if (candidates[s] && remaining > 0) {
            Mine* const m = candidates[s];
            // At the limit the mine is upgraded where it stands. Its name derives from the type,
            // so it is rebuilt after the change.
            m->type = newType;
            --remaining;
            m->BuildName();
            m->navigator->speed = DriveSpeedOf(drive) + Random(21);
        }
    }
    return remaining;
}

