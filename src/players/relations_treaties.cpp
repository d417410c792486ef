#include "players/relations_treaties.h"

#include <cstdio>

#include "engine/pixel_format.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"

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
    QueueEventMessage(text, PlayerColour(self->id, -1), UiColours[Grey], 0, 1, nullptr);
}

}  // namespace

void EndAlliance(Relations* relations, int32_t allyId, int32_t silent) {
    if (relations && allyId > 0) EndTreaty(relations, allyId, RelationNeutral, "Alliance", silent);
}

void EndNonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent) {
    if (relations && opponentId > 0 && GetRelation(relations, opponentId, 0) == RelationNeutral)
        EndTreaty(relations, opponentId, RelationRival, "Non-Aggression Pact", silent);
}

int32_t CountSpies(const Relations* relations) {
    if (!relations) return 0;
    int32_t n = 0;
    for (uint8_t s : relations->spies) n += s;
    return n;
}

void LoseSpy(Relations* relations, int32_t i) {
    if (!relations || i < 0) return;
    for (size_t opp = 0; opp < relations->spies.size(); ++opp) {
        if (i < relations->spies[opp]) {
            RemoveSpy(relations, static_cast<int32_t>(opp));
            return;
        }
        i -= relations->spies[opp];
    }
}

int32_t SpyCoverage(const Relations* relations, int32_t opponentId) {
    const int32_t worlds = PlayerWorldCount(GetPlayer(opponentId));
    if (!relations || worlds <= 0) return 0;
    return SpiesOn(relations, opponentId) * 20 / worlds;
}
