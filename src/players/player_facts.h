// What other subsystems ask about a player beyond its record: its special abilities and how many
// players share its philosophy.
#pragma once
#include <cstdint>

class Player;

// Whether the player holds the special ability (an id of FindSpecialAbility); 0 for id -1.
int32_t HasSpecialAbility(const Player* player, int32_t id);
// Keeps the list ascending; an id already held is not added again.
void AddSpecialAbility(Player* player, int32_t id);
// The player's abilities in ascending order: how many, and the id at an index (-1 outside).
int32_t SpecialAbilityCount(const Player* player);
int32_t SpecialAbilityAt(const Player* player, int32_t index);
// Players of that philosophy, leaving out those the given player has no relation with (and itself).
int32_t CountPlayersOfPhilosophy(int32_t philosophy, int32_t playerId);
