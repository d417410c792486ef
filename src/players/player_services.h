// The unit bookkeeping of a player: adding and removing its starships and worlds, its focus unit
// and view hook. Unit constructors and destructors, genesis and the main screen call these.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
struct Destination;

// Sets the ship's owner, lists it and counts it as built for its hull class; nothing for none.
void PlayerAddStarship(Player* player, SpaceObject* ship);
void PlayerRemoveStarship(Player* player, SpaceObject* ship);
void PlayerAddWorld(Player* player, SpaceObject* world);
void PlayerRemoveWorld(Player* player, SpaceObject* world);
// The player's focus unit; the old focus becomes the previous one.
void SetPlayerFocusUnit(Player* player, SpaceObject* unit);
// The player's view hook: the object or place the view follows.
void SetHook(Player* player, const Destination& destination);

// The player's unit count per star system: an entry at the first unit, gone with the last. The
// date unit ticks the units of the systems listed.
void PlayerPresenceAdd(Player* player, int32_t star);
void PlayerPresenceRemove(Player* player, int32_t star);
void PlayerPresenceMove(Player* player, int32_t fromStar, int32_t toStar);
