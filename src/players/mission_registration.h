// A player's bookkeeping of its units' missions: registering and unregistering a unit on a target
// of the player's mission-target table, handing a captured starship with its mission to the
// captor, letting a computer ally re-decide its units on a dropped war target, and the world a
// unit should return to. Commanders and missions call these.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
class World;
struct Destination;

// The key of the unit's new registration (kinds 2 to 8; never for the Dealer); 0 when nothing was
// registered. newOwner is the captor's id while a capture moves the unit, else 0.
int32_t PlayerAddMissionTarget(Player* player, SpaceObject* unit, int32_t kind, const Destination& target,
                               int32_t newOwner);
// Unregisters the unit; outside a capture its service plan is emptied too.
void PlayerRemoveMissionTarget(Player* player, SpaceObject* unit, int32_t kind, int32_t key, int32_t newOwner);
// A captured starship keeps its mission: its registration and the unit move to the new owner.
void TransferStarship(Player* former, SpaceObject* unit, int32_t newOwner);
// A computer player whose human ally gave up their shared target re-decides its one or two units there.
void RedecideTargetUnits(Player* player, int32_t key, int32_t kind);
// The world the unit should go back to: the one where it stands when that serves, else the
// cheapest by distance, repair output or room for people; none without worlds (or, with
// nearLimit, when the unit is already that close to the world where it stands).
World* ChooseReturnWorld(Player* player, SpaceObject* unit, int32_t nearLimit, int32_t wantRepair, int32_t wantPeople);
