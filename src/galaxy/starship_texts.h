// What a starship tells the information area and the popups about itself: its status lines
// (fleet, integrity, crew, ratings, experience, money aboard) and its one-line mission texts.
#pragma once
#include <cstdint>

class Starship;

// The lines into InfoTextLines; returns their number, 0 without a commander.
int32_t StarshipInfoText(Starship* ship);
// Into the ship's mission text. Mode 0 the pending mission (short form), else the current one,
// else "No mission"; 1 "<system> System"; 2 the distance in parsecs to the owner's hooked star;
// any other the four ratings and the experience as percentages. Empty for a pirate ship and
// without an owner.
const char* StarshipMissionText(Starship* ship, int32_t mode);
