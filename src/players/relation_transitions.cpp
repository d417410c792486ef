/*
 * Moves two players from one relation to another and keeps both records in step: status, trust,
 * ally, cool-downs and war entries. A transition starts from one side's record, finds the other by
 * player id and, for wars and pacts, calls itself to bring the allies along. Those calls end
 * because a status already reached returns at once, so the status must be set before the allies
 * are called. Alliance uses the pact and war functions to share both, and Union requires an
 * alliance. SetHelpDefendTarget stands apart and notes the star where a human wants its ally's
 * help.
 */
#include "players/diplomacy_tally.h"
#include "players/relation_transitions.h"

#include <algorithm>
#include <cstdio>

#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/federation.h"
#include "players/gifts.h"
#include "players/hostility.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/tips.h"

namespace {

constexpr int32_t TransitionTrust = 1080;

Relations* RecordOf(int32_t id) {
    Player* const p = GetPlayer(id);
    return p ? p->relations.get() : nullptr;
}

// The list grows on demand and the gap is filled with 0. The offer of peace reads the date to tell
// how many years the war has lasted.
void SetWarDate(Relations* r, int32_t opp) {
    if (!r || opp < 0 || opp > 255) return;
    if (r->warDate.size() <= static_cast<size_t>(opp)) r->warDate.resize(static_cast<size_t>(opp) + 1, 0);
    r->warDate[static_cast<size_t>(opp)] = static_cast<int32_t>(GetCurrentDate());
}

void AddHostile(Relations* r, int32_t opp) {
    if (r && !HasHostilityToward(r, opp)) r->hostileSet.push_back(static_cast<int8_t>(opp));
}

void RemoveHostile(Relations* r, int32_t opp) {
    if (!r) return;
    auto& set = r->hostileSet;
    set.erase(std::remove(set.begin(), set.end(), static_cast<int8_t>(opp)), set.end());
}

void TipFor(int32_t a, int32_t b, int32_t tip) {
    if (IsHumanPlayer(a) || IsHumanPlayer(b)) QueueTip(tip, 1);
}

// "<date>: " + format with one race name, in the colour of the given player.
void News(const char* format, int32_t nameOf, int32_t colourOf) {
    const Player* const named = GetPlayer(nameOf);
    char text[256];
    std::snprintf(text, sizeof text, format, CurrentDateText(), named ? PlayerRaceName(named, 1) : "another");
    QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, nullptr);
}

}  // namespace

// initiator and target name the pair that began it all and pass unchanged through the calls for
// the allies, so a player drawn in can be told that its ally started the war. opponentId is whom
// this owner fights, which may be a third player.
void StartWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationAtWar) return;
    const int32_t self = relations->ownerId;
    SetWarDate(relations, opponentId);
    TrustChange(relations, opponentId, -TransitionTrust);
    SetRelation(relations, opponentId, RelationAtWar);
    Player* const other = GetPlayer(opponentId);
    if (!other) return;
    Relations* const theirs = other->relations.get();
    if (theirs) {
        TrustChange(theirs, self, -TransitionTrust);
        SetRelation(theirs, self, RelationAtWar);
        SetWarDate(theirs, self);
    }
    ++Tally().warsStarted;
    TipFor(self, opponentId, 13);
    if (!GetPlayer(initiator) && !GetPlayer(target)) return;
    AddHostile(relations, opponentId);
    AddHostile(theirs, self);
    // Cut before the ally is read below, or a former ally would be called in to fight itself.
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs && theirs->allyId == self) theirs->allyId = 0;
    Player* const owner = GetPlayer(self);
    CancelWithdrawalRequests(owner, opponentId);
    CancelWithdrawalRequests(other, self);
    const int32_t ally = GetAllyId(relations);
    // If player 3 attacks 5 and is allied to human player 1, the call for player 1 still has
    // initiator 3, its ally, and so reports the ally's war with 5.
    if (IsHumanPlayer(self)) {
        if (initiator == ally && ally) News("%s: Ally starts war with %s", opponentId, self);
        else if (target == ally && ally) News("%s: %s starts war with ally", initiator, self);
        else News("%s: War starts with %s", opponentId, self);
    } else if (IsHumanPlayer(opponentId)) {
        News("%s: War starts with %s", self, opponentId);
    }
    // The allies join in; each call finds an existing war and stops, so this ends.
    Relations* const allied = RecordOf(ally);
    if (allied) StartWar(allied, opponentId, initiator, target);
    const int32_t theirAlly = GetAllyId(theirs);
    // With A allied to C and B to D, A against B gives four wars: A-B, C-B, A-D and C-D.
    if (theirAlly > 0 && GetPlayer(theirAlly)) {
        StartWar(relations, theirAlly, initiator, target);
        if (allied) StartWar(allied, theirAlly, initiator, target);
    }
    // A war reason is kept only by an owner that began the war itself; one drawn in or attacked
    // has it set to 0.
    if (initiator != self && opponentId < static_cast<int32_t>(relations->warCause.size()))
        relations->warCause[static_cast<size_t>(opponentId)] = 0;
    PairNews(self, opponentId, "start war with");
}

void NonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationNeutral) return;
    const int32_t self = relations->ownerId;
    Player* const owner = GetPlayer(self);
    Relations* const theirs = RecordOf(opponentId);
    if (!owner || !theirs) return;
    ExchangeStarCharts(owner, opponentId, 0);
    // The old status is read before it is overwritten, as it decides the sign: from war trust
    // rises by 1080, from an alliance it falls by 1080.
    const auto side = [](Relations* r, int32_t opp) {
        const int32_t status = GetRelation(r, opp, 0);
        if (status < RelationNeutral) TrustChange(r, opp, TransitionTrust);
        else if (status > RelationNeutral) TrustChange(r, opp, -TransitionTrust);
        SetRelation(r, opp, RelationNeutral);
        // A pact that ends an alliance leaves no ally behind.
        if (r->allyId == opp) r->allyId = 0;
    };
    side(relations, opponentId);
    side(theirs, self);
    ++Tally().pactsSigned;
    TipFor(self, opponentId, 9);
    // While slot 3 runs, a computer player neither offers a pact nor ends this one.
    RelationsSetCooldown(relations, opponentId, 3);
    RelationsSetCooldown(theirs, self, 3);
    ClearCooldown(relations, opponentId, 10);
    ClearCooldown(theirs, self, 10);
    // silent ends the work once the two records are settled: no allies are brought along and no
    // pair news appears.
    if (silent) return;
    const int32_t ally = GetAllyId(relations);
    Relations* const allied = ally != opponentId ? RecordOf(ally) : nullptr;
    if (allied) {
        NonAggressionPact(allied, opponentId, 1);
        if (IsHumanPlayer(ally)) News("%s: Ally signs Non-Aggression Pact with %s", opponentId, ally);
    }
    const int32_t theirAlly = GetAllyId(theirs);
    if (theirAlly && ally != opponentId) {
        NonAggressionPact(relations, theirAlly, 1);
        if (allied) {
            // Not silent, unlike the two calls above, so this pair gets news of its own. The calls
            // it makes in turn find the pacts already signed and stop.
            NonAggressionPact(allied, theirAlly, 0);
            if (IsHumanPlayer(ally)) News("%s: Ally signs Non-Aggression Pact with %s", theirAlly, ally);
        }
    }
    PairNews(self, opponentId, "sign Non-Aggression Pact with");
}

void Alliance(Relations* relations, int32_t opponentId) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationAlly) return;
    const int32_t self = relations->ownerId;
    Player* const owner = GetPlayer(self);
    Player* const other = GetPlayer(opponentId);
    Relations* const theirs = RecordOf(opponentId);
    if (!owner || !theirs) return;
    ShareKnowledgeOfPlayer(owner, opponentId);
    ShareKnowledgeOfPlayer(other, self);
    ++Tally().alliancesFormed;
    TipFor(self, opponentId, 10);
    // The pacts are shared.
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        if (i == self || i == opponentId || !GetPlayer(i) || GetRelation(relations, i, 0) == RelationUnknown) continue;
        // A pact held by one of the two is signed by the other as well, even if that one is at war
        // there. This comes before allyId is set, so the two do not yet draw each other in.
        const bool mine = GetRelation(relations, i, 0) == RelationNeutral;
        const bool theirsToo = GetRelation(theirs, i, 0) == RelationNeutral;
        if (mine && !theirsToo) NonAggressionPact(theirs, i, 0);
        else if (!mine && theirsToo) NonAggressionPact(relations, i, 0);
    }
    const auto side = [](Relations* r, int32_t opp) {
        TrustChange(r, opp, GetRelation(r, opp, 0) < RelationAlly ? TransitionTrust : -TransitionTrust);
        SetRelation(r, opp, RelationAlly);
        TouchRelationsTime(r);
    };
    side(relations, opponentId);
    side(theirs, self);
    // Set before the wars are shared, because StartWar finds the partner through GetAllyId.
    relations->allyId = static_cast<int16_t>(opponentId);
    theirs->allyId = static_cast<int16_t>(self);
    ClearCooldown(relations, opponentId, 10);
    ClearCooldown(theirs, self, 10);
    // Must go before the wars are shared, or B would be sent to war against itself.
    RemoveHostile(relations, opponentId);
    RemoveHostile(theirs, self);
    // The wars are shared: B joins A's, then A joins B's.
    const std::vector<int8_t> mineBefore = relations->hostileSet;
    // A copy is walked because StartWar can add to the live sets.
    for (const int8_t h : mineBefore)
        if (!HasHostilityToward(theirs, h)) StartWar(theirs, h, self, h);
    // If A fights 5 and B fights 6, B now has both. A's set is emptied, StartWar adds 6 but
    // returns at once for 5, a war already on, and the loop after it puts 5 back.
    const std::vector<int8_t> theirsNow = theirs->hostileSet;
    relations->hostileSet.clear();
    for (const int8_t h : theirsNow) StartWar(relations, h, opponentId, h);
    // Every war A still fights stays in its set, old ones as well as those just joined.
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i)
        if (i != self && GetPlayer(i) && GetRelation(relations, i, 1) == RelationAtWar) AddHostile(relations, i);
    while (SpiesOn(relations, opponentId) > 0) RemoveSpy(relations, opponentId);
    for (Relations* r : {relations, theirs}) {
        const int32_t opp = r == relations ? opponentId : self;
        if (opp < static_cast<int32_t>(r->sabotageSpies.size())) r->sabotageSpies[static_cast<size_t>(opp)] = 0;
        SetRelationItem(r, opp, 0);
    }
    // While slot 6 runs, a computer player does not think of ending the alliance.
    RelationsSetCooldown(relations, opponentId, 6);
    RelationsSetCooldown(theirs, self, 6);
    PairNews(self, opponentId, "form Alliance with");
}

void Union(Relations* relations, int32_t opponentId) {
    if (!relations || GetRelation(relations, opponentId, 0) != RelationAlly) return;
    const int32_t self = relations->ownerId;
    SetRelation(relations, opponentId, RelationUnion);
    Relations* const theirs = RecordOf(opponentId);
    if (!GetPlayer(opponentId)) return;
    if (theirs) SetRelation(theirs, self, RelationUnion);
    PairNews(self, opponentId, "form Federation with");
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs && theirs->allyId == self) theirs->allyId = 0;
    TipFor(self, opponentId, 12);
    Player* const owner = GetPlayer(self);
    if (owner) FormFederationOrConquer(owner, opponentId, 1);
    // The merged civilization is met afresh by everybody.
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i)
        if (i != self && i != opponentId && RecordOf(i)) SetFirstContactTrust(relations, i, 1);
}

void SetHelpDefendTarget(Relations* relations, const SpaceObject* unit) {
    if (!relations || !unit) return;
    Player* const owner = GetPlayer(relations->ownerId);
    if (!owner || !owner->human) return;
    // Cleared first, so without an ally or a fitting star no earlier target is left over.
    relations->helpDefendStar = 0;
    if (!GetAllyId(relations)) return;
    int32_t star = -1;
    const auto noted = [owner](int32_t s) { return s >= 0 && FindAttackNote(owner, s) != nullptr; };
    // For a world, the star must have an attack noted: the world's own star, or else that of the
    // first live world of the owner with a note. If none has one, the target stays 0.
    if (unit->kindFlags == KindWorld) {
        if (noted(unit->GetStarIndex())) {
            star = unit->GetStarIndex();
        } else {
            for (int32_t i = 0; i < PlayerWorldCount(owner); ++i) {
                const SpaceObject* const world = PlayerWorldObjectAt(owner, i);
                if (world && IsLiveObject(world) && noted(world->GetStarIndex())) {
                    star = world->GetStarIndex();
                    break;
                }
            }
        }
    } else if (owner->focusUnit && IsLiveObject(owner->focusUnit) && owner->focusUnit->kindFlags == KindWorld) {
        star = owner->focusUnit->GetStarIndex();
    } else if (const SpaceObject* const world = FirstWorldKnownTo(owner, owner->id)) {
        star = world->GetStarIndex();
    }
    // Stored one higher so that 0 can mean none: star 0 becomes 1.
    if (star >= 0) relations->helpDefendStar = static_cast<uint16_t>(star + 1);
}
