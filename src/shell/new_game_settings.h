// The player's identity and environment choices of the New Game page (face, icon set, ship
// names, planet killers, pirates, jump technologies, two reserved header bytes), the copies a
// new game takes of them, and the snapshot that cancelling the New Game or Game Options page
// puts back.
#pragma once
#include <cstdint>

// The New Game page's ship-name choices ("Name ships after naval ships" ... "using my list").
constexpr int32_t ShipNameCategoryLabels = 9;
constexpr int32_t FaceChoices = 3;

extern int16_t FaceChoice;        // 0..2
extern int16_t ShipIconChoice;    // below ShipIconSetCount
extern int16_t ShipNameCategory;  // 0..ShipNameCategoryLabels - 1
extern int8_t PlanetKillersAllowed;
extern int8_t ChallengingPirates;  // 1: the less-challenging pirates
extern int8_t ExcludeJumpTechs;
// Two setting bytes the saved-game header keeps and nothing else uses.
extern uint8_t ReservedSetupBytes[2];
// The game's own copy of the speaking-style choice, taken when a game is set up.
extern int8_t GameSpeakerStyle;

// Records every new-game setting; RestoreSetupSettings puts the record back.
void SnapshotSetupSettings();
void RestoreSetupSettings();
