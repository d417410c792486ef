// What a player can build best: the best known item type of the class of a given code (drives,
// generators, computers, hulls, spacedocks), the assault pod it can build, the weapon that
// replaces one made obsolete, and the next ship name. Designs, genesis, refits and the world
// governors ask it.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// The code of the best known item of the class of code's item; code itself when nothing was
// found (found then 0), none for a code that names no item (found untouched). A rating is the
// technology's level value plus its age, and 1 more for an "Adv" technology; of equal ratings the
// first wins unless the later one is the item asked about.
const char* BestTechOfKind(const Player* player, const char* code, int32_t* found);
const char* BestGeneratorCode(const Player* player);
const char* BestDriveCode(const Player* player);
const char* BestComputerCode(const Player* player);
// "TAPo" once the player knows teleporting pods, else "AsPo".
const char* BestAssaultPodCode(const Player* player);
// The code to fit in place of code at a refit: code itself while it is not obsolete, the newest
// known weapon that supersedes an obsolete one, the best pod or item of its class; none when
// the code names no item, is unknown, or nothing replaces it.
const char* ChooseWeaponCode(const Player* player, const char* code);
// The ordnance code a launcher type (by serial index) should carry on the unit: a draw from the
// research state's candidate lists in the launcher's order of preference; "PaRo" when no list
// offers one, the launcher is unknown or the player has no research.
const char* BestPackRocketCode(const Player* player, int32_t launcherIndex, const SpaceObject* unit);
// The next name of a ship-name list (a list number past the lists means list 0), the counter
// wrapping to 0 at the list's size or past it; none when the list is empty.
const char* NextStarshipName(Player* player, int32_t category);
