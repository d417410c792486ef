/*
 * Runs attacks from start to finish, either step by step on screen or all at once. Begin chooses:
 * a shown attack stays in AttackList, where StepBattle moves it on once per pass until its timers
 * run out; another gets a single final step and is finished on the spot. Damage without an
 * attacker takes the same path as a self-inflicted attack built on a DamageSource, and munitions
 * wait in QueuedDamageList for ResolveQueuedDamage. FinishAttack detaches the units, releases the
 * record and corrects AttackStepCursor, so it must run once per attack.
 */
#include "combat/attacks.h"

#include <cstdio>

#include "combat/attack_sounds.h"
#include "combat/combat_effects.h"
#include "combat/combat_log.h"
#include "combat/hit_labels.h"
#include "combat/weapon_fire_display.h"
#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "command/world_governor.h"
#include "engine/clip_view.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/news.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

uint8_t AttackAlertPending = 0;

namespace {

constexpr int32_t SoundBlast = 10;
constexpr int32_t SoundExplode = 46;
// Without a length unit of its own a knock-back pushes this hard.
constexpr int32_t DefaultKnockBack = 10;

bool IsHumanOwned(const SpaceObject* object) {
    const Player* const player = object ? GetPlayer(object->owner) : nullptr;
    return player && player->human;
}

// The commander's combat-handling mode: 0 the player fights, 2 the commander does; -1 without.
int32_t CombatHandlingMode(const SpaceObject* unit) {
    if (!unit || !unit->commander) return -1;
    return unit->commander->combatSettings & 7;
}

SpaceObject* Subject(const AttackEvent* attack) {
    return attack->attacker ? attack->attacker : IsSelfInflicted(attack) ? attack->damageSource->object : nullptr;
}

bool OnScreen(const AttackEvent* attack) {
    if (IsSelfInflicted(attack)) return IsShownInView(attack->damageSource->object) != 0;
    return attack->attacker && attack->target && IsShownInView(attack->attacker) && IsShownInView(attack->target);
}

void Announce(AttackEvent* attack, SpaceObject* subject, bool human) {
    SpaceObject* const target = GetAttackTarget(attack);
    char text[EventLineTextSize];
    if (!target || target == subject)
        std::snprintf(text, sizeof text, "%s: %s attacks", CurrentDateText(), subject->GetName());
    else
        std::snprintf(text, sizeof text, "%s: %s attacks %s", CurrentDateText(), subject->GetName(), target->GetName());
    SpaceObject* centre = CombatCityOf(subject);
    // The pending alert is used up by the first announced attack with a human party. A human
    // subject that fights its own battles gets a sound; when another side attacks a human's unit,
    // the message is centred on that target instead of on the attacker.
    if (AttackAlertPending && human) {
        AttackAlertPending = 0;
        if (IsHumanOwned(subject) && CombatHandlingMode(subject) == 0) PlayGameSound(SoundLock);
        else if (!IsHumanOwned(subject) && IsHumanOwned(target)) centre = target;
    }
    PostEventMessage(text, PlayerColour(subject->owner, -1), UiColours[Grey], MessageStatus, 0, 5, centre);
}

// Returns the record only when the attack is left to be stepped later. Null means it was resolved
// at once, so a caller must be ready to get no record back.
AttackEvent* Begin(AttackEvent* attack, uint8_t showsHit, uint8_t report) {
    attack->showsHit = showsHit;
    attack->report = report;
    SpaceObject* const subject = Subject(attack);
    SpaceObject* const target = attack->target;
    bool human = IsHumanOwned(subject) || IsHumanOwned(target);
    bool onScreen = OnScreen(attack);
    // These cases are resolved at once even with both units on screen: a battle already running
    // that way, a human's target whose stance is not 1, and a subject of stance 2. Clearing human
    // as well keeps BattleFlag from being set on their account.
    if (BattleFlag || (target && target->stance != 1 && IsHumanOwned(target)) || (subject && subject->stance == 2)) {
        onScreen = false;
        human = false;
    }
    if (!onScreen || !human) {
        // Only the call that set BattleFlag clears it, so an attack started from inside this one
        // leaves the flag standing for the outer call.
        const bool setFlag = human && !BattleFlag;
        if (setFlag) BattleFlag = 1;
        // ResolveSelfInflictedAttack steps and finishes an unshown attack itself; a FinishAttack
        // here would release the record a second time.
        if (IsSelfInflicted(attack)) {
            ResolveSelfInflictedAttack(attack);
        } else {
            if (attack->attacker) attack->attacker->OnAttacked(attack);
            StepAttack(attack, 1);
            FinishAttack(attack);
        }
        if (setFlag) BattleFlag = 0;
        // The record is back in the pool by now, but its fields stay until it is taken again, so
        // attacker can still be read.
        if (attack->attacker) ResolveQueuedDamage(attack->attacker);
        return nullptr;
    }
    // Must come before the resolving calls below: without this flag ResolveSelfInflictedAttack
    // would finish the attack at once instead of leaving it to StepBattle.
    attack->hit.flags |= HitShownStepwise;
    SetPromptDoneState1(1);
    if (GetPromptHold() && subject) Announce(attack, subject, human);
    if (IsSelfInflicted(attack)) ResolveSelfInflictedAttack(attack);
    else if (attack->attacker) attack->attacker->OnAttacked(attack);
    return attack;
}

bool ReportDue(const AttackEvent* attack) {
    // A landed hit that had no damage to begin with is not worth a report, while any other result
    // is reported even with none.
    return !attack->reported && attack->report && (attack->hit.initialDamage != 0 || attack->hit.result != HitLanded);
}

bool ReportNow(const AttackEvent* attack, int32_t final) {
    if (!ReportDue(attack)) return false;
    if (!final) return attack->effectFrame != 0;
    // The attack's own target: a self-inflicted one has none by now, and is reported.
    const SpaceObject* const target = attack->target;
    return BattleFlag || !target || target->stance != 1 || (attack->attacker && attack->attacker->stance == 2);
}

// 182 heading units make a degree, so a heading of 16384 gives 90; a unit without a navigator
// counts as facing 0.
int32_t HeadingDegrees(const SpaceObject* unit) { return unit->navigator ? unit->navigator->heading / 182 : 0; }

}  // namespace

SpaceObject* CombatCityOf(SpaceObject* object) {
    if (!object || !object->IsCelestialBody() || !IsKind(object, "World")) return object;
    World* const world = static_cast<World*>(object);
    SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, world->firingCity);
    // The city is used only if firingCity is inside the list; otherwise the world stands for
    // itself.
    return world->firingCity < PtrListCount(&world->cities) && city ? city : object;
}

int32_t IsShownInView(SpaceObject* object) {
    if (!object) return 0;
    object->UpdateDisplayState();
    return object->displayState == 3 ? 1 : 0;
}

AttackEvent* StartAttack(SpaceObject* attacker, SpaceObject* target, int32_t effectKind, uint32_t soundCueSet,
                         int32_t source, uint8_t showsHit, uint8_t report) {
    return Begin(NewAttackEvent(attacker, target, effectKind, soundCueSet, source, nullptr), showsHit, report);
}

AttackEvent* StartSelfInflictedAttack(DamageSource* source, int32_t effectKind, uint32_t soundCueSet, uint8_t showsHit,
                                      uint8_t report) {
    return Begin(NewAttackEvent(nullptr, nullptr, effectKind, soundCueSet, 0, source), showsHit, report);
}

void ReportDamage(SpaceObject* object, int32_t damage, int32_t cause, SpaceObject* second) {
    if (!object) return;
    DamageSource* const source = NewDamageSource(object, damage, cause, second);
    // From here the source belongs to the queue or to its attack and returns to the pool with it.
    // A mine asks for neither a shown hit nor a report, and its effect kind 3 is the one
    // CanStartExplosion refuses.
    switch (cause) {
        case CauseMunitions: PtrListAppendPtr(&QueuedDamageList, source); break;
        case CauseSelfDestruct: StartSelfInflictedAttack(source, 2, 3, 1, 1); break;
        case CauseMine: StartSelfInflictedAttack(source, 3, 3, 0, 0); break;
        default: StartSelfInflictedAttack(source, 1, 0, 1, 1); break;
    }
}

void ResolveSelfInflictedAttack(AttackEvent* attack) {
    DamageSource* const source = attack->damageSource;
    if (!source || !source->object) return;
    // Munitions, self-destruct and ramming hit no side; only the others draw one.
    int32_t timer = 10, side = 0;
    uint32_t flags = 0x08;
    switch (source->cause) {
        case CauseMunitions:
        case CauseSelfDestruct:
            timer = 16;
            flags = 0x0E;
            break;
        case CauseRamming: flags = HitRam; break;
        case CauseKillZone:
            side = Random(2);
            flags = 0x80;
            break;
        case CauseKillZonePassing:
            side = Random(2);
            flags = 0x82;
            break;
        case CauseMine:
            side = Random(2);
            timer = 18;
            break;
        default: side = Random(2); break;
    }
    SetAttackHitResult(attack, side, source->damage, HitLanded, flags);
    attack->attackerTimer = static_cast<int16_t>(timer);
    const bool stepped = attack->hit.flags & HitShownStepwise;
    if (stepped) PlayAttackSounds(attack, CueFire);
    // The object is lent as target just for OnAttacked, then taken away, so that StepAttack does
    // not also send it the component event of a target.
    attack->target = source->object;
    source->object->OnAttacked(attack);
    attack->target = nullptr;
    if (!stepped) {
        StepAttack(attack, 1);
        FinishAttack(attack);
    }
}

// Advances an attack by one step; final forces both halves to run whatever the timers say. With
// attackerTimer 10 and targetTimer 0, ten steps run the attacker's half and count the timer down
// to 0, and the eleventh finds both timers spent and finishes the attack.
void StepAttack(AttackEvent* attack, int32_t final) {
    ++attack->stepCount;
    const int16_t frameBefore = attack->effectFrame;
    if (attack->attackerTimer > 0 || final) {
        if (attack->attacker) attack->attacker->HandleComponentEvent(attack, final);
        else ++attack->effectFrame;
    }
    if (attack->targetTimer > 0 || final) {
        if (attack->target) attack->target->HandleComponentEvent(attack, final);
        // Moves the frame only if the attacker's half or the target's own handler has not, so a
        // step with both timers running does not count twice.
        if (attack->effectFrame == frameBefore) ++attack->effectFrame;
    }
    if (ReportNow(attack, final)) ReportHit(attack);
    if ((attack->attackerTimer <= 0 && attack->targetTimer <= 0) || final) {
        // Point defence must stop firing at an attack that is over. With no current attack the id
        // is 0, GetAttackById gives null and nothing matches.
        if (GetAttackById(CurrentAttackId) == attack) ClearCurrentAttack();
        if (ReportNow(attack, final)) ReportHit(attack);
        // A caller that passes final finishes the attack itself. After this call the record is
        // released, hence the return before the timers are touched.
        if (!final) FinishAttack(attack);
        return;
    }
    if (attack->attackerTimer != 0 && --attack->attackerTimer == 0) PlayAttackSounds(attack, CueStopLooped);
    if (attack->targetTimer != 0) --attack->targetTimer;
}

void FinishAttack(AttackEvent* attack) {
    if (IsSelfInflicted(attack)) {
        DamageSource* const source = attack->damageSource;
        SpaceObject* const object = source->object;
        // Lent again so ClearAttacker sees a target, and taken back before the record is released.
        attack->target = object;
        if (object) {
            object->ClearAttacker(attack);
            SpaceObject* const second = source->second;
            if (attack->hit.damage != 0 && (attack->hit.flags & HitKnockBack) && second &&
                object->lifeState == LifeNormal && !(object->unitFlags & 0x200)) {
                int32_t sx = 0, sy = 0, ox = 0, oy = 0;
                second->GetPosition(&sx, &sy);
                object->GetPosition(&ox, &oy);
                // The bearing runs from second to the object, so the push is away from whatever
                // caused the damage.
                object->Disrupt(Atan2Deg(sx, sy, ox, oy), DefaultKnockBack);
            }
        }
        attack->target = nullptr;
    } else {
        if (attack->attacker) attack->attacker->ClearAttacker(attack);
        if (attack->target) attack->target->ClearAttacker(attack);
    }
    SpaceObject* const target = GetAttackTarget(attack);
    // A dying target needs no more queued damage, and its entries would otherwise hold up the
    // queue.
    if (target && target->lifeState == LifeBeingDestroyed) DropQueuedDamageFor(target);
    // Looked up before the release, which takes the attack off the list and loses its position.
    const int32_t position = PtrListIndexOf(&AttackList, reinterpret_cast<uintptr_t>(attack)) - 1;
    ReleaseAttackEvent(attack);
    // Only a record before the cursor moves the attacks still to step; one finished at once
    // during a pass was appended after it.
    if (position >= 0 && position < AttackStepCursor) --AttackStepCursor;
}

void StepBattle(SpaceObject* unit) {
    AttackStepCursor = 0;
    while (AttackStepCursor < GetAttackCount()) {
        AttackEvent* const attack = PtrListGetPtr<AttackEvent>(&AttackList, AttackStepCursor);
        // Moved on before the step, so an attack that finishes during its own step lies before the
        // cursor. If position 0 finishes with the cursor at 1, FinishAttack sets it back to 0,
        // where the next attack now stands; otherwise that one would miss its step.
        ++AttackStepCursor;
        StepAttack(attack, 0);
    }
    if (GetAttackCount() == 0 && !IsTimeStopped()) ResolveQueuedDamage(unit);
}

// Deals at most one queued entry per call, then lets the unit self-destruct and, once all is
// quiet, lets the prompts move on.
void ResolveQueuedDamage(SpaceObject* unit) {
    if (CountQueuedDamage() > 0) {
        DamageSource* const entry = PtrListGetPtr<DamageSource>(&QueuedDamageList, 0);
        // The object is still tied to another attack; the entry keeps its place at the front, and
        // the self-destruct and prompt steps wait with it.
        if (entry->object && entry->object->lastAttackId != 0) return;
        // Off the queue before its attack starts: the attack owns the entry from then on, and
        // DropQueuedDamageFor must not find it here and pool it while in use.
        PtrListRemoveAt(&QueuedDamageList, 0);
        if (entry->cause == CauseMunitions && entry->object && entry->object->lifeState != LifeBeingDestroyed)
            StartSelfInflictedAttack(entry, 2, 3, 1, 1);
        else ReleaseDamageSource(entry);
    }
    if (unit) unit->SelfDestruct();
    // Worked out after the entry and SelfDestruct, so attacks or damage they have just added keep
    // the prompts waiting.
    const bool quiet = CountQueuedDamage() == 0 && GetAttackCount() == 0;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    const bool human = player && player->human && EventLineMessageKind() == 0;
    if (IsPromptStage1Done() && !GetPromptHold() && human && quiet) SetPromptDoneState1(0);
    if (IsPromptStage1Done() && GetPromptHold() && quiet) {
        AdvanceToNextPrompt(1);
        // Held only for the player's answer on the event line: a queued message or an empty line
        // asks for none, and nothing else would ever let the battle go on.
        if (GetPromptHold() && player && (!player->human || EventLineMessageKind() <= MessageQueued))
            SetPromptHold(0);
    }
}

void SetAttackHitResult(AttackEvent* attack, int32_t side, int32_t damage, int32_t result, uint32_t flags) {
    if (attack) SetHitResult(&attack->hit, side, damage, result, flags);
}

int32_t GetAttackSide(const SpaceObject* attacker, const SpaceObject* target) {
    if (!attacker || !target || !target->navigator) return 4;
    const SpaceObject* const from = CombatCityOf(const_cast<SpaceObject*>(attacker));
    int32_t ax = 0, ay = 0, tx = 0, ty = 0;
    from->GetPosition(&ax, &ay);
    target->GetPosition(&tx, &ty);
    // The attacker's bearing seen from the target, relative to its heading. For a target heading
    // 90 and an attacker at bearing 300 this is 210, which lies within 91 to 270 and gives side 1;
    // the rest of the circle gives 0.
    const int32_t bearing = WrapDegrees(Atan2Deg(tx, ty, ax, ay) - HeadingDegrees(target));
    return bearing > 90 && bearing < 271 ? 1 : 0;
}

void ShotImpactPoint(const AttackEvent* attack, int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t stopShort) {
    SpaceObject* const target = GetAttackTarget(attack);
    int32_t cx = 0, cy = 0;
    if (target) {
        // Starts as a single point at the target's screen position, which HitTest may widen; the
        // shot then aims at the middle of the box.
        Rect box{target->screenX, target->screenY, target->screenX, target->screenY};
        target->HitTest(target->screenX, target->screenY, &box);
        cx = (box.x0 + box.x1) / 2;
        cy = (box.y0 + box.y1) / 2;
    }
    const uint16_t result = attack->hit.result;
    // Only the attack point defence is firing at can end short of its target. It stops halfway, so
    // an attacker at x 100 and a target centre at 300 give 200, except that a Standoff, Bomb or
    // Mine is itself the thing being hit and the point is its own position. The aim offset is left
    // out here.
    if (attack->attacker && GetAttackById(CurrentAttackId) == attack &&
        (stopShort || result == HitBlocked || result == HitStruckByDefence)) {
        const SpaceObject* const from = CombatCityOf(attack->attacker);
        const bool projectile = IsKind(from, "Standoff") || IsKind(from, "Bomb") || IsKind(from, "Mine");
        *x = (projectile ? from->screenX : (from->screenX + cx) / 2) + dx;
        *y = (projectile ? from->screenY : (from->screenY + cy) / 2) + dy;
        return;
    }
    *x = cx + attack->aimX + dx;
    *y = cy + attack->aimY + dy;
}

// Id and set are cleared together, so no component index of one battle is left to fire at the next
// attack.
void ClearCurrentAttack() {
    CurrentAttackId = 0;
    ByteArrayClear(&InterceptSet);
}

void MarkIntercepted(int32_t componentIndex) {
    if (ByteArrayIndexOf(&InterceptSet, componentIndex) == 0) ByteArrayAppend(&InterceptSet, componentIndex);
}

namespace {

// The unit the attack of CurrentAttackId is aimed at, a city standing for its world.
bool CurrentAttackAims(const SpaceObject* unit) {
    const AttackEvent* const attack = GetAttackById(CurrentAttackId);
    if (!attack || !unit) return false;
    const SpaceObject* target = GetAttackTarget(attack);
    if (IsKind(target, "City")) target = static_cast<const City*>(target)->world;
    return target == unit;
}

}  // namespace

// InterceptSet holds bare component indexes with no unit, so they mean something only for the unit
// under attack; for any other unit the call does nothing. When the last weapon drops out, the
// interception ends altogether.
void DropInterceptor(const SpaceObject* unit, int32_t componentIndex) {
    if (!CurrentAttackAims(unit)) return;
    const int32_t at = ByteArrayIndexOf(&InterceptSet, componentIndex) - 1;
    if (at < 0) return;
    ByteArrayRemoveAt(&InterceptSet, at);
    if (ByteArrayCount(&InterceptSet) == 0) ClearCurrentAttack();
}

void DrawInterceptFire(uint16_t* canvas, SpaceObject* unit, int32_t mode) {
    if (!CurrentAttackAims(unit) || !unit->componentSet) return;
    AttackEvent* const attack = GetAttackById(CurrentAttackId);
    // Backwards, because weapons that no longer intercept are taken out of the set during the
    // loop.
    for (int32_t i = ByteArrayCount(&InterceptSet) - 1; i >= 0; --i) {
        const int32_t index = static_cast<int8_t>(ByteArrayGetAt(&InterceptSet, i));
        if (IsInterceptingWeapon(unit->componentSet.get(), index))
            ShowWeaponFire(unit->componentSet.get(), canvas, attack, index, mode);
        else ByteArrayRemoveAt(&InterceptSet, i);
    }
}

void SetAttackEffect(AttackEvent* attack, int32_t kind) {
    if (!attack) return;
    attack->effectKind = static_cast<int8_t>(kind);
    // The effect kind is kept for any attack, but one resolved at once makes no sound.
    if (!(attack->hit.flags & HitShownStepwise)) return;
    if (kind == 8 || kind == 9) PlayGameSound(SoundBlast);
    else if (kind == 10) PlayGameSound(SoundExplode);
}

// Null gives 0 too, so a caller need not check first.
int32_t CanStartExplosion(const AttackEvent* attack) { return attack && attack->effectKind != 3 ? 1 : 0; }
