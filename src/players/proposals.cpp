/*
 * Chooses what a computer player proposes to each opponent and carries out the handing over of
 * what it demands or asks for. AiDiplomacyTurn gathers what holds for the whole turn in a
 * TurnContext; ProposalsToward then weighs the proposals toward one opponent, draws one by weight
 * and leaves its statement number pending in the owner's relations. MayHail later turns that
 * number back into a kind to see whether a block or cool-down holds the call back. The demand and
 * request functions are a separate path: DealText describes an item and says whether it can be
 * had, and HandOver looks the item up anew when it changes hands.
 */
#include "players/proposals.h"

#include <algorithm>
#include <cstdio>

#include "engine/random.h"
#include "galaxy/stars.h"
#include "players/conversations.h"
#include "players/fleet_strength.h"
#include "players/gifts.h"
#include "players/player_save.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/proposal_scores.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/relations_yearly.h"
#include "players/trade_lists.h"
#include "shell/calendar.h"
#include "technology/technology.h"

namespace {

constexpr int32_t DemandCash = 1000;

// An opponent beyond the end of the list reads as 0, which is cash and not nothing: with four
// entries, opp 6 gives kind 0.
uint8_t KindToward(const std::vector<uint8_t>& kinds, int32_t opp) {
    return opp >= 0 && static_cast<size_t>(opp) < kinds.size() ? kinds[static_cast<size_t>(opp)] : 0;
}

// request selects the "the ..." forms of the system and the cut of the technology text.
const char* DealText(Relations* relations, int32_t opp, int32_t kind, bool request, char* buffer, size_t size,
                     int32_t* outAvailable) {
    if (outAvailable) *outAvailable = 0;
    buffer[0] = 0;
    Player* const other = GetPlayer(opp);
    if (!relations || !other) return buffer;
    const bool met = GetRelation(relations, opp, 0) != RelationUnknown;
    bool available = false;
    switch (kind) {
        case 0:
            std::snprintf(buffer, size, "$%d", DemandCash);
            available = met && other->cash > DemandCash;
            break;
        case 1: {
            const Technology* const tech = WantedTech(relations, opp);
            if (tech) std::snprintf(buffer, size, "%s", tech->name.c_str());
            else std::snprintf(buffer, size, "the knowledge of ...");
            available = met && tech;
            break;
        }
        case 2: {
            const Star* const star = WantedStarSystem(relations, opp);
            const char* const name = star ? star->GetName() : "...";
            std::snprintf(buffer, size, request ? "the %s System" : "%s System", name);
            available = met && star;
            break;
        }
        default:
            break;
    }
    if (outAvailable) *outAvailable = available ? 1 : 0;
    return buffer;
}

// opp hands the owner the item of the kind, when there is one.
void HandOver(Relations* relations, int32_t opp, int32_t kind) {
    Player* const other = GetPlayer(opp);
    const int32_t self = relations->ownerId;
    switch (kind) {
        case 0:
            GiveCash(other, self, DemandCash, 0);
            break;
        case 1:
            if (const Technology* const tech = WantedTech(relations, opp)) GiveTechnology(other, self, tech->code, 0, 0);
            break;
        case 2:
            if (const Star* const star = WantedStarSystem(relations, opp))
                GiveStarSystem(other, self, star->GetStarIndex(), 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

const char* DemandText(Relations* relations, int32_t opp, int32_t* outAvailable) {
    static char text[128];
    return DealText(relations, opp, relations ? KindToward(relations->demandKind, opp) : 3, false, text, sizeof text,
                    outAvailable);
}

const char* RequestText(Relations* relations, int32_t opp, int32_t* outAvailable) {
    static char text[128];
    return DealText(relations, opp, relations ? KindToward(relations->requestKind, opp) : 3, true, text, sizeof text,
                    outAvailable);
}

void ApplyDemand(Relations* relations, int32_t opp) {
    Player* const other = GetPlayer(opp);
    if (!relations || !other) return;
    // Goes first because the wanted item is looked up from the relations, which the steps below
    // change.
    HandOver(relations, opp, KindToward(relations->demandKind, opp));
    if (other->relations) TrustChange(other->relations.get(), relations->ownerId, -360);
    if (GetRelation(relations, opp, 0) == RelationAtWar) {
        EndWar(relations, opp, relations->ownerId, opp, 0);
        return;
    }
    if (SetHostility(relations, opp, -99)) SetHostility(relations, opp, 0);
    if (opp >= 0 && static_cast<size_t>(opp) < relations->affronts.size()) relations->affronts[static_cast<size_t>(opp)] = 0;
}

void ApplyRequest(Relations* relations, int32_t opp) {
    if (!relations || !GetPlayer(opp)) return;
    HandOver(relations, opp, KindToward(relations->requestKind, opp));
}

namespace {

// In the order of ProposalKind. FindStatement looks the strings up as they stand, so a change of
// spelling here, even in ThreatningDemand, needs the same change in the dialogues.
const char* const kProposalNames[ProposalKinds] = {
    "SwapWorldInfo", "NonAggressionPact", "EndNonAggressionPact", "Alliance",  "EndAlliance",   "StartWar",
    "EndWar",        "CashGift",          "SystemGift",           "TechGift",  "TradeOfferSys", "TradeOfferTech",
    "ThreatningDemand", "HelpDefend",     "Surrender",            "Union"};

// The cool-down slot that holds back each proposal in a hail; -1 for none.
constexpr int32_t kHailSlot[ProposalKinds] = {0, 3, -1, 6, -1, -1, 4, 1, 1, 1, 2, 2, 5, 8, -1, -1};

int32_t KindOfStatement(int32_t statement) {
    // Statement 0 must not enter the loop: a proposal the dialogues lack also has number 0 and
    // would match it.
    for (int32_t k = 0; statement && k < ProposalKinds; ++k)
        if (ProposalStatement(k) == statement) return k;
    return -1;
}

bool Running(const Relations* r, int32_t opp, int32_t slot) { return GetCooldown(r, opp, slot) != 0; }

int32_t ByteAt(const std::vector<uint8_t>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}

struct TurnContext {
    int32_t needAlly = 0;
    int32_t cashAvail = 0;
    int32_t mine = 0;
    int32_t enemies = 0;
    int32_t ally = 0;
    int32_t gangUp = 0;
    bool breakForUnion = false;
    int32_t partner = 0;
    int32_t ownRank = 0;
};

void ProposalsToward(Relations* r, Player* self, int32_t i, const TurnContext& c) {
    // Cleared before the early returns, so a proposal left from an earlier turn does not outlive a
    // turn that yields none.
    SetPendingStatement(r, i, 0);
    // The zeros matter: GiftScores and TradeOfferScores leave a weight alone when they do not set
    // it.
    int32_t w[ProposalKinds] = {};
    const Player* const other = GetPlayer(i);
    if (i == r->ownerId || GetRelation(r, i, 0) == RelationUnknown || PlayerWorldCount(other) == 0) return;
    const Relations* const theirs = other->relations.get();
    if (GetCooldown(theirs, r->ownerId, 9)) return;
    const int32_t oppRank = EffectiveRank(other);
    const int32_t trust = TrustPercent(r, i);
    const int32_t hostile = HasHostilityToward(r, i);
    const bool same = SamePhilosophy(r, i) != 0;
    const bool theyKnowUs = FirstWorldKnownTo(self, i) != nullptr;
    const bool weKnowThem = FirstWorldKnownTo(other, r->ownerId) != nullptr;
    const int32_t partnerValue = PartnerValue(r, i);
    const int32_t bits = RelationsFlagBits(r, i, -1);
    const int32_t theirStrength = FleetStrengthWithAlly(other, 0);
    const int32_t weariness = WarWeariness(r, i, 0);
    const int32_t style = self->playStyle;
    if (!hostile && (!weKnowThem || !theyKnowUs) && Random(3) == 0 && !Running(r, i, 0) && same) {
        // When neither side knows the other's worlds the second line wins, so the weight is 50,
        // not 100.
        if (!weKnowThem) w[ProposeSwapWorldInfo] = 100;
        if (!theyKnowUs) w[ProposeSwapWorldInfo] = 50;
    }
    const auto gifts = [&] {
        GiftScores(r, i, &w[ProposeCashGift], &w[ProposeSystemGift], &w[ProposeTechGift], c.mine, theirStrength,
                   hostile, c.cashAvail, c.gangUp);
        TradeOfferScores(r, i, &w[ProposeTradeOfferSys], &w[ProposeTradeOfferTech], c.mine, theirStrength, c.gangUp);
    };
    switch (GetRelation(r, i, 0)) {
        case RelationAtWar:
            if (!weKnowThem) break;
            if (!FinalConflictMode) {
                // A year is 60 calendar steps and the division rounds down, so more than 20 years
                // takes 1260 steps: a war dated 6000 may end from 7260 on. A missing date counts
                // as 0.
                const int32_t years = static_cast<int32_t>(
                    (GetCurrentDate() - static_cast<uint32_t>(r->warDate.size() > static_cast<size_t>(i)
                                                                  ? r->warDate[static_cast<size_t>(i)]
                                                                  : 0)) /
                    60);
                // A weariness of 3 passes the first roll three times in five and the second once
                // in five, then weighs 60; at 5 the weight reaches 100.
                if (GetAllyId(theirs) != 1 && weariness > 0 && !Running(r, i, 4) && years > 20 &&
                    Random(5) < weariness && Random(5) == 0)
                    w[ProposeEndWar] = weariness * 20;
                w[ProposeThreatningDemand] = DemandScore(r, i, c.mine, theirStrength, hostile, c.gangUp);
            }
            w[ProposeSurrender] = DemandSurrenderScore(r, i);
            break;
        case RelationRival:
            if (!weKnowThem) break;
            w[ProposeStartWar] = StartWarScore(r, i, c.mine, theirStrength, c.enemies, c.gangUp);
            if (theyKnowUs) gifts();
            w[ProposeThreatningDemand] = DemandScore(r, i, c.mine, theirStrength, hostile, c.gangUp);
            if (!FinalConflictMode && theyKnowUs) {
                const int32_t limit = HasVulnerableWorld(self) ? 200 : 300;
                if (Random(limit) < trust + partnerValue + c.needAlly && !Running(r, i, 3)) {
                    // Trust 40 and style 1 give 40 + 8 = 48, halved to 24 toward a hostile
                    // opponent or when neither of the flags 2 and 256 is set. A style above 2
                    // lowers the value.
                    int32_t v = trust + (2 - style) * 8;
                    if (hostile || !(bits & (2 | 256))) v /= 2;
                    w[ProposeNonAggressionPact] = v;
                }
            }
            break;
        case RelationNeutral: {
            if (!weKnowThem) break;
            w[ProposeStartWar] = StartWarScore(r, i, c.mine, theirStrength, c.enemies, c.gangUp);
            if (theyKnowUs) {
                GiftScores(r, i, &w[ProposeCashGift], &w[ProposeSystemGift], &w[ProposeTechGift], c.mine,
                           theirStrength, hostile, c.cashAvail, c.gangUp);
                w[ProposeThreatningDemand] = DemandScore(r, i, c.mine, theirStrength, hostile, 0);
                TradeOfferScores(r, i, &w[ProposeTradeOfferSys], &w[ProposeTradeOfferTech], c.mine, theirStrength,
                                 c.gangUp);
            }
            // Trust 80 and style 1 give 40 + 20 - 20 = 40. A gang-up makes that 55, or 30 toward
            // player 1, and the roll is out of 200.
            int32_t allianceChance = trust / 2 + (2 - style) * 20 - 20;
            if (c.gangUp) allianceChance += i == 1 ? -10 : 15;
            const int32_t endChance = c.gangUp && i == 1 ? 8 : 3;
            // A player about to leave its ally for a Union still has that ally this turn, so the
            // new alliance has to wait until the old one is gone.
            if (!c.ally && trust >= 50 && i == c.partner && !Running(r, i, 6) && Random(200) < allianceChance &&
                !GetAllyId(theirs)) {
                w[ProposeAlliance] = c.needAlly;
                break;
            }
            // NonAggressionPact starts slot 3 on both sides, so a fresh pact is not given up while
            // it runs.
            if (Running(r, i, 3)) break;
            bool ended = false;
            if (trust < 24) {
                // With trust 10 and style 2 the second roll, 0..27, ends the pact 17 times in 28.
                // From trust 19 on, a style of 0 can no longer end it this way, which leaves
                // turmoil alone.
                if (Random(2000) < self->turmoil || Random(style * 4 + 20) > trust) {
                    w[ProposeEndNonAggressionPact] = 100;
                    ended = true;
                }
            }
            if (!ended && c.ownRank && oppRank && !c.ally && RandomPercent() < endChance)
                w[ProposeEndNonAggressionPact] = 100;
            break;
        }
        case RelationAlly:
            gifts();
            if (CanFormFederation(r, i)) {
                // Outweighs the rest: beside gift weights adding up to 100 it is drawn ten times
                // in eleven, and the percent roll below cannot fail at 1000.
                w[ProposeUnion] = 1000;
            } else if (!Running(r, i, 6)) {
                // Trust 55 gives a limit of 75 for staying, or 65 with player 1 under a gang-up.
                // From trust 70 on this roll is skipped, and only turmoil or a wanted Union breaks
                // the alliance.
                const int32_t keep = trust + (c.gangUp && i == 1 ? 10 : 20);
                const bool stays =
                    !c.breakForUnion && Random(2000) >= self->turmoil && (trust >= 70 || RandomPercent() <= keep);
                if (!stays) w[ProposeEndAlliance] = 100;
            }
            break;
        default:
            break;
    }
    int32_t total = 0;
    for (const int32_t v : w) total += v;
    if (total <= 0) return;
    // Two draws: weights 20 and 60 make a total of 80, where rolls 0..19 take the first and 20..79
    // the second; the percent roll then lets them through 20 and 60 percent of the time. Together
    // that is 5 and 45 percent, and half the turns bring nothing.
    const int32_t roll = Random(total);
    int32_t sum = 0;
    for (int32_t k = 0; k < ProposalKinds; ++k) {
        sum += w[k];
        if (sum <= roll) continue;
        if (RandomPercent() < w[k]) SetPendingStatement(r, i, ProposalStatement(k));
        return;
    }
}

}  // namespace

int32_t ProposalStatement(int32_t kind) {
    static int32_t numbers[ProposalKinds] = {};
    if (kind < 0 || kind >= ProposalKinds) return 0;
    // Asked again until the dialogues are there to answer.
    if (!numbers[kind]) numbers[kind] = FindStatement(kProposalNames[kind]);
    return numbers[kind];
}

int32_t GangUpMark(const Relations* r) {
    if (!r || ComputerSkillTier(0) == 0 || r->ownerId == 1) return 0;
    const Player* const first = GetPlayer(1);
    if (!first || GetRelation(r, 1, 0) == RelationUnknown) return 0;
    // Can be the owner itself: when player 4 is player 1's ally, its own mark is 4. An ally is
    // returned without asking whether player 1 is ahead.
    if (const int32_t ally = GetAllyId(first->relations.get())) return ally;
    return RelationsFlagBits(r, 1, AssessAhead) ? 1 : 0;
}

int32_t MayHail(const Relations* r, int32_t opp) {
    const Player* const other = GetPlayer(opp);
    if (!r || !other || !other->relations || GetRelation(r, opp, 0) == RelationUnknown) return 0;
    const Relations* const theirs = other->relations.get();
    if (GetCooldown(theirs, r->ownerId, 9)) return 0;
    const Player* const self = GetPlayer(r->ownerId);
    if (self && self->human) return 1;
    const int32_t statement = PendingStatementFor(r, opp);
    if (!statement) return 1;
    const int32_t kind = KindOfStatement(statement);
    // Wars begun or ended, treaties broken and calls for help pass a block. A pending statement
    // that is no proposal has kind -1: the block stops it, but no cool-down does.
    if (ByteAt(theirs->callsBlocked, r->ownerId) && kind != ProposeStartWar && kind != ProposeEndWar &&
        kind != ProposeEndAlliance && kind != ProposeEndNonAggressionPact && kind != ProposeHelpDefend)
        return 0;
    if (kind >= 0 && kHailSlot[kind] >= 0 && Running(r, opp, kHailSlot[kind])) return 0;
    return 1;
}

void AiDiplomacyTurn(Relations* r, int32_t opponent) {
    Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    if (!self || self->human) return;
    TurnContext c;
    c.needAlly = AllianceNeed(r);
    c.cashAvail = self->cash - 200;
    c.mine = FleetStrengthWithAlly(self, 0);
    for (int32_t k = 0; k < GetHostileCount(r); ++k) c.enemies += FleetStrength(GetPlayer(GetHostileAt(r, k)), 0);
    c.ally = GetAllyId(r);
    c.gangUp = GangUpMark(r);
    const Relations* const allied = c.ally ? (GetPlayer(c.ally) ? GetPlayer(c.ally)->relations.get() : nullptr) : nullptr;
    const int32_t candidate = r->unionCandidateId;
    // Leaving the ally for a Union partner takes peace, trust below 90, a partner without an ally
    // and no federation bit between the two allies; then the odds are 12 percent, or 24 when the
    // ally is player 1 under a gang-up.
    if (c.ally && GetHostileCount(r) == 0 && candidate && candidate != c.ally && TrustPercent(r, c.ally) < 90) {
        const Player* const wanted = GetPlayer(candidate);
        const int32_t odds = c.gangUp && c.ally == 1 ? 24 : 12;
        if (wanted && !GetAllyId(wanted->relations.get()) && RandomPercent() < odds &&
            !HasFederationBit(r, c.ally) && !HasFederationBit(allied, r->ownerId))
            c.breakForUnion = true;
    }
    // A need of 75 names the candidate half the time and a need of 100 always; otherwise partner
    // stays 0 and no alliance is proposed this turn.
    if (c.breakForUnion) c.partner = candidate;
    else if (!c.ally && c.needAlly > 0 && (c.needAlly == 100 || Random(150) < c.needAlly)) c.partner = candidate;
    c.ownRank = EffectiveRank(self);
    const int32_t first = opponent ? opponent : 1;
    const int32_t last = opponent ? opponent : GetPlayerIdLimit() - 1;
    for (int32_t i = std::max(first, 1); i <= last && i < GetPlayerIdLimit(); ++i)
        if (GetPlayer(i)) ProposalsToward(r, self, i, c);
}
