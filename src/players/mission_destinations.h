// The human player's list of important mission destinations: debris worth salvaging, unexplored
// wormholes, star systems under attack, its stranded ships and its systems raided by pirates. It is
// rebuilt lazily when the player, the date or the change stamp moves; whatever changes the picture
// (debris left, seen or taken; attack notes) raises the stamp. The navigation popup, the mission
// targets popup and the star drawing read it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/growable_arrays.h"

class Player;
class SpaceObject;

enum DestinationKind : int32_t {
    DestinationDebris = 0,
    DestinationWormhole = 1,
    DestinationAttackedSystem = 3,
    DestinationStrandedShip = 4,
    DestinationPirateRaid = 5,
};

// Parallel lists, one entry per destination: the kind, the value (an object, or for an attacked
// system its star index) and, for an object, its registry serial, so a destination whose object
// has gone since the build is never read.
struct MissionDestinationLists {
    PtrList kinds{};
    PtrList values{};
    PtrList serials{};
};

extern MissionDestinationLists MissionDestinationList;
// Raised by every change that the list must show; a build remembers the stamp it saw.
extern uint32_t DestinationChangeStamp;
// The player id the list was built for; the saved games carry it.
extern uint32_t DestinationCachedPlayer;

void TouchDestinationList();
// Empties the list and forgets the cache keys, so the first use builds it (a new game, a load).
void ResetDestinationLists();
// 1 when it rebuilt the list for the human player; 0 without one, or when the player, the date and
// the change stamp are those of the last build.
int32_t BuildDestinationList();
int32_t DestinationCount();
// The destination's object, or none: out of range, or an object that no longer exists. A star
// system stands for itself by its world, else by its sun: the star's map marker lies in the galaxy
// record and would give the galaxy's index as its star.
SpaceObject* DestinationObject(int32_t i);
// The destination's text, cut to size; empty out of range. An empty text raises the change stamp,
// so the next build drops the stale entry.
void DestinationText(int32_t i, char* text, size_t size);
// Parsecs from the destination's star to the given star; 0 out of range or when it has no star.
int32_t DestinationDistance(int32_t i, int32_t star);
// After bringing the list up to date: 1 when a destination's object lies in that star system.
int32_t IsDestination(int32_t star);

// What a pirate may tell a player to be left alone: where a civilization's worlds are, unseen
// debris, unknown wormholes. Each entry keeps its object's registry serial.
enum PirateSecretKind : int32_t { PirateSecretDebris = 0, PirateSecretWormhole = 1, PirateSecretCivilization = 2 };
struct PirateSecretLists {
    PtrList kinds{};
    PtrList values{};
    PtrList serials{};
};
extern PirateSecretLists PirateSecretList;

// Fills the list for the player; the number of entries (0 without a player). A player who has
// not met every civilization is offered only civilizations.
int32_t BuildPirateSecrets(Player* player);
void PirateSecretText(int32_t i, char* text, size_t size);
// The player learns the secret; the destination list is marked stale.
void ApplyPirateSecret(int32_t i, Player* player);
// A secret drawn from the list is told (its text) and learnt: 1, or 0 with nothing to tell and
// the text untouched.
int32_t OfferPirateSecret(Player* player, char* text, size_t size);
