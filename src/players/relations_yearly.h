// Relations over time: every month cool-downs run down, spy alerts fade and pending sabotage
// strikes, and once a year (each opponent in its month) trust drifts by philosophy, territory,
// strength and the wars of others. Once a year each player also assesses its opponents, spies on
// them, chooses what to demand of each and picks the one it would most like to federate with.
#pragma once
#include <cstdint>

class Player;
struct Relations;

// Assessment bits of one opponent, recomputed yearly (Relations::assessment).
enum AssessmentBit : int32_t {
    AssessCommonEnemy = 2,
    AssessBiggerFleet = 4,
    AssessMoreResearch = 8,
    AssessLaterAge = 16,
    AssessMoreWorlds = 32,
    AssessWiser = 64,
    AssessHasAlly = 128,
    AssessFightsRival = 256,
    AssessFightsFriend = 512,
    AssessRicher = 1024,
    // Only in the owner's own flags: its philosophy is the minority among the races it met.
    AssessMinority = 2048,
};
// Any of these in the assessment of player 1 marks it as the one ahead.
constexpr int32_t AssessAhead = 8 | 16 | 32 | 64 | 128;

void RelationsMonthlyUpdate(Relations* relations);
// The yearly computer diplomacy: forgets vanished opponents, breaks the alliance in Final
// Conflict, assesses every met opponent, then espionage, demand kinds and the Union candidate.
void DiplomacyYearlyAi(Relations* relations);
void AiEspionageYearly(Relations* relations);
void ChooseDemandKinds(Relations* relations);
void ChooseUnionCandidate(Relations* relations);

// The player's research measure: technologies discovered beyond its starting set.
int32_t ResearchMeasure(const Player* player);
// The player's Wisdom in percent; 0 without research.
int32_t PlayerWisdom(const Player* player);
// The player's place in the strength ranking, counted only once it has met more than one race.
int32_t EffectiveRank(const Player* player);
