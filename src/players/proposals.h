// What a computer player demands of an opponent under threat and what it asks an opponent to add
// to an agreement: the texts the talk shows for them and their carrying out. The kind of each is
// kept per opponent in the owner's relations: 0 cash ($1000), 1 the wanted technology, 2 the
// wanted star system, 3 nothing.
#pragma once
#include <cstdint>

struct Relations;

// The text of the owner's demand of opp, in a buffer of this function that the next call
// overwrites; outAvailable (may be none) says whether it can be made. Empty without opp.
const char* DemandText(Relations* relations, int32_t opp, int32_t* outAvailable);
// The same for what the owner asks opp to add.
const char* RequestText(Relations* relations, int32_t opp, int32_t* outAvailable);
// opp hands over what the owner demanded; the war between them ends, or the owner's grudge does.
void ApplyDemand(Relations* relations, int32_t opp);
// opp hands over what the owner asked for.
void ApplyRequest(Relations* relations, int32_t opp);

// The sixteen diplomatic proposals, each also the name of a dialogue statement.
enum ProposalKind : int32_t {
    ProposeSwapWorldInfo = 0,
    ProposeNonAggressionPact,
    ProposeEndNonAggressionPact,
    ProposeAlliance,
    ProposeEndAlliance,
    ProposeStartWar,
    ProposeEndWar,
    ProposeCashGift,
    ProposeSystemGift,
    ProposeTechGift,
    ProposeTradeOfferSys,
    ProposeTradeOfferTech,
    ProposeThreatningDemand,
    ProposeHelpDefend,
    ProposeSurrender,
    ProposeUnion,
    ProposalKinds,
};

// The 1-based statement number of a proposal (0 when the dialogues lack it); looked up once.
int32_t ProposalStatement(int32_t kind);
// Whether the owner may hail opp now: not before they met or while opp refuses its calls; a
// computer's pending statement must be let through opp's blocked calls and its cool-down.
int32_t MayHail(const Relations* relations, int32_t opp);
// Player 1 as the one to contain: its ally, or 1 when the owner rates it ahead; 0 at the lowest
// skill, before meeting it, or for player 1 itself.
int32_t GangUpMark(const Relations* relations);
