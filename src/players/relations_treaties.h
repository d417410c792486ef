// Treaties ending and the spies a player keeps: what the periodic update's change of government
// and spy upkeep need of the relations.
#pragma once
#include <cstdint>

struct Relations;

// Both sides lose 1080 trust (when both have worlds) and become Neutral; news unless silent.
void EndAlliance(Relations* relations, int32_t allyId, int32_t silent);
// A Neutral relation: both sides lose 1080 trust and become Rival; news unless silent.
void EndNonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent);
// Spies on all opponents together; 0 without relations.
int32_t CountSpies(const Relations* relations);
// Removes the spy numbered i when the spies are counted opponent by opponent in id order.
void LoseSpy(Relations* relations, int32_t i);
// Spies on the opponent per world of that opponent, times 20; 0 none.
int32_t SpyCoverage(const Relations* relations, int32_t opponentId);
