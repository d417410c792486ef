#include "players/relations_treaties.h"

#include <algorithm>
#include <cstdio>

#include "engine/pixel_format.h"
#include "players/conversations.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"

namespace {

constexpr int32_t TreatyTrustLoss = 1080;

Relations* OtherSide(int32_t opponentId) {
    Player* const other = GetPlayer(opponentId);
    return other ? other->relations.get() : nullptr;
}

// Both sides lose trust (only when both still have worlds) and take the new status.
void EndTreaty(Relations* relations, int32_t opponentId, int32_t status, const char* what, int32_t silent) {
    Relations* const theirs = OtherSide(opponentId);
    const Player* const self = GetPlayer(relations->ownerId);
    const Player* const other = GetPlayer(opponentId);
    if (PlayerWorldCount(self) > 0 && PlayerWorldCount(other) > 0) {
        TrustChange(relations, opponentId, -TreatyTrustLoss);
        if (theirs) TrustChange(theirs, relations->ownerId, -TreatyTrustLoss);
    }
    SetRelation(relations, opponentId, status);
    if (theirs) SetRelation(theirs, relations->ownerId, status);
    if (relations->allyId == opponentId) relations->allyId = 0;
    if (theirs && theirs->allyId == relations->ownerId) theirs->allyId = 0;
    if (silent || !self || !other) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s end %s with %s", CurrentDateText(), PlayerRaceName(self, 1), what,
                  PlayerRaceName(other, 1));
    NotifyHumanOfDeal(self->id, opponentId, text);
}

}  // namespace

void EndAlliance(Relations* relations, int32_t allyId, int32_t silent) {
    if (relations && allyId > 0) EndTreaty(relations, allyId, RelationNeutral, "Alliance", silent);
}

void EndNonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) != RelationNeutral) return;
    EndTreaty(relations, opponentId, RelationRival, "Non-Aggression Pact", silent);
    RelationsSetCooldown(relations, opponentId, 3);
    RelationsSetCooldown(OtherSide(opponentId), relations->ownerId, 3);
}

void NotifyHumanOfDeal(int32_t a, int32_t b, const char* text) {
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human || !human->relations || a == HumanPlayerId || b == HumanPlayerId) return;
    const Relations* const mine = human->relations.get();
    if (GetAllyId(mine) == a) return;
    if (GetRelation(mine, a, 0) == RelationUnknown || GetRelation(mine, b, 0) == RelationUnknown) return;
    const auto spiesOnEither = [a, b](const Relations* r) { return r && (SpiesOn(r, a) > 0 || SpiesOn(r, b) > 0); };
    const Player* const ally = GetPlayer(GetAllyId(mine));
    if (!spiesOnEither(mine) && !(ally && spiesOnEither(ally->relations.get()))) return;
    QueueEventMessage(text, PlayerColour(HumanPlayerId, -1), UiColours[Grey], 0, 1, nullptr);
}

void EndWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target, int32_t silent) {
    if (!relations || GetRelation(relations, opponentId, 0) != RelationAtWar) return;
    const int32_t self = relations->ownerId;
    const auto now = static_cast<int32_t>(GetCurrentDate());
    if (opponentId >= 0 && opponentId < static_cast<int32_t>(relations->warDate.size()))
        relations->warDate[static_cast<size_t>(opponentId)] = now;
    SetRelation(relations, opponentId, RelationRival);
    Relations* const theirs = OtherSide(opponentId);
    if (!GetPlayer(opponentId)) return;
    if (theirs) {
        SetRelation(theirs, self, RelationRival);
        if (self >= 0 && self < static_cast<int32_t>(theirs->warDate.size())) theirs->warDate[static_cast<size_t>(self)] = now;
    }
    SetFirstContactTrust(relations, opponentId, 1);
    if (!GetPlayer(initiator) && !GetPlayer(target)) return;
    SetHostility(relations, opponentId, 0);
    if (theirs) SetHostility(theirs, self, 0);
    ClearCooldown(relations, opponentId, 10);
    ClearCooldown(theirs, self, 10);
    // Allies follow the peace.
    const int32_t ally = GetAllyId(relations);
    if (Relations* const allied = OtherSide(ally); allied && ally != opponentId) EndWar(allied, opponentId, initiator, target, 1);
    const int32_t theirAlly = GetAllyId(theirs);
    if (theirAlly && theirAlly != self && OtherSide(theirAlly)) EndWar(relations, theirAlly, initiator, target, 1);
    if (silent) return;
    const Player* const a = GetPlayer(self);
    const Player* const b = GetPlayer(opponentId);
    if (!a || !b) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s end war with %s", CurrentDateText(), PlayerRaceName(a, 1),
                  PlayerRaceName(b, 1));
    NotifyHumanOfDeal(self, opponentId, text);
}

void RequestAllyHelpDefend(Relations* relations, int32_t star) {
    if (!relations || star < 0) return;
    const int32_t ally = GetAllyId(relations);
    if (!ally || !GetPlayer(ally)) return;
    relations->helpDefendStar = static_cast<uint16_t>(star + 1);
    SetPendingStatement(relations, ally, FindStatement("HelpDefend"));
}

int32_t CountSpies(const Relations* relations) {
    if (!relations) return 0;
    int32_t n = 0;
    // Spies left on a player that is gone are neither counted nor paid.
    for (int32_t opp = 1; opp < GetPlayerIdLimit(); ++opp)
        if (opp != relations->ownerId && GetPlayer(opp)) n += SpiesOn(relations, opp);
    return n;
}

void LoseSpy(Relations* relations, int32_t i) {
    if (!relations || i < 0) return;
    int32_t sum = 0;
    for (int32_t opp = 1; opp < GetPlayerIdLimit(); ++opp) {
        if (opp == relations->ownerId || !GetPlayer(opp)) continue;
        sum += SpiesOn(relations, opp);
        if (sum > i) {
            RemoveSpy(relations, opp);
            return;
        }
    }
}

int32_t SpyCoverage(const Relations* relations, int32_t opponentId) {
    if (!relations) return 0;
    // An opponent without worlds counts as one world.
    const int32_t worlds = std::max(1, PlayerWorldCount(GetPlayer(opponentId)));
    return SpiesOn(relations, opponentId) * 20 / worlds;
}
