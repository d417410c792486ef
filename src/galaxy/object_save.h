// Block 2 of the saved game: every space object as a 4-byte header and a body, the numbering of
// the object list that every later block's references use, and the load factory that makes (or
// finds) the object for each header. The saved-game frame calls the block functions.
#pragma once
#include <cstdint>

class SpaceObject;

// The header's player count, set by the saved-game frame before the blocks are read: every owner
// and portrait in the blocks lies below it.
extern int32_t SavedPlayerCount;
constexpr int32_t MaxSavedPlayers = 10;

// Empties SpaceObjectList and numbers the planets, suns, stars and wormholes; with all (saving)
// also every object of the star systems and of the two deletion lists.
void BuildObjectList(int32_t all);
// The object that receives a saved body, by the header's letter; none for a letter or a header
// that names nothing that exists.
SpaceObject* CreateObjectForLoad(const uint8_t header[4]);
// Each class registers the creator of its letter: a new object with every part its saved body
// can name (or an existing one it finds), none when the header names nothing valid.
using LoadCreator = SpaceObject* (*)(const uint8_t header[4]);
void SetLoadCreator(char letter, LoadCreator creator);
// After the star systems are read: an object the blocks numbered but no system list or deletion
// list holds goes on the pending-deletion list, so nothing the file made is left unowned.
void AdoptUnownedObjects();
// After the last block, once the players exist again: every numbered object and every star
// belongs to the pirates (0) or to an existing player. False refuses the saved game.
bool CheckLoadedObjectOwners();
