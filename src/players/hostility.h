// Whom a player treats as an enemy, and first meetings between civilizations.
#pragma once
#include <cstdint>

class SpaceObject;
class Player;
struct Relations;

// 1 when the player must treat the unit as an enemy: a live unit out of limbo of another owner,
// when the player has no relations, the owner is the Dealer, or the relation toward the owner
// (the hostility flag reading as war) is below Neutral.
int32_t IsHostileUnit(const Player* player, const SpaceObject* unit);
// The relations' owner meets player for the first time: Unknown becomes Rival and the race
// counts as met. Nothing once they have met.
void FirstEncounter(Relations* relations, int32_t player);
