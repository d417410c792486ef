// One civilization absorbing another: a federation of two, or the conquest of a civilization
// whose last world was invaded, with what its units and cash bring; and the knowledge a player
// takes from a unit it captured. Invasion and diplomacy call it.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// The winner absorbs the loser: federation 1 forms a federation, anything else is a conquest.
// The loser's colony ships, worlds and starships change hands, its cash goes to the winner, and
// the loser leaves the game.
void FormFederationOrConquer(Player* winner, int32_t loserId, int32_t federation);
// The player captured the unit and may learn a technology from it. Nothing is learnt this way
// yet.
void DiscoverKnowledge(Player* player, SpaceObject* unit);
