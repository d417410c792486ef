/*
 * Carries a guard monster from joining its planet's list to leaving it. In battle the target
 * choice fills the target list and SelfDestruct empties it by starting attacks. Hits taken add up
 * in SentryOnAttacked, which hides the monster at 100 percent; SentryClearAttacker then queues it
 * for removal when the attack ends. The destructor takes it off the planet record's list, and the
 * last guard to leave sets off the planet's watch.
 */
#include "galaxy/sentry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attack_rules.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "command/navigation/navigator.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/strings.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"

Sentry::Sentry(char letter, int32_t planet, int32_t atX, int32_t atY, const char* descriptionText)
    : SpaceObject(letter, 0), x(atX), y(atY), planetIndex(planet) {
    PtrListInit(&targets, 8);
    kindFlags = KindOtherMonster;
    SplitLines(descriptionText, &descriptionLines, 0);
    PlanetRecord* const record = Record();
    if (record) objectBeneath = record->object;
    // During a load the planet index is not final until Load has read it, so Load does the joining
    // instead.
    if (!LoadingGame && record) AddPlanetSentry(record, this);
}

Sentry::~Sentry() {
    // Marked before it leaves the list, because leaving can run the planet's watch while this
    // object still exists.
    lifeState = LifeBeingDestroyed;
    if (PlanetRecord* const record = Record()) RemovePlanetSentry(record, this);
    PtrListFree(&targets);
}

PlanetRecord* Sentry::Record() const { return GetPlanetRecord(planetIndex); }

int32_t Sentry::GetStarIndex() const {
    const PlanetRecord* const record = Record();
    return record ? record->starIndex : 0;
}

void Sentry::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    if (lifeState >= LifeLimbo && navigator)
        NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
}

int32_t Sentry::GetInfoText() {
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "Integrity: %d%%", 100 - damage);
    int32_t n = 1;
    for (const std::string& line : descriptionLines) {
        // Description lines beyond the text buffer are dropped; the return value counts the lines
        // really written, the integrity line included.
        if (n >= InfoTextLineCount) break;
        std::snprintf(InfoTextLines[n++], InfoTextLineSize, "%s", line.c_str());
    }
    return n;
}

bool Sentry::MayTarget(const SpaceObject* o) const {
    // InRange is the kind's own test, and the base answers 0, so a kind that does not override it
    // never finds a target. The last test keeps an object from being listed twice.
    return DefaultMayAttack(this, o) && o->owner != 0 && InRange(o) && !IsBlockedAgainst(o, this) &&
           PtrListIndexOf(&targets, reinterpret_cast<uintptr_t>(o)) == 0;
}

int32_t Sentry::GetComponentSetState() {
    // The list is rebuilt at each call and the search stops at the first match, so it holds one
    // target at most afterwards.
    PtrListClear(&targets);
    const StarSystem* const system = GetStarSystem(GetStarIndex());
    if (!system) return 0;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (o && MayTarget(o)) {
            PtrListAppendPtr(&targets, o);
            return 1;
        }
    }
    return PtrListCount(&targets);
}

void Sentry::SelfDestruct() {
    if (GetPromptHold()) return;
    // With no target left and no attack still running, the monster's turn is over and the prompt
    // moves on.
    if (IsPromptStage1Done() && PtrListCount(&targets) == 0 && GetAttackCount() == 0) {
        AdvancePrompt();
        return;
    }
    while (PtrListCount(&targets) > 0) {
        SpaceObject* const target = PtrListGetPtr<SpaceObject>(&targets, 0);
        PtrListRemoveAt(&targets, 0);
        // A target may have died between being chosen and being fired at; it is dropped without an
        // attack.
        if (!target || !IsStateLive(target)) continue;
        // The hold is tested only on entry, so this call still works through the rest of the list,
        // while later calls return at once until the hold is released.
        SetPromptHold(1);
        StartAttack(this, target, 7, static_cast<uint32_t>(soundSet), 0, 1, 1);
    }
}

int32_t Sentry::SentryOnAttacked(AttackEvent* attack) {
    if (GetAttackTarget(attack) != this) return 0;
    hitEffects = 0;
    hitFlash = 8;
    lastAttackId = GetAttackId(attack);
    const int32_t hit = HitResultDamage(&attack->hit, -1);
    // The product is taken in 64 bits so that a huge hit cannot overflow before the cap. With
    // damage 40, a hit of 30 and factor 3 the sum is 130, stored as 100, and the monster is
    // defeated.
    damage = static_cast<int32_t>(std::min<int64_t>(100, damage + static_cast<int64_t>(hit) * DamageFactor()));
    const bool defeated = damage >= 100;
    if (defeated) {
        damage = 100;
        // Only hidden for now, since the attack still refers to it; SentryClearAttacker looks for
        // this state to finish the removal.
        lifeState = LifeHidden;
    }
    if (attack->hit.result != HitLanded || hit == 0) return 0;
    Rect box{};
    // Called for the box alone, whose size picks the explosion below.
    HitTest(0, 0, &box);
    const int32_t w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (!CanStartExplosion(attack)) return 0;
    if (defeated) {
        // Both sides must be under 22: a box of 21 by 30 gets the larger effect. The timer is set
        // to the frame count that goes with the choice.
        const bool small = w < 22 && h < 22;
        SetAttackEffect(attack, small ? 9 : 10);
        attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(small ? 1 : 2));
    } else {
        attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
    }
    return 0;
}

int32_t Sentry::AbsorbWithShields(HitResult* hit) {
    // With factor 5 the cap is 20, so a hit of 35 is lowered to 20 and 15 is returned as excess.
    // The division is why a kind's factor must not be 0.
    const int32_t cap = 100 / DamageFactor();
    const int32_t d = HitResultDamage(hit, -1);
    if (d <= cap) return 0;
    HitResultDamage(hit, cap);
    return d - cap;
}

void Sentry::SentryClearAttacker(AttackEvent* attack) {
    if (lifeState == LifeHidden) {
        // Leaving the hidden state means a second attack ending on the same monster does not queue
        // it again. Removal is queued and not immediate, as the lines below still use the object.
        lifeState = LifeBeingDestroyed;
        AddToRemoveList(this);
        // Only the planet's watch: the planet object's whole update has no place inside an attack.
        PlanetWatchSentries(planetIndex);
    }
    lastAttackId = 0;
    PlayAttackSounds(attack, 0x3000);
}

int32_t Sentry::IsHostileTo(const SpaceObject* other) const {
    // Both sides must be at least in the disrupted state; anything below that is hostile to
    // nobody.
    if (lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted) return 0;
    return owner != other->owner ? 1 : 0;
}

void Sentry::FillSaveHeader(uint8_t header[4]) const { header[0] = static_cast<uint8_t>(kindLetter); }

void Sentry::Save(FieldWriter& io) {
    // Load reads these fields in the same order, the base object first, so a change here needs the
    // same change there.
    SpaceObject::Save(io);
    io.Field(x);
    io.Field(y);
    io.Field(planetIndex);
    io.Field(damage);
    SaveObjectRefList(io, &targets);
}

bool Sentry::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    io.Field(x);
    io.Field(y);
    io.Field(planetIndex);
    io.Field(damage);
    // Only a planet whose guards were woken has monsters.
    const PlanetRecord* const record = Record();
    if (!io.Check(record && record->sentryKind != 0 && record->sentriesTriggered && damage >= 0 && damage <= 100))
        return false;
    if (!LoadObjectRefList(io, &targets)) return false;
    // A zero entry is refused, so a loaded target list has no null in it.
    for (int32_t i = 0; i < PtrListCount(&targets); ++i)
        if (!io.Check(PtrListGetAt(&targets, i) != 0)) return false;
    // A monster saved while being destroyed stays off the list, where it would otherwise count as
    // a living guard.
    if (lifeState != LifeBeingDestroyed) AddPlanetSentry(Record(), this);
    return true;
}

void AddPlanetSentry(PlanetRecord* record, Sentry* sentry) {
    // Joining twice leaves one entry, so the list's count is the number of guards and reaches zero
    // with the last one.
    if (record && sentry && PtrListIndexOf(&record->sentries, reinterpret_cast<uintptr_t>(sentry)) == 0)
        PtrListAppendPtr(&record->sentries, sentry);
}

void RemovePlanetSentry(PlanetRecord* record, Sentry* sentry) {
    if (!record || record->sentryKind == 0) return;
    // A monster that was never on the list (one of a refused saved game) changes nothing.
    if (PtrListRemoveValue(&record->sentries, reinterpret_cast<uintptr_t>(sentry)) < 0) return;
    // While the game is being reset the monsters go without setting off the watch, so no planet is
    // treated as cleared.
    if (PtrListCount(&record->sentries) == 0 && !GameResetting) WatchPlanetForIntruders(record->index);
}

void PlanetWatchSentries(int32_t planetIndex) {
    const PlanetRecord* const record = GetPlanetRecord(planetIndex);
    if (record && record->sentryKind != 0 && !record->sentriesCleared) WatchPlanetForIntruders(planetIndex);
}
