// The human player's focus unit: the starship, world, fighter or freighter the main screen's
// popups and console buttons command, the unit that had the focus before it, and the view hook
// that marks a target or place. Kept in the human player's record; the main view's clicks and
// the event line's centre button change them, the console and popups read them.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
class Starship;
class World;
struct Destination;

// The focus unit while it is a live object; a dead one gives way to the first live unit.
SpaceObject* GetFocusUnit();
// The human's focus unit as a starship or as a world; none when it is not one (or no human plays).
Starship* HumanFocusShip();
World* HumanFocusWorld();
// The previous focus unit while it is still live and the human player's.
SpaceObject* GetPreviousFocusUnit();
// A unit that may not take the focus gives it to the first live unit; a city to its world. The
// old focus becomes the previous one; the solar view follows the new one.
void SetFocusUnit(SpaceObject* unit);
// Forgets both (a new game or a load).
void ClearFocusUnits();
// The player's focus unit while live; else its first live starship, world or fighter group.
SpaceObject* FirstLiveUnitOf(const Player* player);
// FirstLiveUnitOf the human player.
SpaceObject* FirstLiveUnit();
// An own live object that may take the focus: one with components, a city, freighter or colony
// ship, or a bomb.
int32_t IsSelectableOwnUnit(const SpaceObject* object);
// The human player's hook, none without a human player. An object that died or was hidden is
// replaced by what now stands at the hooked place; a vessel's place is brought up to date.
Destination* GetPlayerHook();
// A hook on a vessel takes the vessel's place and star again.
void FollowHookedVessel(Destination* hook);
inline Destination* GetHookedObject() { return GetPlayerHook(); }
// Moves the human player's hook; a place without an object and without a star is ignored.
void SetHumanHook(const Destination& destination);
