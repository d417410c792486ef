// How strong a player's forces are: its active starships (and, when asked, its worlds), which the
// strength ranking and the computer players' war and diplomacy decisions compare.
#pragma once
#include <cstdint>

class Player;

// Ships disrupted or normal and not stranded: cond + (hull class / 2) x (cond / 2); with worlds,
// each normal world's cond + (size / 2) x (cond / 2), halved for a well-built one of 50 people or
// more, else quartered.
int32_t FleetStrength(const Player* player, int32_t withWorlds);
// The same plus that of the player's ally.
int32_t FleetStrengthWithAlly(const Player* player, int32_t withWorlds);
// The weighted count of active starships: 10 a Scout up to 20 a Cruiser.
int32_t FleetSizeRating(const Player* player);
// 1 as soon as one of the player's normal worlds is weak.
int32_t HasVulnerableWorld(const Player* player);
