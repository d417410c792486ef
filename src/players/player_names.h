// A player's race name as the screens and news show it.
#pragma once
#include <cstdint>

class Player;

// The race name of the player's race profile, singular (form 0) or plural (1); "" for none.
const char* PlayerRaceName(const Player* player, int32_t form);
