// Genesis: the players of a new game once its galaxy exists: the Dealer, the human and the
// computer players with their icon sets, portraits and ship-name lists, the philosophies balanced
// by the computer skill, and their starting technologies. The new-game build calls it.
#pragma once
#include <cstdint>

constexpr int32_t MaxGenesisPlayers = 9;

// What genesis drew for each player id (the human's are its choices; the Dealer's list is 0).
struct GenesisDraws {
    int32_t iconSet[MaxGenesisPlayers] = {};
    int32_t portrait[MaxGenesisPlayers] = {};
    int32_t nameList[MaxGenesisPlayers] = {};
};

// Steps with re-seeds from the galaxy seed before each: draws, players, philosophies, home worlds,
// starting technologies and starting units. Needs an empty player table and PlayerCount set.
void Genesis();
// The draws of the last Genesis.
const GenesisDraws& LastGenesisDraws();
// Icon sets, portraits and name lists without repeats while some are free: once every one is
// taken the marks are cleared and the draws go on, so games of many players end.
GenesisDraws DrawGenesisChoices(int32_t playerCount, int32_t iconSets, int32_t nameLists);
class Player;
class World;
// A home world for every civilization, the human's in "Sol" when a star has that name: its size
// by the computer skill, full or nearly, its starting cash, the player's focus and hook on it.
void CreateHomeWorlds();
// The home world's generator and computer, its spacedock, one piece of equipment and a scout
// carrying the same equipment.
void GiveStartingUnits(Player* player, World* home);
// Starting cash: 2000, the human + 1000 with the Starship advantage and + (4 - raw skill) x 1000,
// a computer + 1000 with that advantage and + raw skill x 1000.
int32_t StartingCash(const Player* player);
// Moves computer philosophies toward the human's by the computer skill tier.
void BalancePhilosophies();
