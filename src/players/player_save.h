// Block 7 of the saved game: every player's piece by id slot, then the player-wide tables (the
// comparison graphs, the Final Conflict and surrender words, the built-and-lost table and the
// galaxy change count). Player ids 0..9 are read back; the Dealer comes first.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;
class Player;

constexpr int32_t GraphStatistics = 7;
constexpr int32_t GraphPlayers = 8;
constexpr int32_t GraphSamples = 101;
constexpr int32_t BuiltLostRows = 16;  // the saved table has room for 16 ids; the game keeps 10

// [statistic][player 1..8][sample]
extern int32_t GraphHistory[GraphStatistics][GraphPlayers][GraphSamples];
// [statistic][player 1..8] {minimum, maximum}
extern int32_t GraphRange[GraphStatistics][GraphPlayers][2];
extern uint32_t GraphStartDate;
extern uint32_t GraphFirstSample;
extern uint32_t GraphSampleCount;
extern uint16_t FinalConflictMode;
extern uint16_t SurrenderTalkCount;
extern uint32_t GalaxyChangeCount;

// The piece of one player (the Dealer's too).
void SavePlayerPiece(FieldWriter& io, Player& player);
// Reads into a player just constructed; false refuses the file.
bool LoadPlayerPiece(FieldReader& io, Player& player);
// The player-wide globals back to their new-game state.
void ClearPlayerTables();
