/*
 * Keeps attacks in progress and queued damage as records that live in two stores and move between
 * lists and free pools by pointer. NewAttackEvent takes a cleared record and appends it;
 * ReleaseAttackEvent takes it off, renumbers the attacks behind it and pools it again. An attack's
 * id is its position plus 1, so a removal changes the ids after it. CurrentAttackId and
 * InterceptSet belong together: when the attack they refer to is released, both are cleared.
 */
#include "combat/attack_lists.h"

#include <memory>
#include <vector>

#include "combat/combat_log.h"
#include "combat/hit_labels.h"

PtrList AttackList = MakePtrList(8);
PtrList QueuedDamageList = MakePtrList(4);
PtrList AttackPool = MakePtrList(8);
PtrList DamageSourcePool = MakePtrList(4);
uint32_t BattleFlag = 0;
uint32_t CurrentAttackId = 0;
ByteArray InterceptSet = [] {
    ByteArray a{};
    ByteArrayInit(&a, 8);
    return a;
}();
int32_t AttackStepCursor = 0;
int32_t LastHitTimer = 0;

namespace {

// Every record ever made; the lists and pools only point into these, so nothing is freed while
// the game runs and a released record is never used again before the pool hands it out.
std::vector<std::unique_ptr<AttackEvent>> gAttackStore;
std::vector<std::unique_ptr<DamageSource>> gSourceStore;

// Reuses the last pooled record, or makes one when the pool is empty. Assigning T{} wipes what the
// last user left. The store holds unique_ptrs, so when it grows the owners move and the records do
// not, and raw pointers to them stay valid.
template <class T>
T* TakeFromPool(PtrList* pool, std::vector<std::unique_ptr<T>>* store) {
    const int32_t n = PtrListCount(pool);
    if (n > 0) {
        T* const record = PtrListGetPtr<T>(pool, n - 1);
        PtrListRemoveAt(pool, n - 1);
        *record = T{};
        return record;
    }
    store->push_back(std::make_unique<T>());
    return store->back().get();
}

// PtrListIndexOf counts from 1 and gives 0 for absent, so a record released twice is pooled once;
// pooled twice, it would be handed to two users.
template <class T>
void PutInPool(PtrList* pool, T* record) {
    if (PtrListIndexOf(pool, reinterpret_cast<uintptr_t>(record)) == 0) PtrListAppendPtr(pool, record);
}

}  // namespace

int32_t GetAttackCount() { return PtrListCount(&AttackList); }
int32_t CountQueuedDamage() { return PtrListCount(&QueuedDamageList); }

uint32_t GetAttackId(const AttackEvent* attack) { return attack ? attack->listIndex + 1 : 0; }

AttackEvent* GetAttackById(uint32_t id) {
    if (id == 0 || id > static_cast<uint32_t>(GetAttackCount())) return nullptr;
    return PtrListGetPtr<AttackEvent>(&AttackList, static_cast<int32_t>(id - 1));
}

int32_t AttackShowsHit(const AttackEvent* attack) { return attack ? attack->showsHit : 0; }

AttackEvent* TakeAttackRecord() { return TakeFromPool(&AttackPool, &gAttackStore); }

AttackEvent* NewAttackEvent(SpaceObject* attacker, SpaceObject* target, int32_t effectKind, uint32_t soundCueSet,
                            int32_t source, DamageSource* damageSource) {
    AttackEvent* const attack = TakeAttackRecord();
    attack->attacker = attacker;
    attack->target = target;
    attack->effectKind = static_cast<int8_t>(effectKind);
    attack->soundCueSet = soundCueSet;
    attack->source = source;
    attack->damageSource = damageSource;
    // Read before the append, so the count is the position the record is about to get: the third
    // attack gets listIndex 2 and id 3.
    attack->listIndex = static_cast<uint32_t>(GetAttackCount());
    PtrListAppendPtr(&AttackList, attack);
    return attack;
}

DamageSource* NewDamageSource(SpaceObject* object, int32_t damage, int32_t cause, SpaceObject* second) {
    DamageSource* const source = TakeFromPool(&DamageSourcePool, &gSourceStore);
    source->object = object;
    source->second = second;
    source->damage = static_cast<uint16_t>(damage);
    source->cause = static_cast<uint16_t>(cause);
    return source;
}

void ReleaseDamageSource(DamageSource* source) {
    if (source) PutInPool(&DamageSourcePool, source);
}

void ReleaseAttackEvent(AttackEvent* attack) {
    if (!attack) return;
    const int32_t position = PtrListIndexOf(&AttackList, reinterpret_cast<uintptr_t>(attack)) - 1;
    if (position >= 0) {
        PtrListRemoveAt(&AttackList, position);
        // An id is a position in the list: the attacks after this one move up, and the id point
        // defence is shooting at follows its attack (or goes with it), so no stale id outlives it.
        for (int32_t i = position; i < GetAttackCount(); ++i)
            PtrListGetPtr<AttackEvent>(&AttackList, i)->listIndex = static_cast<uint32_t>(i);
        // With ids 1 to 4, releasing id 2 turns the old 3 into 2, so a CurrentAttackId of 3 must
        // drop to 2 as well.
        const uint32_t id = static_cast<uint32_t>(position) + 1;
        if (CurrentAttackId == id) {
            CurrentAttackId = 0;
            ByteArrayClear(&InterceptSet);
        } else if (CurrentAttackId > id) {
            --CurrentAttackId;
        }
    }
    PutInPool(&AttackPool, attack);
    // PutInPool leaves the fields as they were, so the attack can still be read here for its
    // source.
    if (IsSelfInflicted(attack)) ReleaseDamageSource(attack->damageSource);
}

void DropQueuedDamageFor(const SpaceObject* object) {
    if (!object) return;
    // Backwards, so a removal shifts only entries already looked at.
    for (int32_t i = PtrListCount(&QueuedDamageList) - 1; i >= 0; --i) {
        DamageSource* const entry = PtrListGetPtr<DamageSource>(&QueuedDamageList, i);
        if (entry->object != object) continue;
        PtrListRemoveAt(&QueuedDamageList, i);
        ReleaseDamageSource(entry);
    }
}

void ForgetAttackObject(const SpaceObject* object) {
    DropQueuedDamageFor(object);
    ForgetHitLabelUnit(object);
}

void ReleaseAttacks() {
    PtrListClear(&AttackPool);
    PtrListClear(&AttackList);
    PtrListClear(&QueuedDamageList);
    PtrListClear(&DamageSourcePool);
    CurrentAttackId = 0;
    ByteArrayClear(&InterceptSet);
    AttackStepCursor = 0;
    LastHitTimer = 0;
    BattleFlag = 0;
    ResetCombatLog(&CombatLog);
    ClearAllHitLabels();
    // Last, when the lists and pools no longer point into the stores. This frees the records, so a
    // pointer to one kept anywhere else is dead after this call.
    gAttackStore.clear();
    gSourceStore.clear();
}
