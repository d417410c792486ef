// What a player can build best: the best known item type of the class of a given code (drives,
// generators, computers, hulls, spacedocks). Designs, genesis and the world governors ask it.
#pragma once
#include <cstdint>

class Player;

// The code of the best known item of the class of code's item; code itself when nothing was
// found (found then 0), none for a code that names no item.
const char* BestTechOfKind(const Player* player, const char* code, int32_t* found);
const char* BestGeneratorCode(const Player* player);
const char* BestDriveCode(const Player* player);
const char* BestComputerCode(const Player* player);
// The next name of a ship-name list (a list number past the lists means list 0); none when the
// list is empty.
const char* NextStarshipName(Player* player, int32_t category);
// The code a player now uses in place of a type of its design: the code itself while the type
// is not obsolete, else its successor; none when the type is unknown or has no successor yet.
const char* ChooseWeaponCode(const Player* player, const char* code);
