// Player colours: an 18-colour palette (eight player colours with their dark partners) and the
// two tables of colours by player id that every map, label and news line draws with. New games
// and loads assign them; the New Game page cycles player 1's colour; the settings file keeps it.
#pragma once
#include <cstdint>

constexpr int32_t PlayerColourSlots = 10;
constexpr int32_t PlayerColourChoices = 8;

// Player 1's chosen colour (a display pixel), 0 when none was chosen.
extern uint16_t PlayerColourChoice;

// flag set and no colour chosen: yellow becomes the choice. Player 1 gets the chosen colour
// when it is one of the eight; every other player (and player 1 otherwise) a random one not
// yet taken, so players 1..8 get eight different colours.
void AssignPlayerColours(int32_t defaultToYellow);
// Rotates entries 1..8 of both tables by one place and makes the new entry 1 the choice.
void CyclePlayerColour(int32_t forward);
// Copies 8 colours into entries 1..8 of the main (dark 0) or dark table, or out of it.
void SetPlayerColourTable(const uint16_t* colours, int32_t dark);
void GetPlayerColourTable(uint16_t* out, int32_t dark);
// colour -1 stands for White. For ids outside 0..9, and for id 0 with a colour other than 0, the
// colour itself; else the main table's entry. PlayerColourAlt: the dark table, Silver for -1.
uint16_t PlayerColour(int32_t id, int32_t colour);
uint16_t PlayerColourAlt(int32_t id, int32_t colour);
// One of the eight player colours of the palette.
bool IsPlayerColour(uint32_t colour);
