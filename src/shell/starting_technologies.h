// Starting technologies: what every civilization knows when a new game begins, from the basic
// set, its advantage and the headstarts up to the starting age. Genesis grants them once, after
// the home worlds exist and before the starting units are built.
#pragma once
#include <cstdint>

class Player;

// The starting set of one civilization (the human's headstarts are its settings; a computer's
// are drawn when the computer headstart options are on: category Random(4), then family Random(9)).
void GrantStartingTechnologies(Player* player);
// Every civilization 1 .. PlayerCount - 1, after one re-seed with the galaxy seed.
void GrantAllStartingTechnologies();
