// The transitions between relation levels that talk and diplomacy make: war, the pact, the
// alliance and the union, each changing both players' records together; and the choice of the
// system the human asks its ally to help defend.
#pragma once
#include <cstdint>

class SpaceObject;
struct Relations;

// Both sides At War (the allies drawn in); nothing when already at war. initiator and target
// name the two players whose quarrel set it off.
void StartWar(Relations* relations, int32_t opponentId, int32_t initiator, int32_t target);
// Both sides Neutral; nothing when already Neutral. News unless silent.
void NonAggressionPact(Relations* relations, int32_t opponentId, int32_t silent);
// Both sides Ally, each the other's ally; nothing when already allied.
void Alliance(Relations* relations, int32_t opponentId);
// An alliance becomes a Union: the opponent merges into the owner.
void Union(Relations* relations, int32_t opponentId);
// The human's request from a hail: the system under attack it asks its ally to help defend
// (kept as star index + 1, 0 none).
void SetHelpDefendTarget(Relations* relations, const SpaceObject* unit);
