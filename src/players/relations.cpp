/*
 * Reads and changes the per-opponent lists of a Relations record, each indexed by player id. Reads
 * go through At, which gives a zero value past the end, and writes go mostly through Slot, which
 * grows the list first. A status byte carries the level in its low 7 bits and the hostility flag
 * in bit 7: SetRelation stores the level, SetHostility the flag together with the hostile set.
 * Functions work on the record they are given, so a change meant for both players needs a call for
 * each; SetRelation and SetFirstContactTrust also reach into the opponent's record.
 */
#include "players/relations.h"

#include <algorithm>
#include <cstdio>

#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/federation.h"
#include "players/hostility.h"
#include "players/players.h"
#include "shell/calendar.h"

namespace {

// Shared by every RelationName call, so two names wanted in one message must be copied out in
// between.
char gRelationNameBuffer[16];

// The order must follow RelationLevel, since the level is the index.
const char* const kRelationNames[] = {"Unknown", "At War", "Rival", "Neutral", "Ally", "Union"};

// Returns a copy and never grows the list, so it works on const records. An index out of range
// gives T{}: 0, a null pointer or a block of zeros.
template <class T>
T At(const std::vector<T>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
}

// Grows the list to hold index i; none for a negative index.
template <class T>
T* Slot(std::vector<T>& list, int32_t i) {
    // The upper bound keeps a wild id from growing the list without limit; callers treat the null
    // as "do nothing".
    if (i < 0 || i > 255) return nullptr;
    // Growing may move the elements, so a pointer from an earlier Slot call on the same list must
    // not be used after this.
    if (i >= static_cast<int32_t>(list.size())) list.resize(static_cast<size_t>(i) + 1);
    return &list[static_cast<size_t>(i)];
}

// Null both for a player that does not exist and for one without a record.
const Relations* RelationsOfPlayer(int32_t id) {
    const Player* const player = GetPlayer(id);
    return player ? player->relations.get() : nullptr;
}

// The whole byte, hostility flag included; GetRelation is the masked view.
int32_t RawStatus(const Relations* r, int32_t opp) { return At(r->status, opp); }

}  // namespace

// The draws come in a fixed order: philosophy, spy restraint, personality. Moving one changes what
// the same generator state gives to the others.
Relations RelationsInit(int32_t ownerId) {
    Relations r;
    r.ownerId = static_cast<int16_t>(ownerId);
    r.philosophy = static_cast<uint8_t>(Random(2));
    r.spyRestraint = static_cast<int16_t>(20 + Random(61));
    r.personality = DrawPersonality();
    const size_t slots = static_cast<size_t>(PlayerCount);
    for (auto* list : {&r.trust, &r.damageDealt, &r.damageTaken, &r.spyAlert, &r.pirateArming, &r.sabotageSpies,
                       &r.routeLosses, &r.nextContact, &r.warDate, &r.assessment})
        list->assign(slots, 0);
    for (auto* list : {&r.status, &r.callsBlocked, &r.spies, &r.demandKind, &r.requestKind, &r.pendingStatement,
                       &r.warCause, &r.spyIncidents, &r.affronts})
        list->assign(slots, 0);
    r.cooldowns.assign(slots, {});
    r.cashGiftAmount.assign(slots, 500);
    for (auto* list : {&r.offerableSystems, &r.wantedSystems, &r.offerableTechs, &r.wantedTechs}) list->assign(slots, {});
    for (auto* list : {&r.territoryLead, &r.recommendedWantedSystem, &r.recommendedOfferedSystem, &r.wantedSystem,
                       &r.offeredSystem})
        list->assign(slots, 0);
    for (auto* list : {&r.recommendedWantedTech, &r.recommendedOfferedTech, &r.offeredTech, &r.wantedTech})
        list->assign(slots, nullptr);
    for (auto* list : {&r.offerableTechMin, &r.offerableTechMax, &r.wantedTechMin, &r.wantedTechMax, &r.knownItemsStamp})
        list->assign(slots, 0);
    return r;
}

// The two draws are separate statements because C++ does not fix the order in which the operands
// of | are evaluated. Draws of 0x12 and then 0x34 give 0x1234.
uint16_t DrawPersonality() {
    const int32_t high = Random(256);
    const int32_t low = Random(256);
    return static_cast<uint16_t>(high << 8 | low);
}

// Looks only at p's own record; the other side's view may differ while just one of them has the
// flag set.
bool AtWarWith(const Player* p, int32_t other) {
    return p && p->relations && GetRelation(p->relations.get(), other, 1) == RelationAtWar;
}

int32_t GetRelation(const Relations* relations, int32_t opp, int32_t hostileAsWar) {
    if (!relations) return RelationUnknown;
    const int32_t raw = RawStatus(relations, opp);
    // The flag outranks the level: an entry of 0x83 reads as At War here, and as Neutral (3) when
    // hostileAsWar is 0.
    if (hostileAsWar && (raw & 0x80)) return RelationAtWar;
    return raw & 0x7F;
}

// Changes the owner's status only; the opponent's status needs its own call. The side effects run
// only when the level really changes, but the final write replaces the whole byte, so the
// hostility flag is dropped even when the level stays the same.
void SetRelation(Relations* relations, int32_t opp, int32_t newStatus) {
    // Points into the status list. The Slot calls below work on other lists, so they do not move
    // it.
    uint8_t* const entry = relations ? Slot(relations->status, opp) : nullptr;
    if (!entry) return;
    // Read without the flag, so a flagged Neutral entry (0x83) set to Neutral counts as no change.
    const int32_t old = GetRelation(relations, opp, 0);
    const int32_t n = newStatus & 0x7F;
    if (old != n) {
        if (old == RelationAlly) relations->formerAllyId = static_cast<uint16_t>(opp);
        ResetDamageCounters(relations, opp);
        if (uint8_t* const p = Slot(relations->pendingStatement, opp)) *p = 0;
        Player* const other = GetPlayer(opp);
        if (!other) return;
        if (n == RelationAtWar) UseInvincibilityOnWorlds(GetPlayer(relations->ownerId));
        // Old grievances end on both sides: the pending statement, spy incidents and affronts are
        // cleared in each record toward the other. The damage counters are reset in the owner's
        // record only.
        if (Relations* const theirs = other->relations.get()) {
            if (uint8_t* const p = Slot(theirs->pendingStatement, relations->ownerId)) *p = 0;
            if (uint8_t* const p = Slot(theirs->spyIncidents, relations->ownerId)) *p = 0;
            if (uint8_t* const p = Slot(theirs->affronts, relations->ownerId)) *p = 0;
        }
        if (uint8_t* const p = Slot(relations->spyIncidents, opp)) *p = 0;
        if (uint8_t* const p = Slot(relations->affronts, opp)) *p = 0;
    }
    *entry = static_cast<uint8_t>(n);
}

// Keeps bit 7 and hostileSet in step. Setting the flag twice adds no second entry, and clearing an
// absent one is harmless, but the damage counters start over on each set or clear.
int32_t SetHostility(Relations* relations, int32_t opp, int32_t value) {
    if (!relations) return 0;
    // Answered before Slot is called, so a query never grows the list.
    if (value == -99) return RawStatus(relations, opp) & 0x80;
    uint8_t* const entry = Slot(relations->status, opp);
    if (!entry) return 0;
    auto& set = relations->hostileSet;
    const auto found = std::find(set.begin(), set.end(), static_cast<int8_t>(opp));
    if (value) {
        *entry = static_cast<uint8_t>(*entry | 0x80);
        ResetDamageCounters(relations, opp);
        if (found == set.end()) set.push_back(static_cast<int8_t>(opp));
    } else {
        *entry = static_cast<uint8_t>(*entry & 0x7F);
        // Later entries move down one place, so a loop over GetHostileAt that clears flags must
        // allow for the shift.
        if (found != set.end()) set.erase(found);
        ResetDamageCounters(relations, opp);
    }
    return *entry & 0x80;
}

// Counts from 1 so that 0 can mean absent, while GetHostileAt counts from 0. With the set {4, 2},
// opponent 2 gives 2 here and is found at index 1 there.
int32_t HasHostilityToward(const Relations* relations, int32_t opp) {
    if (!relations) return 0;
    const auto& set = relations->hostileSet;
    const auto found = std::find(set.begin(), set.end(), static_cast<int8_t>(opp));
    return found == set.end() ? 0 : static_cast<int32_t>(found - set.begin()) + 1;
}

// Any level from 5 up is shown as "Union", which keeps the index inside the table.
const char* RelationName(const Relations* relations, int32_t opp, int32_t hostileAsWar) {
    const int32_t status = GetRelation(relations, opp, hostileAsWar);
    std::snprintf(gRelationNameBuffer, sizeof gRelationNameBuffer, "%s",
                  kRelationNames[status >= 0 && status < RelationUnion ? status : RelationUnion]);
    return gRelationNameBuffer;
}

// The player's existence is tested apart, because a missing player would also read as philosophy 0
// and so match an owner of philosophy 0.
int32_t SamePhilosophy(const Relations* relations, int32_t player) {
    const Relations* const theirs = RelationsOfPlayer(player);
    return relations && GetPlayer(player) && GetPhilosophy(theirs) == relations->philosophy ? 1 : 0;
}

// A player without a record counts as philosophy 0.
int32_t GetPhilosophy(const Relations* relations) { return relations ? relations->philosophy : 0; }

// The value must be 0 or 1: loading rejects a record with anything higher.
void SetPhilosophy(Relations* relations, int32_t value) {
    if (relations) relations->philosophy = static_cast<uint8_t>(value);
}

int32_t GetRacesMet(const Relations* relations) { return relations ? relations->racesMet : 0; }
int32_t GetAllyId(const Relations* relations) { return relations ? relations->allyId : 0; }
Player* AllyOf(const Relations* relations) {
    const int32_t ally = GetAllyId(relations);
    return ally > 0 ? GetPlayer(ally) : nullptr;
}
int32_t GetHostileCount(const Relations* relations) {
    return relations ? static_cast<int32_t>(relations->hostileSet.size()) : 0;
}
// Gives 0 past the end, so bound a loop by GetHostileCount.
int32_t GetHostileAt(const Relations* relations, int32_t index) {
    return relations ? At(relations->hostileSet, index) : 0;
}

// One percent is 1200 units, and the 75 added first lets a value just short of a step count as
// reached: 59925 gives 600 and then 50 percent, while 59924 gives 599 and then 49.
int32_t TrustPercent(const Relations* relations, int32_t opp) {
    if (!relations || opp == 0 || !GetPlayer(opp)) return 0;
    const int32_t raw = At(relations->trust, opp);
    int32_t p = ((raw + 75) / 100) / 12;
    // Compares the raw byte, so an ally with the hostility flag set (0x84) is also held at 99.
    if (RawStatus(relations, opp) != RelationAlly && p > 99) p = 99;
    return p;
}

// One point of delta is 50 units, or 1/24 percent, before scaling. At 50 percent trust a delta of
// 24 makes d 1200 and adds 600 units, half a percent; a delta of -24 takes away the same.
void TrustChange(Relations* relations, int32_t opp, int32_t delta) {
    if (!relations || opp == 0 || !GetPlayer(opp)) return;
    int32_t* const trust = Slot(relations->trust, opp);
    if (!trust) return;
    int32_t p = TrustPercent(relations, opp);
    // Worked in 64 bits so that a large delta cannot overflow in the products below.
    const int64_t d = static_cast<int64_t>(delta) * 50;
    int64_t change;
    if (d >= 0) {
        // Without this cap a gain at full trust would shrink to nothing; the floor of 5 does the
        // same for a loss at zero trust.
        p = std::min(p, 95);
        change = d * (100 - p) / 100;
    } else {
        p = std::max(p, 5);
        change = d * p / 100;
    }
    int64_t next = *trust + change;
    // A player who is no longer an ally may still hold more than the ceiling; the next change of
    // either sign brings it down to 118800.
    next = std::min<int64_t>(next, RawStatus(relations, opp) == RelationAlly ? TrustFull : TrustCeiling);
    *trust = static_cast<int32_t>(std::max<int64_t>(next, 0));
}

void TouchRelationsTime(Relations* relations) {
    if (relations) relations->allianceDate = GetCurrentDate();
}

// Slots 0 and 1 get 36 to 60 and the others 60 to 120, except slot 10, which is a counter and not
// a waiting time.
void RelationsSetCooldown(Relations* relations, int32_t opp, int32_t slot) {
    auto* const block = relations ? Slot(relations->cooldowns, opp) : nullptr;
    if (!block || slot < 0 || slot >= RelationCooldownSlots) return;
    auto& c = *block;
    if (slot <= 1) {
        c[static_cast<size_t>(slot)] = 36 + Random(25);
    } else if (slot == 10) {
        // The second annoyance in a row: the owner stops taking the opponent's calls.
        if (++c[10] > 1) {
            // The count starts afresh once slot 9 is running. WillingToTalk reads that slot from
            // the other side, to see whether this owner still refuses talks.
            c[10] = 0;
            c[9] = 60 + Random(61);
        }
    } else {
        c[static_cast<size_t>(slot)] = 60 + Random(61);
    }
}

int32_t GetCooldown(const Relations* relations, int32_t opp, int32_t slot) {
    if (!relations || slot < 0 || slot >= RelationCooldownSlots) return 0;
    return At(relations->cooldowns, opp)[static_cast<size_t>(slot)];
}

void ClearCooldown(Relations* relations, int32_t opp, int32_t slot) {
    auto* const block = relations ? Slot(relations->cooldowns, opp) : nullptr;
    if (block && slot >= 0 && slot < RelationCooldownSlots) (*block)[static_cast<size_t>(slot)] = 0;
}

// Player ids are bit numbers, so player 5 sets 0x20. Ids stop at 31 because shifting a 32-bit
// value by 32 or more is undefined.
void SetFederationBit(Relations* relations, int32_t player) {
    if (relations && player > 0 && player < GetPlayerIdLimit() && player < 32)
        relations->federationBits |= 1u << player;
}

int32_t HasFederationBit(const Relations* relations, int32_t player) {
    if (!relations || player < 1 || player >= GetPlayerIdLimit() || player >= 32) return 0;
    return (relations->federationBits >> player) & 1u;
}

// Loading rejects a count above 127, so callers must keep within that.
void AddSpy(Relations* relations, int32_t opp) {
    if (uint8_t* const s = relations ? Slot(relations->spies, opp) : nullptr) ++*s;
}

void RemoveSpy(Relations* relations, int32_t opp) {
    // Stops at 0, as the unsigned byte would otherwise wrap to 255.
    if (uint8_t* const s = relations ? Slot(relations->spies, opp) : nullptr; s && *s > 0) --*s;
}

int32_t SpiesOn(const Relations* relations, int32_t opp) { return relations ? At(relations->spies, opp) : 0; }

void ResetDamageCounters(Relations* relations, int32_t opp) {
    if (!relations) return;
    for (auto* list : {&relations->damageDealt, &relations->damageTaken, &relations->routeLosses})
        if (int32_t* const v = Slot(*list, opp)) *v = 0;
}

// Returns the new total, or 0 when there is no record or the id is out of range.
int32_t IncreaseDamageDealt(Relations* relations, int32_t opp, int32_t amount) {
    int32_t* const v = relations ? Slot(relations->damageDealt, opp) : nullptr;
    return v ? (*v += amount) : 0;
}

int32_t IncreaseDamageTaken(Relations* relations, int32_t opp, int32_t amount) {
    int32_t* const v = relations ? Slot(relations->damageTaken, opp) : nullptr;
    return v ? (*v += amount) : 0;
}

int32_t AddRouteLoss(Relations* relations, int32_t opp) {
    int32_t* const v = relations ? Slot(relations->routeLosses, opp) : nullptr;
    return v ? ++*v : 0;
}

int32_t GetRouteLossCount(const Relations* relations, int32_t opp) {
    return relations ? At(relations->routeLosses, opp) : 0;
}

int32_t CashGiftAmount(const Relations* relations, int32_t opp) {
    return relations ? At(relations->cashGiftAmount, opp) : 0;
}

void EncounterUnit(Relations* relations, const SpaceObject* unit, const SpaceObject* other) {
    if (relations && unit) FirstEncounter(relations, unit->owner, 0, other);
}

// Does nothing unless the opponent has a record, even when only the owner's side is wanted. With a
// shared philosophy a roll of 4 gives 54 percent, stored as 64800.
void SetFirstContactTrust(Relations* relations, int32_t opp, int32_t bothSides) {
    Player* const other = GetPlayer(opp);
    if (!relations || opp == relations->ownerId || !other || !other->relations) return;
    Relations* const theirs = other->relations.get();
    const bool same = SamePhilosophy(relations, opp) != 0;
    if (int32_t* const trust = Slot(relations->trust, opp)) *trust = ((same ? 50 : 30) + Random(11)) * TrustPerPercent;
    if (!bothSides) return;
    if (int32_t* const trust = Slot(theirs->trust, relations->ownerId)) *trust = ((same ? 50 : 30) + Random(11)) * TrustPerPercent;
}

void RelationsRevealUnit(const Relations* relations, World* world) {
    const int32_t ally = GetAllyId(relations);
    if (world && ally && GetPlayer(ally)) WorldDiscoveredBy(world, ally);
}

int32_t PendingStatementFor(const Relations* relations, int32_t opp) {
    return relations ? At(relations->pendingStatement, opp) : 0;
}

void SetPendingStatement(Relations* relations, int32_t opp, int32_t statement) {
    if (uint8_t* const slot = relations ? Slot(relations->pendingStatement, opp) : nullptr)
        *slot = static_cast<uint8_t>(statement);
}

uint32_t NextContactDate(const Relations* relations, int32_t opp) {
    return relations ? static_cast<uint32_t>(At(relations->nextContact, opp)) : 0;
}

uint32_t ScheduleNextContact(Relations* relations, int32_t opp, uint32_t now) {
    // A month is 5 date units, so the wait is 30 to 90 units; a roll of 4 gives 50. The draw is
    // made even without a record, and the date is then returned but not stored.
    const uint32_t next = now + static_cast<uint32_t>(6 + Random(13)) * 5;
    if (int32_t* const slot = relations ? Slot(relations->nextContact, opp) : nullptr)
        *slot = static_cast<int32_t>(next);
    return next;
}

int32_t GetRelationItem(const Relations* relations, int32_t opp) {
    return relations ? At(relations->pirateArming, opp) : 0;
}

void SetRelationItem(Relations* relations, int32_t opp, int32_t value) {
    if (int32_t* const slot = relations ? Slot(relations->pirateArming, opp) : nullptr) *slot = value;
}

int32_t RelationsFlagBits(const Relations* relations, int32_t opp, int32_t mask) {
    return relations ? At(relations->assessment, opp) & mask : 0;
}

int32_t PersonalityTrait(const Relations* relations, int32_t mask) {
    return relations ? relations->personality & mask : 0;
}

// Asks the opponent's record, not the owner's: the side that broke off the talks holds the
// cool-down. An opponent without a record cannot refuse, so the answer is true.
bool WillingToTalk(const Relations* relations, int32_t opp) {
    if (!relations) return false;
    const Player* const other = GetPlayer(opp);
    return !other || !other->relations || GetCooldown(other->relations.get(), relations->ownerId, 9) == 0;
}

void AddAffront(Relations* relations, int32_t opp) {
    uint8_t* const count = relations ? Slot(relations->affronts, opp) : nullptr;
    // Holds at 255, since wrapping to 0 would wipe out the whole count.
    if (count && *count < 255) ++*count;
}

int32_t CanFormFederation(const Relations* relations, int32_t opp) {
    if (!relations) return 0;
    const Player* const self = GetPlayer(relations->ownerId);
    const Player* const other = GetPlayer(opp);
    if (!self || !other || !other->relations || opp == relations->ownerId) return 0;
    const Relations* const theirs = other->relations.get();
    if (!SamePhilosophy(relations, opp) || PlayerWorldCount(self) < 1 || PlayerWorldCount(other) < 1) return 0;
    // TrustPercent gives 100 only when the status is Ally, so this also demands an alliance on
    // both sides without testing for it.
    if (TrustPercent(relations, opp) != 100 || TrustPercent(theirs, relations->ownerId) != 100) return 0;
    return HasFederationBit(relations, opp) && HasFederationBit(theirs, relations->ownerId) ? 1 : 0;
}

// Asks for the level without the flag, so hostility alone has no duration.
int32_t WarDuration(const Relations* relations, int32_t opp) {
    if (!relations || GetRelation(relations, opp, 0) != RelationAtWar) return 0;
    const int32_t began = opp >= 0 && static_cast<size_t>(opp) < relations->warDate.size()
                              ? relations->warDate[static_cast<size_t>(opp)]
                              : 0;
    // The date is unsigned, so it is widened before subtracting; a start date ahead of today then
    // gives a negative number and 0 years. A year is 60 units: 150 elapsed give 2.
    const int64_t days = static_cast<int64_t>(GetCurrentDate()) - began;
    return days > 0 ? static_cast<int32_t>(days / 60) : 0;
}
