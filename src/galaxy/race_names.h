// The race-name table: a singular and a plural name for each of the ten races, in fixed 12-byte
// fields, as the settings file, the New Game and Game Options pages and the news lines use them.
// The player may type new names; ResetRaceNames puts back the defaults. Also the three commander
// faces, loaded with the default names from the data archive on first use.
#pragma once
#include <cstdint>

class SpaceObject;
struct RLSprite;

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

constexpr int32_t FaceCount = 3;
// Loads "faces" and "racenms" from the data archive once; the names become the defaults and,
// unless the player's own are in use, the table.
void LoadFacesAndRaceNames();
// Face i mod 3; none when the archive had no faces.
RLSprite* GetFaceSprite(int32_t index);
// The small portrait of face i mod 3, the one the diplomacy screen lines up; none without one.
RLSprite* GetSmallFaceSprite(int32_t index);
void DrawFaceSprite(uint16_t* canvas, int32_t x, int32_t y, int32_t index);
// Forgets the loaded faces and default names, so the next use loads them again.
void FreeFacesAndRaceNames();
