// The damage players do to each other, weighted by how hard the loss hurts: the relations keep
// the sums that grudges and war plans read. Every unit's hit handling books its losses here.
#pragma once
#include <cstdint>

class Player;

// Severity 1 counts twice, 2 three times, anything else once. Nothing for a player without
// relations (the Dealer) or none.
void AddDamageTakenFrom(Player* player, int32_t opponent, int32_t amount, int32_t severity);
void AddDamageDealtTo(Player* player, int32_t opponent, int32_t amount, int32_t severity);
