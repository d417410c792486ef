/*
 * Takes alliances, pacts and wars apart between two players, writing the result to both players'
 * relation records, and answers questions about the spies a player keeps. The two treaty calls
 * check the current status and pass on to one shared routine, while ending a war is a longer
 * routine of its own that also settles ships and withdrawals. Ending a pact or a war spreads to
 * the allies of both sides by calling the same functions again with their records. That spreading
 * stops because a pair's status is changed before its allies are visited, and the status check at
 * the top then turns repeated calls away. Onlooker news goes through a filter that decides whether
 * the human may know of it.
 */
#include "players/diplomacy_tally.h"
#include "players/relations_treaties.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/commander.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/unit_decision.h"
#include "shell/tips.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"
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

// Null when the player is gone or has no relations; the pointer stays owned by the Player.
Relations* OtherSide(int32_t opponentId) {
    Player* const other = GetPlayer(opponentId);
    return other ? other->relations.get() : nullptr;
}

// The format must hold exactly two %s, filled with the date and then the race name of nameOf.
// colourOf only picks the colour of the message. Unlike PairNews, this queues the text without
// asking whether the human may know.
void AllyNews(const char* format, int32_t nameOf, int32_t colourOf) {
    const Player* const named = GetPlayer(nameOf);
    char text[256];
    std::snprintf(text, sizeof text, format, CurrentDateText(), named ? PlayerRaceName(named, 1) : "another");
    QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, nullptr);
}

// The side stops building its Federation law: the first world with it pending drops it, and the
// worlds before that lose it from their queues.
void StopFederationWork(Player* player) {
    const TechnologyItem* const item = FindTechnologyItem("Fed");
    // A player whose research does not know the item has nothing to stop, so its worlds are not
    // searched.
    if (!player || !item || !player->research || !KnowsTechnologyItemCode(player->research.get(), "Fed")) return;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!world) continue;
        if (world->pendingItem && std::strcmp(world->pendingItem, "Fed") == 0) {
            world->pendingItem = nullptr;
            return;
        }
        RemoveQueuedItemsOfType(world, item, 0, 0, 0);
    }
}

enum TreatyKind { TreatyAlliance, TreatyPact };

// Ends an alliance (to Neutral) or a pact (to Rival) on both sides. An alliance costs trust and
// makes news only while both still have worlds; a pact always costs trust and draws in the allies.
void EndTreaty(Relations* relations, int32_t opponentId, TreatyKind kind, int32_t silent) {
    const int32_t self = relations->ownerId;
    Player* const owner = GetPlayer(self);
    Player* const other = GetPlayer(opponentId);
    Relations* const theirs = OtherSide(opponentId);
    // An alliance needs both players to exist; the pact path below still lowers the caller's own
    // side when the opponent is gone.
    if (kind == TreatyAlliance) {
        if (!owner || !other) return;
        const bool worlds = PlayerWorldCount(owner) > 0 && PlayerWorldCount(other) > 0;
        if (worlds) TrustChange(relations, opponentId, -TreatyTrustLoss);
        SetRelation(relations, opponentId, RelationNeutral);
        if (theirs) {
            if (worlds) TrustChange(theirs, self, -TreatyTrustLoss);
            SetRelation(theirs, self, RelationNeutral);
        }
        ++Tally().alliancesEnded;
        StopFederationWork(owner);
        StopFederationWork(other);
        // Each allyId is cleared only if it still names the other party, so a link to a different
        // ally survives.
        if (relations->allyId == opponentId) relations->allyId = 0;
        if (theirs && theirs->allyId == self) theirs->allyId = 0;
        RelationsSetCooldown(relations, opponentId, 6);
        RelationsSetCooldown(theirs, self, 6);
        if (!silent && worlds) PairNews(self, opponentId, "end Alliance with");
        return;
    }
    TrustChange(relations, opponentId, -TreatyTrustLoss);
    SetRelation(relations, opponentId, RelationRival);
    if (!other) return;
    if (theirs) {
        TrustChange(theirs, self, -TreatyTrustLoss);
        SetRelation(theirs, self, RelationRival);
    }
    ++Tally().pactsBroken;
    RelationsSetCooldown(relations, opponentId, 3);
    RelationsSetCooldown(theirs, self, 3);
    // A silent call ends here. The calls for the allies below are silent, so the break spreads one
    // step and does not travel on through their own allies.
    if (silent) return;
    const int32_t ally = GetAllyId(relations);
    Relations* const allied = ally != opponentId ? OtherSide(ally) : nullptr;
    if (allied) {
        EndNonAggressionPact(allied, opponentId, 1);
        if (IsHumanPlayer(ally)) AllyNews("%s: Ally ends Non-Aggression Pact with %s", opponentId, ally);
    }
    // With both alliances in place four pairs are handled. If 1 is allied with 2, 3 with 4, and 1
    // breaks with 3, then 2-3, 1-4 and 2-4 are tried as well; each one changes only if it is
    // Neutral.
    const int32_t theirAlly = GetAllyId(theirs);
    if (ally != opponentId && theirAlly) {
        EndNonAggressionPact(relations, theirAlly, 1);
        if (allied) {
            EndNonAggressionPact(allied, theirAlly, 1);
            if (IsHumanPlayer(ally)) AllyNews("%s: Ally ends Non-Aggression Pact with %s", theirAlly, ally);
        }
    }
    PairNews(self, opponentId, "end Non-Aggression Pact with");
}

// Star numbers sit in the pointer list as plain integers, so the star is cast to the same width
// for the lookup. No player means no presence.
bool HasPresence(const Player* player, int32_t star) {
    return player && PtrListIndexOf(&player->presenceStars, static_cast<uintptr_t>(star)) > 0;
}

// The player's ships on missions above Home against the opponent's systems decide anew.
void CallOffMissions(Player* player, int32_t opponentId) {
    if (!player) return;
    // The ships are gathered first, so the walk does not depend on the player's own list while
    // PlayerDecideUnit runs. For the same reason each ship is tested for being alive just before
    // it is used.
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) ships.push_back(PlayerStarshipAt(player, i));
    for (SpaceObject* const ship : ships) {
        if (!IsLiveObject(ship) || !ship->commander || ship->commander->mission <= 5) continue;
        const StarSystem* const system = GetStarSystem(ship->commander->destination.star);
        if (system && StarSystemOwner(system) == opponentId) PlayerDecideUnit(player, ship, 0);
    }
}

}  // namespace

// Builds nothing if either player is gone. The finished line still has to pass NotifyHumanOfDeal,
// so calling this does not mean a message appears.
void PairNews(int32_t a, int32_t b, const char* what) {
    const Player* const pa = GetPlayer(a);
    const Player* const pb = GetPlayer(b);
    if (!pa || !pb) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s %s %s", CurrentDateText(), PlayerRaceName(pa, 1), what,
                  PlayerRaceName(pb, 1));
    NotifyHumanOfDeal(a, b, text);
}

// Acts only while the status is Ally. EndTreaty leaves Neutral behind, so a second call for the
// same pair does nothing.
void EndAlliance(Relations* relations, int32_t allyId, int32_t silent) {
    if (!relations || allyId <= 0 || GetRelation(relations, allyId, 0) != RelationAlly) return;
    EndTreaty(relations, allyId, TreatyAlliance, silent);
}

// A pact is simply the Neutral status. Since EndAlliance also ends in Neutral, calling this
// afterwards takes the pair further down to Rival.
void EndNonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent) {
    if (!relations || opponentId <= 0 || GetRelation(relations, opponentId, 0) != RelationNeutral) return;
    EndTreaty(relations, opponentId, TreatyPact, silent);
}

void NotifyHumanOfDeal(int32_t a, int32_t b, const char* text) {
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human || !human->relations || a == HumanPlayerId || b == HumanPlayerId) return;
    const Relations* const mine = human->relations.get();
    if (GetAllyId(mine) == a) return;
    if (GetRelation(mine, a, 0) == RelationUnknown || GetRelation(mine, b, 0) == RelationUnknown) return;
    // Accepts null, because the ally's record is passed in without a check of its own.
    const auto spiesOnEither = [a, b](const Relations* r) { return r && (SpiesOn(r, a) > 0 || SpiesOn(r, b) > 0); };
    const Player* const ally = AllyOf(mine);
    if (!spiesOnEither(mine) && !(ally && spiesOnEither(ally->relations.get()))) return;
    QueueEventMessage(text, PlayerColour(HumanPlayerId, -1), UiColours[Grey], 0, 1, nullptr);
}

void EndWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target, int32_t silent) {
    // This check also ends the recursion below: the status becomes Rival before any ally is
    // visited, so a pair already at peace returns here at once.
    if (!relations || GetRelation(relations, opponentId, 0) != RelationAtWar) return;
    const int32_t self = relations->ownerId;
    const auto now = static_cast<int32_t>(GetCurrentDate());
    // Both sides store the same date, each only if its list has a slot for the other player.
    if (opponentId >= 0 && opponentId < static_cast<int32_t>(relations->warDate.size()))
        relations->warDate[static_cast<size_t>(opponentId)] = now;
    SetRelation(relations, opponentId, RelationRival);
    Player* const other = GetPlayer(opponentId);
    if (!other) return;
    Relations* const theirs = other->relations.get();
    if (theirs) {
        SetRelation(theirs, self, RelationRival);
        if (self >= 0 && self < static_cast<int32_t>(theirs->warDate.size())) theirs->warDate[static_cast<size_t>(self)] = now;
    }
    SetFirstContactTrust(relations, opponentId, 1);
    ++Tally().warsEnded;
    if (IsHumanPlayer(self) || IsHumanPlayer(opponentId)) QueueTip(14, 1);
    // At least one of initiator and target must name an existing player. Otherwise the peace stops
    // at status, dates, trust, tally and tip, and hostility, missions and allies stay untouched.
    if (!GetPlayer(initiator) && !GetPlayer(target)) return;
    SetHostility(relations, opponentId, 0);
    if (theirs) SetHostility(theirs, self, 0);
    ClearCooldown(relations, opponentId, 10);
    ClearCooldown(theirs, self, 10);
    Player* const owner = GetPlayer(self);
    if (!owner) return;
    if (!silent)
        for (int32_t i = 0; i < PtrListCount(&owner->presenceStars); ++i) {
            const auto star = static_cast<int32_t>(PtrListGetAt(&owner->presenceStars, i));
            if (!HasPresence(other, star)) continue;
            // A star held by one of the two gets one request, made for the holder's side; a star
            // held by a third player or by nobody gets both.
            const int32_t holder = StarSystemOwner(GetStarSystem(star));
            if (holder != opponentId) RequestWithdrawal(owner, opponentId, star);
            if (holder != self) RequestWithdrawal(other, self, star);
        }
    CallOffMissions(owner, opponentId);
    CallOffMissions(other, self);
    const int32_t ally = GetAllyId(relations);
    if (!silent) {
        if (owner->human) {
            // The wording tells the human whether its ally began the peace, was the one asked, or
            // had no part in it. The ally is tested for zero so that an initiator or target of 0
            // is not taken for it.
            if (initiator == ally && ally) AllyNews("%s: Ally ends war with %s", target, self);
            else if (target == ally && ally) AllyNews("%s: %s ends war with ally", initiator, self);
            else AllyNews("%s: War ends with %s", opponentId, self);
        } else if (other->human) {
            AllyNews("%s: War ends with %s", self, opponentId);
        }
    }
    // Allies follow the peace.
    Relations* const allied = ally != opponentId ? OtherSide(ally) : nullptr;
    if (allied) EndWar(allied, opponentId, initiator, target, 1);
    const int32_t theirAlly = GetAllyId(theirs);
    // The opponent's ally makes peace with this side too, and then with this side's ally. The call
    // for this side is not silent, so withdrawals and news are handled for that pair as well.
    if (theirAlly && theirAlly != self && GetPlayer(theirAlly)) {
        EndWar(relations, theirAlly, initiator, target, 0);
        if (allied) EndWar(allied, theirAlly, initiator, target, 1);
    }
    if (!silent) PairNews(self, opponentId, "end war with");
}

void RequestAllyHelpDefend(Relations* relations, int32_t star) {
    if (!relations || star < 0) return;
    const int32_t ally = GetAllyId(relations);
    if (!ally || !GetPlayer(ally)) return;
    // Stored one higher, star 0 as 1 and star 7 as 8, so the first star does not look like an
    // empty field.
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

// Walks opponents in the same order and with the same exclusions as CountSpies, so i runs from 0
// to that count less one. With 2 spies on player 2 and 3 on player 4, i = 1 removes one from
// player 2 and i = 2 one from player 4; i = 5 removes nothing.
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
    // Multiplying before the whole-number division keeps the fraction: 3 spies on 8 worlds give 60
    // / 8 = 7. One spy per world gives 20, and a single spy on more than 20 worlds gives 0.
    return SpiesOn(relations, opponentId) * 20 / worlds;
}
