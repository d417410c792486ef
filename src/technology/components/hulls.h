// Starship hulls as build orders: what the next hull costs a player, and building one at a world
// with the owner's best generator, drive and computer and a crew from the world's people. Worlds'
// production pays for its hulls; genesis and artifacts get theirs free.
#pragma once
#include <cstdint>

class Starship;
class World;

// (class + 5) x (100 + 10 n (n - 1)), n the player's starships plus the hulls queued at its live
// worlds; 0 without that player.
int32_t HullCost(int32_t playerId, int32_t hullClass);
// The new starship at the world, or none without an owner. A free one leaves the owner's cash and
// the world's people as they were; one that found no crew drifts in limbo.
Starship* BuildStarshipOfHull(World* world, int32_t hullClass, int32_t free);
// A year's figure as a month's share.
inline int32_t MonthlyShare(int32_t value) { return value / 12; }
