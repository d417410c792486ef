// A player's date-unit update: the unit cycle, the monthly research block, the yearly block that
// pays for worlds, ships and spies and sets the money flags and statistics, and the planning
// turn; and the year-end services the game update runs for all players (income, ranking, the
// comparison graphs, turmoil).
#pragma once
#include <cstdint>

class Player;

// Cash below 3000, 6000, 9000: the high nibble of the money band; the low one says how the
// balance went (3 below -25, 2 below 0, 1 up to 50).
constexpr int16_t CashBandPoor = 0x30;

// Rebuilds the unit cycle (worlds, then starships, then fighter groups); the worlds taken in.
int32_t RebuildUnitCycle(Player* player);
void PlayerPeriodicUpdate(Player* player);
// The yearly block alone (the periodic update runs it on NextYearDate).
void PlayerYearlyBlock(Player* player, int32_t hostile);
// Money band and Rich from Cash and Balance.
void UpdateCashBand(Player* player);
int32_t PlayerScore(const Player* player);

void YearlyWorldIncome(Player* player);
void RankPlayersByStrength();
void RecordGraphHistory();
void UpdateTurmoil(Player* player);
void ChangeTurmoil(Player* player, int32_t amount);
// The yearly chance of a change of government for a turmoil value, in percent (0 below 510).
int32_t SubversionChance(int32_t turmoil);
int32_t CanAffordAllyAction(const Player* player);
// The player may still pass its Federation Law toward allyId: its ally, of its philosophy, no law
// passed toward it yet and none queued on a world.
int32_t ShouldBuildFederationLaw(const Player* player, int32_t allyId);
// Both sides know the law, it may still be passed, and the alliance is ready for it: the ally
// passed its own, or trust is high and the player is wary of player 1, or the alliance is old.
int32_t AllyFederationReady(const Player* player);
// The serial index of the Federation Law item, -1 without one; looked up once.
int32_t FederationLawIndex();
void PruneOpponentTargets(Player* player);
void ExpireBlockedHailers(Player* player);
void AiAusterity(Player* player);
// Whether the star is among the player's seven recent raid targets (never for -1).
int32_t IsRecentRaidTarget(const Player* player, int32_t star);
// The star goes first among them (the oldest drops out) and, unless it is -1, they are held
// for 8 periods; nothing when it is there already.
void AddRecentRaidTarget(Player* player, int32_t star);
// Lowers the hold of the recent raid targets, or at 0 pushes an empty entry in front of them.
void AgeRecentRaidTargets(Player* player);

// The rotating id the graph ranges are recomputed for next.
extern int32_t GraphRangeId;
// The star system (index + 1, 0 none) the human is told is in turmoil, and when it comes out.
extern int32_t TurmoilStar;
extern uint32_t TurmoilStarEnd;
