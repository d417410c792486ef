// The starship icon sets: how many there are, for the New Game choice, the settings file and the
// saved-game header, which keep a player's icon set below this count.
#pragma once
#include <cstdint>

constexpr int32_t ShipIconSets = 3;

inline int32_t ShipIconSetCount() { return ShipIconSets; }
