// Attack detection: a player noticing that another player's missions strike its star systems.
#pragma once
#include <cstdint>
#include <vector>

class Player;

// The player notices an attack of the aggressor's mission on the star. Nothing is noted yet: the
// players' grudges and war plans that would keep it are not in the game.
void DetectAttack(Player* player, int32_t aggressorOwner, int32_t missionId, int32_t starIndex,
                  int32_t a, int32_t b, int32_t c);

// The player's attack note for the star (its entries: attacker id low, mission kind high), or
// none; the note's position through index (-1 when none) when index is given.
const std::vector<uint32_t>* FindAttackNote(const Player* player, int32_t star, int32_t* index = nullptr);
