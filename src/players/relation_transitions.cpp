#include "players/relation_transitions.h"

#include <cstdio>

#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/federation.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"

namespace {

constexpr int32_t TransitionTrust = 1080;

Relations* RecordOf(int32_t id) {
    Player* const p = GetPlayer(id);
    return p ? p->relations.get() : nullptr;
}

void SetWarDate(Relations* r, int32_t opp) {
    if (!r || opp < 0) return;
    if (r->warDate.size() <= static_cast<size_t>(opp)) r->warDate.resize(static_cast<size_t>(opp) + 1, 0);
    r->warDate[static_cast<size_t>(opp)] = static_cast<int32_t>(GetCurrentDate());
}

// "<date>: <a> <what> <b>" for the onlooker.
void Onlooker(int32_t a, int32_t b, const char* what) {
    const Player* const pa = GetPlayer(a);
    const Player* const pb = GetPlayer(b);
    if (!pa || !pb) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s %s %s", CurrentDateText(), PlayerRaceName(pa, 1), what,
                  PlayerRaceName(pb, 1));
    NotifyHumanOfDeal(a, b, text);
}

// Tells the human directly when it is one of the two: format takes the date and the other's
// race name.
void TellHuman(int32_t a, int32_t b, const char* format) {
    const Player* const pa = GetPlayer(a);
    const Player* const pb = GetPlayer(b);
    if (!pa || !pb) return;
    const Player* const other = pa->human ? pb : pb->human ? pa : nullptr;
    if (!other) return;
    char text[256];
    std::snprintf(text, sizeof text, format, CurrentDateText(), PlayerRaceName(other, 1));
    const int32_t colourOf = pa->human ? a : b;
    QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, nullptr);
}

void AddHostile(Relations* r, int32_t opp) {
    if (r && !HasHostilityToward(r, opp)) r->hostileSet.push_back(static_cast<int8_t>(opp));
}

}  // namespace

void StartWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationAtWar) return;
    const int32_t self = relations->ownerId;
    SetWarDate(relations, opponentId);
    TrustChange(relations, opponentId, -TransitionTrust);
    SetRelation(relations, opponentId, RelationAtWar);
    Relations* const theirs = RecordOf(opponentId);
    if (!GetPlayer(opponentId)) return;
    if (theirs) {
        TrustChange(theirs, self, -TransitionTrust);
        SetRelation(theirs, self, RelationAtWar);
        SetWarDate(theirs, self);
    }
    if (!GetPlayer(initiator) && !GetPlayer(target)) return;
    AddHostile(relations, opponentId);
    AddHostile(theirs, self);
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs && theirs->allyId == self) theirs->allyId = 0;
    TellHuman(self, opponentId, "%s: War starts with %s");
    // The allies join in; each call finds an existing war and stops, so this ends.
    const int32_t ally = GetAllyId(relations);
    Relations* const allied = RecordOf(ally);
    if (allied && ally != opponentId) StartWar(allied, opponentId, initiator, target);
    const int32_t theirAlly = GetAllyId(theirs);
    if (theirAlly && theirAlly != self && GetPlayer(theirAlly)) {
        StartWar(relations, theirAlly, initiator, target);
        if (allied && ally != theirAlly) StartWar(allied, theirAlly, initiator, target);
    }
    Onlooker(self, opponentId, "start war with");
}

void NonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationNeutral) return;
    const int32_t self = relations->ownerId;
    Relations* const theirs = RecordOf(opponentId);
    if (!GetPlayer(self) || !GetPlayer(opponentId) || !theirs) return;
    const auto side = [](Relations* r, int32_t opp) {
        const int32_t status = GetRelation(r, opp, 0);
        if (status < RelationNeutral) TrustChange(r, opp, TransitionTrust);
        else if (status > RelationNeutral) TrustChange(r, opp, -TransitionTrust);
        SetRelation(r, opp, RelationNeutral);
        RelationsSetCooldown(r, opp, 3);
        ClearCooldown(r, opp, 10);
    };
    side(relations, opponentId);
    side(theirs, self);
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs->allyId == self) theirs->allyId = 0;
    if (!silent) Onlooker(self, opponentId, "sign Non-Aggression Pact with");
}

void Alliance(Relations* relations, int32_t opponentId) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) == RelationAlly) return;
    const int32_t self = relations->ownerId;
    Relations* const theirs = RecordOf(opponentId);
    if (!GetPlayer(self) || !GetPlayer(opponentId) || !theirs) return;
    const auto side = [](Relations* r, int32_t opp) {
        if (GetRelation(r, opp, 0) < RelationAlly) TrustChange(r, opp, TransitionTrust);
        else TrustChange(r, opp, -TransitionTrust);
        SetRelation(r, opp, RelationAlly);
        SetHostility(r, opp, 0);
        ClearCooldown(r, opp, 10);
        r->allyId = static_cast<int16_t>(opp);
        r->allianceDate = GetCurrentDate();
    };
    side(relations, opponentId);
    side(theirs, self);
    RelationsSetCooldown(relations, opponentId, 6);
    RelationsSetCooldown(theirs, self, 6);
    Onlooker(self, opponentId, "form Alliance with");
}

void Union(Relations* relations, int32_t opponentId) {
    if (!relations || GetRelation(relations, opponentId, 0) != RelationAlly) return;
    const int32_t self = relations->ownerId;
    SetRelation(relations, opponentId, RelationUnion);
    Relations* const theirs = RecordOf(opponentId);
    if (!GetPlayer(opponentId)) return;
    if (theirs) SetRelation(theirs, self, RelationUnion);
    Onlooker(self, opponentId, "form Federation with");
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs && theirs->allyId == self) theirs->allyId = 0;
    Player* const owner = GetPlayer(self);
    if (owner) FormFederationOrConquer(owner, opponentId, 1);
}

void SetHelpDefendTarget(Relations* relations, const SpaceObject* unit) {
    if (!relations || !unit) return;
    Player* const owner = GetPlayer(relations->ownerId);
    if (!owner || !owner->human) return;
    relations->helpDefendStar = 0;
    if (!GetAllyId(relations)) return;
    int32_t star = -1;
    const auto noted = [owner](int32_t s) { return s >= 0 && FindAttackNote(owner, s) != nullptr; };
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
    if (star >= 0) relations->helpDefendStar = static_cast<uint16_t>(star + 1);
}
