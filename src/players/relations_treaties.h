// Treaties ending and the spies a player keeps: what the periodic update's change of government
// and spy upkeep need of the relations.
#pragma once
#include <cstdint>

struct Relations;

// Both sides become Neutral, losing 1080 trust and making news (unless silent) only while both
// have worlds; the Federation law stops being built.
void EndAlliance(Relations* relations, int32_t allyId, int32_t silent);
// A Neutral relation: both sides lose 1080 trust and become Rival; unless silent the allies
// follow and the human may hear of it.
void EndNonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent);
// The human hears of a deal between two others only when it knows both, is no party to it (nor
// the first's ally) and it or its ally spies on one of them.
void NotifyHumanOfDeal(int32_t a, int32_t b, const char* text);
// "<date>: <a's race> <what> <b's race>" for the human as onlooker.
void PairNews(int32_t a, int32_t b, const char* what);
// At War becomes Rival on both sides with freshly rolled trust, the hostility between them gone;
// the allies make their peace too. Onlooker news unless silent.
void EndWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target, int32_t silent);
// The owner asks its ally to help defend the star system: the star is kept for the dialogue and
// the request becomes the statement the owner means to say to its ally.
void RequestAllyHelpDefend(Relations* relations, int32_t star);
// Spies on all existing opponents together; 0 without relations.
int32_t CountSpies(const Relations* relations);
// Removes the spy numbered i when the spies on existing opponents are counted in id order.
void LoseSpy(Relations* relations, int32_t i);
// Spies on the opponent per world of that opponent, times 20; 0 none.
int32_t SpyCoverage(const Relations* relations, int32_t opponentId);
