// The race-name table: a singular and a plural name for each of the ten races, in fixed 12-byte
// fields, as the settings file, the New Game and Game Options pages and the news lines use them.
// The player may type new names; ResetRaceNames puts back the built-in ones.
#pragma once
#include <cstdint>

constexpr int32_t RaceCount = 10;
constexpr int32_t RaceNameFieldCount = 2 * RaceCount;
constexpr int32_t RaceNameFieldSize = 12;

using RaceNameBlock = char[RaceNameFieldCount][RaceNameFieldSize];

extern RaceNameBlock RaceNameTable;
// Set once the player's own names replaced the built-in ones.
extern uint8_t RaceNamesCustomised;

// The writable field of a race (0..9, taken as 0 outside) in the singular (form 0) or plural.
char* GetRaceName(int32_t race, int32_t form);
// Field index 2 x race + (plural ? 1 : 0) of the table.
char* RaceNameField(int32_t race, int32_t plural);
// The built-in name of a field, for a field that cannot be taken as it is.
const char* DefaultRaceName(int32_t field);
void SetRaceNames(const RaceNameBlock& block, int32_t customised);
void ResetRaceNames();
