/*
 * Writes the state of a battle and reads it back. Saving and loading run through the same field
 * templates, so the order of the calls in them is the layout of the block, and changing it breaks
 * existing saves. LoadShots fills local copies, checks later parts against earlier ones, and then
 * replaces the live state in one go. The space objects and their component sets must be in place
 * before it runs, because references are resolved and weapons looked up while reading.
 */
#include "combat/shots_block.h"

#include <cstring>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/combat_log.h"
#include "combat/hit_labels.h"
#include "engine/field_io.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// Used only to hold a saved count against the data left. The attack size is that of the shorter
// form, where an attacker's four-byte component index stands in place of a whole damage source.
constexpr uint32_t AttackWithAttackerBytes = 64;
constexpr uint32_t DamageSourceBytes = 12;
constexpr int8_t EffectKindCount = 11;

// Stars and suns never take part in a battle.
bool Fights(const SpaceObject* object) { return !IsKind(object, "Star") && !IsKind(object, "Sun"); }

// An object reference that must be in the list and name an object that can fight.
template <class Io>
void PartyField(Io& io, SpaceObject*& object) {
    // Index 0 means no object and is accepted here, so a caller that needs one must check for it.
    // The pointer is cleared before the range check, so a refused index leaves null and not an old
    // value.
    if constexpr (Io::kReading) {
        uint32_t index = 0;
        io.Field(index);
        object = nullptr;
        if (index == 0 || !io.Check(index < static_cast<uint32_t>(PtrListCount(&SpaceObjectList)))) return;
        object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(index));
        io.Check(!object || Fights(object));
    } else {
        SaveObjectRef(io, object);
    }
}

template <class Io>
void TextSlots(Io& io, char (*slots)[CombatTextSize], int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        io.Raw(slots[i], CombatTextSize);
        // The slots are used as C strings, so one without a zero byte would be read past its end.
        io.Check(std::memchr(slots[i], 0, CombatTextSize) != nullptr);
    }
}

template <class Io>
void Fields(Io& io, CombatLogRecord& log) {
    io.Field(log.head);
    io.Field(log.next);
    TextSlots(io, log.attacker, CombatLogLines);
    TextSlots(io, log.target, CombatLogLines);
    TextSlots(io, log.result, CombatLogLines);
    FieldArray(io, log.attackerColour);
    FieldArray(io, log.targetColour);
    io.Field(log.freeLines);
    if (!io.Check(log.head >= -1 && log.head < CombatLogLines && log.next < static_cast<uint32_t>(CombatLogLines) &&
                  log.freeLines <= static_cast<uint32_t>(CombatLogLines)))
        return;
    // The next slot follows the last line.
    const int32_t lines = CombatLogLines - static_cast<int32_t>(log.freeLines);
    // The head lies one slot before the oldest line. With head 2 and three lines, in slots 3 to 5,
    // next must be 6 modulo the ring size; an empty log with head -1 has next 0. The range check
    // above keeps the sum from going negative.
    io.Check(static_cast<uint32_t>((log.head + 1 + lines) % CombatLogLines) == log.next);
}

// The ten labels as parallel arrays, the ring index and the step cursor between them.
template <class Io>
void LabelFields(Io& io, HitLabel (&labels)[HitLabelCount], uint8_t& ring, int32_t& cursor) {
    // One field is stored for all labels before the next field begins, so merging these loops
    // would change the layout.
    for (HitLabel& l : labels) {
        io.Field(l.player);
        io.Check(l.player >= 0 && l.player < MaxSavedPlayers);
    }
    for (HitLabel& l : labels) io.Field(l.raised);
    for (HitLabel& l : labels) {
        io.Field(l.life);
        io.Check(l.life <= HitLabelLife);
    }
    for (HitLabel& l : labels) {
        io.Field(l.direction);
        io.Check(l.direction <= 3);
    }
    for (HitLabel& l : labels) io.Field(l.x);
    for (HitLabel& l : labels) io.Field(l.y);
    for (HitLabel& l : labels) {
        io.Raw(l.text, sizeof l.text);
        io.Check(std::memchr(l.text, 0, sizeof l.text) != nullptr);
    }
    io.Field(ring);
    io.Check(ring < HitLabelCount);
    // Can't be checked yet: its limit is the number of attacks, which comes later in the block.
    // LoadShots does it.
    io.Field(cursor);
    for (HitLabel& l : labels) PartyField(io, l.unit);
}

template <class Io>
void Fields(Io& io, DamageSource& s) {
    PartyField(io, s.object);
    PartyField(io, s.second);
    io.Field(s.damage);
    io.Field(s.cause);
    io.Check(s.cause < DamageCauseCount);
}

template <class Io>
void Fields(Io& io, HitResult& h) {
    io.Field(h.initialDamage);
    io.Field(h.side);
    io.Field(h.flags);
    io.Field(h.reserved);
    io.Field(h.result);
    io.Field(h.damage);
    // Exactly one of the four outcomes must be stored.
    io.Check(h.result == HitMissed || h.result == HitBlocked || h.result == HitStruckByDefence ||
             h.result == HitLanded);
}

// The source is the firing component's index with an attacker, else the damage it applies.
template <class Io>
void Fields(Io& io, AttackEvent& a, DamageSource& source) {
    // The attacker comes first because it decides which form of the source follows.
    PartyField(io, a.attacker);
    if (a.attacker) io.template As<uint32_t>(a.source);
    else Fields(io, source);
    Fields(io, a.hit);
    io.Field(a.soundCueSet);
    io.Field(a.attackerTimer);
    io.Field(a.targetTimer);
    io.Field(a.effectFrame);
    io.Field(a.stepCount);
    io.Field(a.aimX);
    io.Field(a.aimY);
    io.Field(a.shotValue);
    PartyField(io, a.target);
    io.Field(a.listIndex);
    io.Field(a.reported);
    io.Field(a.reserved);
    io.Field(a.effectKind);
    io.Field(a.report);
    io.Field(a.showsHit);
    io.Check(a.effectKind >= 0 && a.effectKind < EffectKindCount && a.soundCueSet < SoundCueSetCount);
    // Without an attacker the damage must name the object it hurts; DefendingSet falls back on
    // that object.
    io.Check(a.attacker || source.object);
}

// With a set, the attack's source must be one of its weapons.
bool SourceIsWeapon(const AttackEvent& a) {
    // An attacker without a component set has nothing to look the index up in, so its source is
    // accepted as it is.
    if (!a.attacker || !a.attacker->componentSet) return true;
    ComponentSet* const set = a.attacker->componentSet.get();
    if (a.source >= set->installed) return false;
    const Component* const component = GetComponent(set, a.source);
    const TechnologyItem* const type = component && component->inUse ? ComponentType(*component) : nullptr;
    return type && std::strcmp(type->CategoryName(), "Weapon") == 0;
}

struct LoadedAttack {
    AttackEvent attack;
    DamageSource source;
};

// The set whose weapons the intercept indices name: that of the unit the attack of the current
// id is aimed at, a city standing for its world.
ComponentSet* DefendingSet(const std::vector<LoadedAttack>& attacks, uint32_t currentId) {
    // Ids count from 1: id 1 is attacks[0], and 0 means no current attack.
    if (currentId == 0 || currentId > attacks.size()) return nullptr;
    const LoadedAttack& a = attacks[currentId - 1];
    // An attack with an attacker but no target yields no set. Only one without an attacker falls
    // back on the object of its damage source.
    SpaceObject* target = a.attack.target ? a.attack.target : a.attack.attacker ? nullptr : a.source.object;
    if (IsKind(target, "City")) target = static_cast<City*>(target)->world;
    return target ? target->componentSet.get() : nullptr;
}

}  // namespace

void SaveShots(FieldWriter& io) {
    Fields(io, CombatLog);
    io.Field(CurrentAttackId);
    io.Field(LastHitTimer);
    io.Field(BattleFlag);
    LabelFields(io, HitLabels, HitLabelRing, AttackStepCursor);
    uint32_t count = static_cast<uint32_t>(GetAttackCount());
    io.Field(count);
    for (int32_t i = 0; i < GetAttackCount(); ++i) {
        AttackEvent* const attack = PtrListGetPtr<AttackEvent>(&AttackList, i);
        // Fields needs a source in either case, so an attack without one gets a blank; it is not
        // written when there is an attacker.
        DamageSource source = attack->damageSource ? *attack->damageSource : DamageSource{};
        Fields(io, *attack, source);
    }
    count = static_cast<uint32_t>(CountQueuedDamage());
    io.Field(count);
    for (int32_t i = 0; i < CountQueuedDamage(); ++i) Fields(io, *PtrListGetPtr<DamageSource>(&QueuedDamageList, i));
    count = static_cast<uint32_t>(ByteArrayCount(&InterceptSet));
    io.Field(count);
    for (int32_t i = 0; i < ByteArrayCount(&InterceptSet); ++i) {
        uint8_t index = static_cast<uint8_t>(ByteArrayGetAt(&InterceptSet, i));
        io.Field(index);
    }
}

bool LoadShots(FieldReader& io) {
    CombatLogRecord log;
    uint32_t currentId = 0, battleFlag = 0;
    int32_t lastHitTimer = 0, cursor = 0;
    HitLabel labels[HitLabelCount];
    uint8_t ring = 0;
    Fields(io, log);
    io.Field(currentId);
    io.Field(lastHitTimer);
    io.Field(battleFlag);
    LabelFields(io, labels, ring, cursor);

    uint32_t count = 0;
    io.Field(count);
    // The count is checked before the vector is sized by it. The product is taken in 64 bits
    // because in 32 a count of 0x4000000 times 64 would wrap to 0 and pass.
    if (!io.Check(io.Has(static_cast<uint64_t>(count) * AttackWithAttackerBytes))) return false;
    std::vector<LoadedAttack> attacks(count);
    for (LoadedAttack& a : attacks) {
        Fields(io, a.attack, a.source);
        io.Check(SourceIsWeapon(a.attack));
        // Stops at the first bad record instead of reading on through the rest of a long list.
        if (io.Failed()) return false;
    }
    // The cursor may equal the count, one past the last attack.
    io.Check(cursor >= 0 && static_cast<uint32_t>(cursor) <= count);

    io.Field(count);
    if (!io.Check(io.Has(static_cast<uint64_t>(count) * DamageSourceBytes))) return false;
    std::vector<DamageSource> queued(count);
    for (DamageSource& entry : queued) {
        Fields(io, entry);
        // Only munitions damage may wait in the queue, and each entry must name the object it
        // hurts.
        io.Check(entry.object && entry.cause == CauseMunitions);
    }

    io.Field(count);
    if (!io.Check(io.Has(count))) return false;
    std::vector<int8_t> intercepts(count);
    ComponentSet* const defending = DefendingSet(attacks, currentId);
    for (int8_t& index : intercepts) {
        io.Field(index);
        const Component* const component = defending ? GetComponent(defending, index) : nullptr;
        // With no defending set each entry is refused, so a filled list loads only beside a
        // current attack whose target has a set.
        io.Check(component && component->inUse);
    }
    // The last point where the block can be refused. The live state is untouched up to here, and
    // any new check belongs above this line.
    if (io.Failed()) return false;

    CombatLog = log;
    CurrentAttackId = currentId;
    LastHitTimer = lastHitTimer;
    BattleFlag = battleFlag;
    for (int32_t i = 0; i < HitLabelCount; ++i) HitLabels[i] = labels[i];
    HitLabelRing = ring;
    AttackStepCursor = cursor;
    PtrListClear(&AttackList);
    for (const LoadedAttack& a : attacks) {
        AttackEvent* const record = TakeAttackRecord();
        *record = a.attack;
        // Has to follow the copy, which would overwrite the pointer. The source is made anew
        // because the loaded one lives in a local vector that ends with this function.
        if (!record->attacker) {
            const DamageSource& s = a.source;
            record->damageSource = NewDamageSource(s.object, s.damage, s.cause, s.second);
        }
        PtrListAppendPtr(&AttackList, record);
    }
    PtrListClear(&QueuedDamageList);
    // The queue gets its own entries for the same reason: the local ones do not outlive the load.
    for (const DamageSource& s : queued)
        PtrListAppendPtr(&QueuedDamageList, NewDamageSource(s.object, s.damage, s.cause, s.second));
    ByteArrayClear(&InterceptSet);
    for (const int8_t index : intercepts) ByteArrayAppend(&InterceptSet, index);
    return true;
}
