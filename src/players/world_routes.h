// Freighter routes as a player's worlds take them: a finished route order hands the star system's
// income to whichever of the player's worlds lies nearest it, when within the player's reach.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
class World;

// 1 when a live world of the player within its route range took the star system.
int32_t AddRouteFromNearestWorld(Player* player, World* world, int32_t starIndex);

// The owner's freighter route to the star was destroyed by the unit: the loss is counted against
// the unit's owner, the system's mines and the owner's queued mines for it go, and whichever of
// the two is human hears of it.
void DestroyFreighterRoute(Player* owner, SpaceObject* unit, int32_t star);
// The player's worlds drop their queued builds of its best mine type aimed at the star.
void CancelQueuedMines(Player* player, int32_t star);
