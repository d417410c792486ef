// Attacks: every blow (a shot, a ram, a blast, a self-destruct, a unit's own munitions going off)
// carried out as one AttackEvent, at once when nobody watches or step by step on screen while the
// human does; the damage queue that waits for a quiet moment; the end of an attack; which side of
// a ship was struck and where a shot ends; the point-defence bookkeeping. The parties do the work
// through their SpaceObject operations; this sequences them and reports.
#pragma once
#include <cstdint>

#include "combat/attack_lists.h"
#include "combat/hit_result.h"

class SpaceObject;

// Set by the prompt logic when a human unit is about to be attacked; the first attack announced
// with a human party clears it.
extern uint8_t AttackAlertPending;

// An attack by an object with its firing component: the record when it will be stepped on
// screen, none when it was resolved at once.
AttackEvent* StartAttack(SpaceObject* attacker, SpaceObject* target, int32_t effectKind, uint32_t soundCueSet,
                         int32_t source, uint8_t showsHit, uint8_t report);
// The same for damage no object inflicts: the source's object hurts itself.
AttackEvent* StartSelfInflictedAttack(DamageSource* source, int32_t effectKind, uint32_t soundCueSet, uint8_t showsHit,
                                      uint8_t report);
// Damage that no weapon shot inflicts; cause 0 waits in the queue, the others start at once.
void ReportDamage(SpaceObject* object, int32_t damage, int32_t cause, SpaceObject* second);

// One frame of the battle: every attack in progress stepped once, then, with none left and time
// running, one queued entry and the prompt hand-over.
void StepBattle(SpaceObject* unit);
void ResolveQueuedDamage(SpaceObject* unit);
void ResolveSelfInflictedAttack(AttackEvent* attack);
// final is 1 when the attack is resolved at once.
void StepAttack(AttackEvent* attack, int32_t final);
void FinishAttack(AttackEvent* attack);

void SetAttackHitResult(AttackEvent* attack, int32_t side, int32_t damage, int32_t result, uint32_t flags);
// 0 front, 1 rear, 4 when it cannot be told.
int32_t GetAttackSide(const SpaceObject* attacker, const SpaceObject* target);
// Where a shot's drawing ends, in screen pixels of the current view.
void ShotImpactPoint(const AttackEvent* attack, int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t stopShort);

void ClearCurrentAttack();
void MarkIntercepted(int32_t componentIndex);
void DropInterceptor(const SpaceObject* unit, int32_t componentIndex);
void DrawInterceptFire(uint16_t* canvas, SpaceObject* unit, int32_t mode);

void SetAttackEffect(AttackEvent* attack, int32_t kind);
int32_t CanStartExplosion(const AttackEvent* attack);

// A world's current combat city (its firing city); any other object itself.
SpaceObject* CombatCityOf(SpaceObject* object);
// Whether the object is drawn in the current view now.
int32_t IsShownInView(SpaceObject* object);
