// The attacks in progress and the damage waiting to be dealt: the records, their pools and lists,
// and the few globals that tie a battle together (the battle flag, the attack point defence is
// firing at, the step cursor). The prompt cycle and the keyboard ask these lists whether a battle
// is still being fought; the save of block 10 writes them.
#pragma once
#include <cstdint>

#include "combat/hit_result.h"
#include "engine/growable_arrays.h"

// AttackEvent pointers in creation order; an attack's id is its position + 1.
extern PtrList AttackList;
// DamageSource pointers waiting for a quiet moment (cause 0 only).
extern PtrList QueuedDamageList;
// Free records, taken from the end. A record is in a pool at most once.
extern PtrList AttackPool;
extern PtrList DamageSourcePool;

// Set while an attack with a human party is resolved at once; every further attack is then
// resolved at once too. The prompt cycle also sets and clears it.
extern uint32_t BattleFlag;
// The attack the point-defence weapons of InterceptSet fire at; 0 none.
extern uint32_t CurrentAttackId;
extern ByteArray InterceptSet;
// Position in AttackList of the next attack StepBattle steps.
extern int32_t AttackStepCursor;
// Kept for the weapon code, saved with the attacks.
extern int32_t LastHitTimer;

int32_t GetAttackCount();
int32_t CountQueuedDamage();
uint32_t GetAttackId(const AttackEvent* attack);
// The entry at position id - 1; none for 0 or past the list.
AttackEvent* GetAttackById(uint32_t id);
int32_t AttackShowsHit(const AttackEvent* attack);

// A record from the pool (or new), cleared, filled and appended to AttackList.
AttackEvent* NewAttackEvent(SpaceObject* attacker, SpaceObject* target, int32_t effectKind, uint32_t soundCueSet,
                            int32_t source, DamageSource* damageSource);
// A record taken off AttackList, for a load to fill before appending it itself.
AttackEvent* TakeAttackRecord();
DamageSource* NewDamageSource(SpaceObject* object, int32_t damage, int32_t cause, SpaceObject* second);
void ReleaseDamageSource(DamageSource* source);
// Off AttackList and into the pool; a self-inflicted attack's source goes back too.
void ReleaseAttackEvent(AttackEvent* attack);
// Every queued entry whose object is this one, back to the pool.
void DropQueuedDamageFor(const SpaceObject* object);

// An object going away takes its queued damage with it and is forgotten by the hit labels, so
// nothing reads it once it is freed.
void ForgetAttackObject(const SpaceObject* object);

// For a new or loaded game: every list emptied, every global and the combat log and hit labels
// cleared, so nothing of the game before reaches the next one's save.
void ReleaseAttacks();
