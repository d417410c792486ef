// The starship name lists, one per name category of the New Game page, and the line reader for
// the game's plain-text files. The player's own "namelist.txt" in the installation folder takes
// the place of the last category, "Name starships using my list".
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int32_t ShipNameListSlots = 9;
// The category a valid "namelist.txt" fills.
constexpr int32_t PlayerNameList = 8;
constexpr int32_t ConfigLineSize = 256;
constexpr int32_t MinListNames = 10;
constexpr int32_t MaxListNames = 50;
constexpr int32_t MaxListNameLength = 10;

// The names of each category, in list order.
extern std::vector<std::string> ShipNameLists[ShipNameListSlots];

// The next line of the file into buffer (ConfigLineSize bytes) without its line break: empty
// lines and lines beginning "//" are skipped, a longer line arrives in pieces. 0 at the end.
int32_t ReadConfigLine(FILE* file, char* buffer);
// Reads "namelist.txt" from the folder (with its trailing slash): 10 or more names, each cut to
// 10 characters, the first 50 kept, replace the player's list. Returns whether it did.
bool LoadShipNameLists(const std::string& folder);

// Loads the archive's "names" lists once into the categories the player's own file left empty.
void LoadShipIcons();
// New random orders of every list: entry j of a list's order is the name drawn for position j.
void ShuffleShipNames(uint32_t seed);
// The name at that position of the list's order; empty for a list or position that has none.
const char* PickShipName(int32_t position, int32_t list);
