/*
 * Moves a computer or human player's attitude toward the others over time and makes its yearly
 * choices in diplomacy and spying. The monthly pass counts down timers, tries waiting sabotage,
 * and lets trust drift for the one opponent whose id equals the current month. The yearly pass
 * first drops vanished players, then rebuilds a set of assessment bits for each opponent it has
 * met and their union for the player as a whole. Espionage, demand kinds and the union candidate
 * are chosen after that, because the first two read those bits. The monthly drift reads the same
 * bits, so it works with the last yearly assessment. Lists indexed by player id may be shorter
 * than the highest id and are read and written through bounds-checked helpers.
 */
#include "players/relations_yearly.h"

#include <algorithm>
#include <cstdio>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/world.h"
#include "players/espionage.h"
#include "players/fleet_strength.h"
#include "players/player_colours.h"
#include "players/player_save.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/proposal_scores.h"
#include "players/proposals.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/trade_lists.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "technology/research.h"
#include "technology/research_state.h"

namespace {

// An index outside the list reads as zero or null, so an opponent without an entry looks like one
// with nothing recorded.
template <class T>
T At(const std::vector<T>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
}

// Grows the list to reach i and fills the gap with zeros: writing entry 5 of an empty list leaves
// six entries. Indexes outside 0 to 255 are dropped, which bounds the growth.
template <class T>
void Put(std::vector<T>& list, int32_t i, T value) {
    if (i < 0 || i > 255) return;
    if (i >= static_cast<int32_t>(list.size())) list.resize(static_cast<size_t>(i) + 1);
    list[static_cast<size_t>(i)] = value;
}

bool Met(const Relations* r, int32_t id) { return GetRelation(r, id, 0) != RelationUnknown; }

bool InHostileSet(const Relations* r, int32_t id) { return HasHostilityToward(r, id) != 0; }

int32_t StarshipCount(const Player* p) { return PlayerStarshipCount(p); }

// The espionage also holds a ranked player 1 as the one to contain.
int32_t LeaderMark(const Relations* r, bool rankCounts) {
    const int32_t mark = GangUpMark(r);
    // GangUpMark's own answer comes first. The rank of player 1 is considered only if that is 0,
    // the caller asks for it, the skill tier is not 0 and the owner is not player 1 itself.
    if (mark || !rankCounts || ComputerSkillTier(0) == 0 || r->ownerId == 1) return mark;
    const Player* const first = GetPlayer(1);
    return first && Met(r, 1) && first->strengthRank ? 1 : 0;
}

// Raw trust moved by s steps of 600, scaled by the trust there is (a loss) or missing (a gain).
void DriftTrust(Relations* r, int32_t j, int32_t s) {
    const int32_t change = s * 600;
    if (change == 0) return;
    // At 50 percent trust, s = -2 gives -1200 * 50 / 100 = -600; at 75 percent, s = 2 gives 1200 *
    // 25 / 100 = 300. Movement therefore shrinks toward either end.
    const int32_t p = TrustPercent(r, j);
    int64_t next = At(r->trust, j);
    next += change > 0 ? static_cast<int64_t>(change) * (100 - p) / 100 : static_cast<int64_t>(change) * p / 100;
    // Only an ally may reach TrustFull; the clamp holds the others to TrustCeiling, even if their
    // trust stood higher before.
    const bool ally = At(r->status, j) == RelationAlly;
    next = std::clamp<int64_t>(next, 0, ally ? TrustFull : TrustCeiling);
    Put(r->trust, j, static_cast<int32_t>(next));
}

// Facts that are the same for each opponent in one monthly pass, gathered once by
// RelationsMonthlyUpdate and handed to DriftSteps.
struct MonthContext {
    // Set only when the owner's wisdom is exactly 100 percent; it makes most of the penalties
    // below heavier.
    bool wise = false;
    int32_t ownRank = 0;
    // Counts the owner as well, so 3 means two opponents.
    int32_t players = 0;
    // Stays true until another player with relations has a different philosophy, whether or not
    // the owner has met it.
    bool allAlike = true;
    int32_t leader = 0;
    int32_t tier = 0;
};

// The yearly drift of trust toward opponent j, in steps of 600 raw.
int32_t DriftSteps(const Relations* r, const Player* owner, int32_t j, const MonthContext& c) {
    // The caller must have checked that opponent j exists and has relations, as both are used here
    // without a test.
    const Player* const other = GetPlayer(j);
    const Relations* const theirs = other->relations.get();
    const int32_t status = GetRelation(r, j, 0);
    const bool same = SamePhilosophy(r, j) != 0;
    const bool noAllies = GetAllyId(r) == 0 && GetAllyId(theirs) == 0;
    const bool isOne = j == 1;
    int32_t s;
    // A shared philosophy starts the drift at a gain and a different one at a loss of 2 to 4. The
    // flags read here describe the owner's whole situation, not this opponent, and count only
    // while neither side has an ally.
    if (same) {
        s = 1;
        if (noAllies) {
            if (r->assessmentFlags & AssessMinority) ++s;
            if (r->assessmentFlags & AssessHasAlly) ++s;
            if (c.leader) s += isOne ? -1 : 1;
        }
    } else {
        s = -2;
        if (c.wise) --s;
        if (c.leader) --s;
    }
    const int32_t lead = At(r->territoryLead, j);
    s -= lead;
    // A wise owner feels a positive lead again. With a lead of 2 the total is -4 at Rival or below
    // and -3 at Neutral. The comparison relies on the order of the status values.
    if (c.wise && lead > 0) {
        if (status <= RelationRival) s -= lead;
        else if (status == RelationNeutral) s -= 1;
    }
    // A system wanted from the opponent costs 1 with the owner's ally, otherwise 4 for a wise
    // owner and 2 for others.
    if (At(r->recommendedWantedSystem, j)) s -= GetAllyId(r) == j ? 1 : c.wise ? 4 : 2;
    const int32_t oppRank = EffectiveRank(other);
    // EffectiveRank is 0 for a player that has met fewer than two races, so such a player is not
    // counted as a ranked competitor.
    const bool ranked = c.ownRank != 0 && oppRank != 0;
    const bool mutual = HasFederationBit(r, j) && HasFederationBit(theirs, r->ownerId);
    switch (status) {
        case RelationNeutral:
            if (!ranked) {
                ++s;
                if (c.leader && same) {
                    if (!isOne) {
                        ++s;
                    } else {
                        --s;
                        if (oppRank && RandomPercent() < 32) --s;
                    }
                }
            } else {
                if (RandomPercent() < 60) s -= c.wise ? 2 : 1;
                if (c.allAlike) --s;
                if (c.leader && isOne) --s;
            }
            break;
        case RelationAtWar:
            s -= c.wise ? 3 : 2;
            break;
        case RelationRival:
            if (!ranked) {
                s -= c.wise ? 2 : 1;
            } else if (RandomPercent() < 70) {
                s -= c.wise ? 3 : 2;
                if (c.allAlike) --s;
            }
            break;
        case RelationAlly: {
            if (c.leader && isOne && other->wealthy && !owner->wealthy && other->cash / 3 > owner->cash) --s;
            if (!ranked) {
                s += 2;
                if (c.leader && !isOne) ++s;
            } else {
                s += RandomPercent() >= 60 ? 2 : -1;
            }
            // The owner is ready for federation and its ally is not. Until 3000 after the alliance
            // date, or 3600 if the owner has hostile players, waiting still adds a step. After
            // that it costs 1 if the ally is the union candidate and 2 if not.
            if (HasFederationBit(r, j) && !HasFederationBit(theirs, r->ownerId)) {
                const uint32_t limit = GetHostileCount(r) == 0 ? 3000 : 3600;
                if (GetCurrentDate() - r->allianceDate <= limit) ++s;
                else if (j == r->unionCandidateId) --s;
                else s -= 2;
            } else if (mutual) {
                s += 3;
            } else if (HasFederationBit(theirs, r->ownerId)) {
                ++s;
            }
            break;
        }
        default:
            break;
    }
    if (status != RelationAtWar && same && HasFederationBit(theirs, r->ownerId)) s += c.wise ? 2 : 1;
    const int32_t bits = At(r->assessment, j);
    // At most one of these bits counts, in this order. An opponent that fights both a rival and a
    // friend of the owner is therefore credited for the rival and not blamed for the friend.
    if (bits & AssessFightsRival) ++s;
    else if (bits & AssessCommonEnemy) ++s;
    else if (bits & AssessFightsFriend) s -= 2;
    if (Random(3) != 0) {
        if (owner->playStyle == 2 && c.tier == 2) s -= 2;
        else if (owner->playStyle == 0 || (c.tier == 0 && other->human)) ++s;
    }
    const int32_t trust = TrustPercent(r, j);
    // Low trust does not sink further toward an opponent whose first world the owner does not
    // know. The other branch can turn a steady or rising drift into a loss in a three-player game,
    // while trust is between 61 and 89.
    if (s < 0 && !FirstWorldKnownTo(other, r->ownerId) && trust < 20) {
        s = 0;
    } else if (s >= 0 && trust >= 61 && trust <= 89 && c.players == 3 && !mutual && PlayerWorldCount(owner) >= 2 &&
               StarshipCount(owner) >= 2 && RandomPercent() < 30) {
        s = -2;
    }
    // These two come after the limits above, so a drift set to 0 there can still end at -1 or 1.
    if (c.allAlike) --s;
    if (other->human && c.tier == 0) ++s;
    return s;
}

void SabotageOnce(Relations* r, Player* owner, int32_t j) {
    const int32_t spies = At(r->sabotageSpies, j);
    if (!spies) return;
    const Player* const other = GetPlayer(j);
    for (int32_t i = 0; i < PlayerWorldCount(other); ++i) {
        World* const world = PlayerWorldObjectAt(other, i);
        // Only the first live world with targets is tried. The waiting spies are cleared on
        // success alone, so after a failure, or when no world qualifies, they stay for the next
        // month's pass.
        if (!world || !IsLiveObject(world) || !WorldHasSabotageTargets(world)) continue;
        if (SpySabotageStarship(owner, world, spies)) Put(r->sabotageSpies, j, 0);
        return;
    }
}

// Compares opponent i with the owner and returns the Assess bits that DriftSteps and
// ChooseDemandKinds later read. The opponent and its relations must exist; DiplomacyYearlyAi
// checks both.
int32_t AssessOpponent(const Relations* r, const Player* owner, int32_t i) {
    const Player* const other = GetPlayer(i);
    const Relations* const theirs = other->relations.get();
    int32_t bits = 0;
    for (int32_t k = 0; k < GetHostileCount(theirs); ++k)
        if (InHostileSet(r, GetHostileAt(theirs, k))) {
            bits |= AssessCommonEnemy;
            break;
        }
    // The margins ignore small differences: the fleet rating must be at least 3 higher and the
    // research measure at least 6 higher.
    if (FleetSizeRating(other) - 2 > FleetSizeRating(owner)) bits |= AssessBiggerFleet;
    if (ResearchMeasure(other) - 5 > ResearchMeasure(owner)) bits |= AssessMoreResearch;
    if (other->age > owner->age) bits |= AssessLaterAge;
    if (PlayerWorldCount(other) > PlayerWorldCount(owner)) bits |= AssessMoreWorlds;
    if (PlayerWisdom(other) > PlayerWisdom(owner)) bits |= AssessWiser;
    if (GetAllyId(theirs) && !GetAllyId(r)) bits |= AssessHasAlly;
    if (GetRelation(r, i, 1) != RelationAtWar) {
        const bool same = SamePhilosophy(r, i) != 0;
        for (int32_t k = 0; k < GetHostileCount(theirs); ++k) {
            const int32_t h = GetHostileAt(theirs, k);
            // Skips the owner, players that are gone and those the owner is at war with; a shared
            // war is covered by the common enemy bit instead.
            if (h == r->ownerId || !GetPlayer(h) || GetRelation(r, h, 1) == RelationAtWar) continue;
            const int32_t trust = TrustPercent(r, h);
            const bool rival = GetRelation(r, h, 0) == RelationRival;
            if (trust < 50 && rival) bits |= AssessFightsRival;
            if (same && trust >= 50 && !rival) bits |= AssessFightsFriend;
        }
    }
    // The floor of 2000 keeps a poor owner from calling nearly everyone rich: with 700 cash the
    // opponent needs 2000, with 1500 it needs 3000.
    if (other->cash >= std::max(2 * owner->cash, 2000)) bits |= AssessRicher;
    return bits;
}

void ForgetVanished(Relations* r) {
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        // Status 0 marks a player as not met, so one already forgotten is passed over and racesMet
        // drops once for each vanished player.
        if (i == r->ownerId || GetPlayer(i) || At(r->status, i) == 0) continue;
        Put<uint8_t>(r->status, i, 0);
        if (r->racesMet > 0) --r->racesMet;
        for (auto* list : {&r->recommendedWantedSystem, &r->recommendedOfferedSystem, &r->wantedSystem,
                           &r->offeredSystem, &r->pendingStatement})
            Put<uint8_t>(*list, i, 0);
        for (auto* list : {&r->recommendedWantedTech, &r->recommendedOfferedTech, &r->offeredTech, &r->wantedTech})
            Put<const Technology*>(*list, i, nullptr);
        // These entries are lists themselves, so they are emptied in place, and only where the
        // outer list reaches that far.
        for (auto* list : {&r->offerableSystems, &r->wantedSystems, &r->offerableTechs, &r->wantedTechs})
            if (i < static_cast<int32_t>(list->size())) (*list)[static_cast<size_t>(i)].clear();
        if (r->allyId == i) r->allyId = 0;
        auto& set = r->hostileSet;
        set.erase(std::remove(set.begin(), set.end(), static_cast<int8_t>(i)), set.end());
    }
}

// Cash stops at zero instead of going negative, so the spy is added even when the owner cannot pay
// in full.
void RecruitFor25(Player* owner, Relations* r, int32_t i) {
    AddSpy(r, i);
    owner->cash = std::max(0, owner->cash - SpyMissionCost);
}

}  // namespace

int32_t ResearchMeasure(const Player* player) {
    return player ? GetResearchCounterDelta(player->research.get()) : 0;
}

int32_t PlayerWisdom(const Player* player) {
    return player && player->research ? CurrentWisdomPercent(player->research.get()) : 0;
}

// The stored strength rank counts only once the player has met at least two races; before that, or
// without a player, the answer is 0.
int32_t EffectiveRank(const Player* player) {
    return player && GetRacesMet(player->relations.get()) > 1 ? player->strengthRank : 0;
}

void RelationsMonthlyUpdate(Relations* r) {
    Player* const owner = r ? GetPlayer(r->ownerId) : nullptr;
    if (!owner) return;
    const int32_t month = CurrentMonth();
    MonthContext c;
    c.tier = ComputerSkillTier(0);
    c.wise = PlayerWisdom(owner) == 100;
    c.ownRank = EffectiveRank(owner);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const p = GetPlayer(id);
        if (!p) continue;
        ++c.players;
        if (id != r->ownerId && p->relations && !SamePhilosophy(r, id)) c.allAlike = false;
    }
    c.leader = LeaderMark(r, false);
    // The trust list sets the range, so an opponent beyond its end gets no countdown, sabotage or
    // drift.
    const int32_t n = static_cast<int32_t>(r->trust.size());
    for (int32_t j = 1; j < n; ++j) {
        if (j == r->ownerId || At(r->status, j) == 0 || !GetPlayer(j)) continue;
        if (j < static_cast<int32_t>(r->cooldowns.size()))
            for (int32_t slot = 0; slot < 10; ++slot) {
                // Each of the ten timers loses one a month and rests at 0.
                int32_t& v = r->cooldowns[static_cast<size_t>(j)][static_cast<size_t>(slot)];
                if (v) --v;
            }
        if (At(r->spyAlert, j) > 0) Put(r->spyAlert, j, At(r->spyAlert, j) - 1);
        SabotageOnce(r, owner, j);
        // Everything above runs monthly for each known opponent; from here on only for the one
        // whose id matches the month. Opponent 5 drifts when CurrentMonth gives 5, which spreads
        // the yearly drift over the year.
        if (j != month) continue;
        RefreshTradeLists(r);
        // In the final conflict trust is set to zero outright and no drift is worked out.
        if (FinalConflictMode) {
            Put(r->trust, j, 0);
            continue;
        }
        // The drift needs the opponent's record; one without is only remembered.
        if (!GetPlayer(j)->relations) continue;
        DriftTrust(r, j, DriftSteps(r, owner, j, c));
    }
}

void DiplomacyYearlyAi(Relations* r) {
    Player* const owner = r ? GetPlayer(r->ownerId) : nullptr;
    if (!owner) return;
    // Comes first so that racesMet, the ally and the hostile set no longer include vanished
    // players when the steps below use them.
    ForgetVanished(r);
    if (FinalConflictMode) {
        // The ally's id is read before EndAlliance, which clears it.
        const int32_t ally = GetAllyId(r);
        if (const Player* const partner = AllyOf(r)) {
            EndAlliance(r, ally, 0);
            if (owner->human || partner->human) {
                char text[256];
                std::snprintf(text, sizeof text, "%s: Alliance broken for Final Conflict", CurrentDateText());
                QueueEventMessage(text, PlayerColour(HumanPlayerId, -1), UiColours[Grey], 0, 1, nullptr);
            }
        }
    }
    r->assessmentFlags = 0;
    // Each side of the philosophy question adds or takes one, the owner included. An owner with
    // philosophy set who has met two players without it gets 1 - 1 - 1 = -1 and is in the
    // minority; a balance of 0 is not.
    int32_t balance = r->philosophy ? 1 : -1;
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        Put(r->assessment, i, 0);
        const Player* const other = GetPlayer(i);
        if (i == r->ownerId || !other || !other->relations || !Met(r, i)) continue;
        const int32_t bits = AssessOpponent(r, owner, i);
        balance += GetPhilosophy(other->relations.get()) ? 1 : -1;
        Put(r->assessment, i, bits);
        r->assessmentFlags |= static_cast<uint32_t>(bits);
    }
    if (r->racesMet > 0 && balance != 0 && ((r->philosophy && balance < 0) || (!r->philosophy && balance > 0)))
        r->assessmentFlags |= AssessMinority;
    // The same bit is also set for the owner as a whole when its worlds do not outnumber its age:
    // 3 worlds in age 3 set it, 4 do not.
    if (PlayerWorldCount(owner) <= owner->age) r->assessmentFlags |= AssessMoreWorlds;
    AiEspionageYearly(r);
    ChooseDemandKinds(r);
    ChooseUnionCandidate(r);
}

void ChooseDemandKinds(Relations* r) {
    Player* const owner = r ? GetPlayer(r->ownerId) : nullptr;
    if (!owner) return;
    const int32_t mine = FleetStrengthWithAlly(owner, 0);
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        const Player* const other = GetPlayer(i);
        if (i == r->ownerId || !other || !Met(r, i)) continue;
        const int32_t theirs = FleetStrengthWithAlly(other, 0);
        // Strong means having dealt over 800 more damage than was taken, or having a fleet, allies
        // included, at least about twice as large.
        const bool strong = At(r->damageDealt, i) - At(r->damageTaken, i) > 800 || mine / 2 >= theirs;
        // Kind 0 is also the cash choice, so an opponent with no weights at all is left with cash.
        Put<uint8_t>(r->demandKind, i, 0);
        Put<uint8_t>(r->requestKind, i, 0);
        const int32_t bits = At(r->assessment, i);
        int32_t cash = owner->financeFlags ? 40 : 0;
        if (bits & AssessRicher) cash += 60;
        int32_t tech = (bits & AssessMoreResearch) ? 30 : 0;
        if (bits & AssessLaterAge) tech += 30;
        if (tech > 0 && strong) tech += 100;
        const int32_t lead = At(r->territoryLead, i);
        int32_t system = lead >= 1 ? 20 : 0;
        if (lead >= 2) system += 20;
        if (system > 0 && strong) system += 200;
        if (HasHostilityToward(r, i)) system += 20;
        const int32_t weights[3] = {cash, tech, system};
        const int32_t total = cash + tech + system;
        if (total <= 0) continue;
        // Two separate rolls, so the demand and the request may differ. With weights 60, 30 and 20
        // the total is 110: a roll of 59 picks cash, 60 picks tech and 90 picks system. A weight
        // of zero cannot be picked, as it does not raise the sum.
        for (auto* list : {&r->demandKind, &r->requestKind}) {
            const int32_t roll = Random(total);
            int32_t sum = 0;
            for (int32_t k = 0; k < 3; ++k) {
                sum += weights[k];
                if (sum > roll) {
                    Put<uint8_t>(*list, i, static_cast<uint8_t>(k));
                    break;
                }
            }
        }
    }
}

void ChooseUnionCandidate(Relations* r) {
    if (!r) return;
    // Cleared first, so that every early return and a year without a suitable player leave no
    // candidate.
    r->unionCandidateId = 0;
    if (FinalConflictMode || r->racesMet <= 1) return;
    const Player* const owner = GetPlayer(r->ownerId);
    int32_t best = 0;
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        const Player* const other = GetPlayer(i);
        if (i == r->ownerId || !other || !SamePhilosophy(r, i)) continue;
        if (!FirstWorldKnownTo(other, r->ownerId) || !FirstWorldKnownTo(owner, i)) continue;
        const int32_t score = UnionScore(r, i);
        // Only a score above 0 can win, and on a tie the lower id stays.
        if (score > best) {
            best = score;
            r->unionCandidateId = static_cast<int16_t>(i);
        }
    }
}

void AiEspionageYearly(Relations* r) {
    Player* const owner = r ? GetPlayer(r->ownerId) : nullptr;
    if (!owner) return;
    // A human player takes part only with this automation on, and even then just for recruiting;
    // the loop leaves before any mission.
    if (owner->human && !HasAutomation(owner, 8)) return;
    if (owner->spyLevel == 0 || r->racesMet == 0 || owner->cash < 1000 || owner->balance < 10) return;
    const int32_t tier = ComputerSkillTier(0);
    const int32_t gangUp = LeaderMark(r, true);
    const bool behind = (r->assessmentFlags & AssessLaterAge) != 0;
    const int32_t style = owner->playStyle;
    static constexpr int32_t kOrder[] = {SpyStealResources, SpyArmPirates,   SpyInciteUnrest,  SpyStealTech,
                                         SpyEliminate,      SpyStealArtifact, SpySabotageWorld, SpySabotageShips};
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        const Player* const other = GetPlayer(i);
        if (i == r->ownerId || !other || i == GetAllyId(r) || !Met(r, i)) continue;
        // Tested again for each opponent, because recruiting for earlier ones has already spent
        // cash.
        if (owner->cash <= 1000 || owner->balance < 10) continue;
        // The first aim is one spy per world. While short of that, one spy is recruited a year and
        // no mission is run against this opponent.
        if (SpiesOn(r, i) < PlayerWorldCount(other)) {
            RecruitFor25(owner, r, i);
            continue;
        }
        // Further spies wanted for a mission. Tier 2, style 1 and a roll of 1 with 3 spies in
        // place give 2 + 1 + 1 + 1 - 3 = 2.
        int32_t extra = std::max(0, tier + style + 1 + Random(2) - SpiesOn(r, i));
        if (owner->human) continue;
        if (owner->cash <= extra * 50 || Random(2) == 0) continue;
        const bool atWar = GetRelation(r, i, 1) == RelationAtWar;
        const int32_t warPenalty = atWar ? 20 : 0;
        const int32_t rivalPenalty = !atWar && GetRelation(r, i, 1) == RelationRival ? 10 : 0;
        // A smaller number makes a mission likelier, since only a roll of 0 goes on. At war with
        // more than 4000 cash and style 2 it is 16 / 2 + 1 - 2 = 7.
        int32_t odds = atWar ? 16 : 32;
        if ((atWar || (gangUp && i == 1)) && owner->cash > 4000) odds /= 2;
        else if (behind) odds -= 2;
        odds = std::max(0, odds + 1 - style);
        if (Random(odds) != 0) continue;
        // Trust holds the player back and conflict loosens that. With a trust roll of 50 the left
        // side is 51: a restraint of 60 stops the mission in peace, but at war the limit falls to
        // 40 and it goes ahead.
        if (101 - Random(TrustPercent(r, i)) <= r->spyRestraint - warPenalty - rivalPenalty) continue;
        if (owner->cash <= 2500) continue;
        if (other->human && tier != 2 && Random(tier + 2) == 0) continue;
        int32_t weights[8] = {}, targets[8] = {};
        int32_t sum = 0, candidates = 0, lastKind = -1;
        for (int32_t k = 0; k < 8; ++k) {
            int32_t w = 0;
            const int32_t target = AiChooseSpyMission(owner, i, kOrder[k], &w);
            // A kind without weight or target keeps its zero weight, so the draw below passes over
            // it.
            if (w == 0 || target == -1) continue;
            weights[k] = w;
            targets[k] = target;
            sum += w;
            ++candidates;
            lastKind = kOrder[k];
        }
        if (sum <= 0) continue;
        // If the sole option is stealing resources at the lowest weight, it is dropped unless the
        // roll is 0.
        if (sum == 1 && candidates == 1 && lastKind == SpyStealResources && Random(3) != 0) continue;
        const int32_t roll = Random(sum);
        int32_t run = 0, chosen = 0;
        for (int32_t k = 0; k < 8; ++k) {
            run += weights[k];
            if (weights[k] && run > roll) {
                chosen = k;
                break;
            }
        }
        const int32_t kind = kOrder[chosen];
        const int32_t target = targets[chosen];
        // Recruits one spy at a time and checks the mission after each. If it is not possible,
        // that last spy is removed, its cost returned and recruiting stops.
        while (extra > 0) {
            RecruitFor25(owner, r, i);
            if (SpyMissionPossible(owner, kind, i, target)) {
                --extra;
            } else {
                RemoveSpy(r, i);
                owner->cash += SpyMissionCost;
                extra = 0;
            }
        }
        // The mission is carried out even if recruiting stopped early. Afterwards the spies on
        // this opponent are cut back to two at most, and later years build them up again.
        SpyMissionExecute(owner, kind, i, target);
        while (SpiesOn(r, i) > 2) RemoveSpy(r, i);
    }
}
