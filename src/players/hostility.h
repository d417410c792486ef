// Whom a player treats as an enemy, how it regards a unit, first meetings between
// civilizations, the withdrawal requests players make of each other and the contact blocks that
// stop a player taking hails from a place for a while.
#pragma once
#include <cstdint>

class SpaceObject;
class Player;
struct Relations;

// 1 when the player must treat the unit as an enemy: a live unit out of limbo of another owner,
// when the player has no relations, the owner is the Dealer, or the relation toward the owner
// (the hostility flag reading as war) is below Neutral; unless the player has asked the owner's
// units to leave the unit's system and lets them go.
int32_t IsHostileUnit(const Player* player, const SpaceObject* unit);
// 3 own unit, 2 the owner is an ally, 1 neutral, 0 anything else (a Union too) or not live.
int32_t UnitStanceToward(const Player* player, const SpaceObject* unit);
// The relations' owner meets player for the first time: Unknown becomes Rival on the owner's side,
// the race counts as met and first-contact trust is rolled. Nothing once they have met.
void FirstEncounter(Relations* relations, int32_t player, int32_t isRecursive = 0, const SpaceObject* object = nullptr);

// The player asks opponent's units to leave the star system: their ships there are told to go.
void RequestWithdrawal(Player* player, int32_t opponent, int32_t star);
void RequestWithdrawalOfUnit(Player* player, const SpaceObject* unit);
// The requests made of opponent are dropped, and the player's ships it told to leave the
// opponent's systems stay.
void CancelWithdrawalRequests(Player* player, int32_t opponent);

// Whether another existing player has asked the owner's units to leave the star system.
int32_t IsTargetedByOthers(int32_t ownerId, int32_t star);

// 0 for no unit or a blocked (owner, star) pair, whether or not its date has passed.
int32_t IsContactAllowed(const Player* player, const SpaceObject* unit);
// Blocks the unit's (owner, star) pair for months x 5 + Random(months x 5 + 1) date units;
// months 0 counts as 12. A pair blocked already gets the new date.
void BlockContact(Player* player, const SpaceObject* unit, int32_t months);

// The tradable lists the players' trade offers draw from go stale when the player discovers a
// technology, or for everyone when the galaxy changes hands; these bring them up to date.
void InvalidatePlayerTradeLists(Player* player);
void InvalidateTradeLists();
// A world was founded or taken over, or a pirate raid site came or went: GalaxyChangeCount rises
// and every player's tradable lists go stale.
void NoteGalaxyChange();
