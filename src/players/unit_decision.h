// The unit decision of a player: what one of its units does next. A computer-run starship gets a
// mission by a weighted draw over the missions' own target choices; for a unit the human player
// runs himself the hook only points at the suggested target. Missions and captains call it when a
// unit is idle, its target is gone or it must go home.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// sendHome 1 orders the Home mission; 0 asks for a free choice.
void PlayerDecideUnit(Player* player, SpaceObject* unit, int32_t sendHome);
