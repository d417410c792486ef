// How much a computer player wants each proposal toward an opponent, and how it weighs the
// answers the talk asks of it.
#pragma once
#include <cstdint>

struct Relations;

// Weight of demanding opp's surrender.
int32_t DemandSurrenderScore(Relations* relations, int32_t opp);
// Weight of the owner offering its own surrender to opp.
int32_t AcceptSurrenderScore(Relations* relations, int32_t opp);
// 0..100: how much the owner needs an ally.
int32_t AllianceNeed(Relations* relations);
// 0..5: the owner's readiness to end its war with opp.
int32_t WarWeariness(Relations* relations, int32_t opp, int32_t nested);
