// Whether a civilization is still in the game (a beaten one leaves, with news when the human
// knew it, and the game can end), the upkeep-problem texts of the finance report, the first
// world of a player another one knows, and the freighter-route services of a star system.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// 1 while the player exists and is in the game; otherwise 0, and a beaten player is deleted.
int32_t CheckPlayerAlive(int32_t id);
// The text of upkeep problem i's kind; "" past the list.
const char* UpkeepProblemText(const Player* player, int32_t i);
// The first live world of the player that the viewer has discovered; none.
SpaceObject* FirstWorldKnownTo(const Player* player, int32_t viewerId);
// The first normal freighter of the player bound for the star, when the player owns the star and
// its claim is settled; none otherwise.
SpaceObject* FindFreighterForStar(const Player* player, int32_t starIndex);
// The owner of the star (claim settled) gives the system's route up: its first live world that
// controls the system releases it.
void DropRouteToStar(int32_t starIndex);
