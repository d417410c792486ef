// The unit bookkeeping of a player: adding and removing its starships, freighters, colony ships
// and worlds (with the presence counts, the built/lost table, the unit cycle and the focus), the
// hand-over of a fallen civilization's ships to its ally, and the view hook. Unit constructors
// and destructors, captures, genesis and the main screen call these.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
struct Destination;

// Sets the ship's owner, lists it and counts it as built for its hull class; the human's second
// starship raises its tip. Nothing for none.
void PlayerAddStarship(Player* player, SpaceObject* ship);
void PlayerRemoveStarship(Player* player, SpaceObject* ship);
void PlayerAddFreighter(Player* player, SpaceObject* freighter);
void PlayerRemoveFreighter(Player* player, SpaceObject* freighter);
void PlayerAddColonyShip(Player* player, SpaceObject* colonyShip);
void PlayerRemoveColonyShip(Player* player, SpaceObject* colonyShip);
// The player's fighter groups: the list, the unit cycle, presence and focus.
void PlayerAddFighter(Player* player, SpaceObject* fighter);
void PlayerRemoveFighter(Player* player, SpaceObject* fighter);
// A world joins: each controlled star system goes to whichever world of the player lies nearer,
// the player getting 10 per unit of distance saved.
void PlayerAddWorld(Player* player, SpaceObject* world);
// A world leaves. Unless only its owner changes, a player left without worlds hands its ships to
// its ally's first live world (not while the game is torn down); without one they fight on alone.
void PlayerRemoveWorld(Player* player, SpaceObject* world, int32_t ownerChangeOnly = 0);
// The player's starships that are not stranded.
int32_t ReadyStarshipCount(const Player* player);
// The player's focus unit; the old focus becomes the previous one.
void SetPlayerFocusUnit(Player* player, SpaceObject* unit);
// The player's view hook: the object or place the view follows.
void SetHook(Player* player, const Destination& destination);
// An object that goes away leaves no player's hook naming it (the place stays).
void ForgetHookedObject(const SpaceObject* object);

// The player's unit count per star system: an entry at the first unit, gone with the last. The
// date unit ticks the units of the systems listed.
void PlayerPresenceAdd(Player* player, int32_t star);
void PlayerPresenceRemove(Player* player, int32_t star);
void PlayerPresenceMove(Player* player, int32_t fromStar, int32_t toStar);
