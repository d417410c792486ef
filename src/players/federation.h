// Civilizations merging: one absorbs another whole, by federation or by conquest, taking its units,
// technologies, cash, artifacts, knowledge and noted attacks; and the sharing of what one player
// knows with another, the knowledge a capture yields, and the use of invincibility at war. The
// Union transition, surrender and the invasion of a last world call these.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// The player absorbs player absorbedId: federation 1 forms a federation, anything else conquers (2
// when the absorbed race surrendered).
// The absorbed race then leaves the game.
void FormFederationOrConquer(Player* player, int32_t absorbedId, int32_t federation);
// The player learns the star systems, worlds and wormholes the other knows and meets every race
// the other has met.
void ShareKnowledgeOfPlayer(Player* player, int32_t otherId);
// The player notes quietly the attacks the other had noted against systems now its own or its
// ally's, by attackers it is hostile to.
void TakeOverAttackNotes(Player* player, int32_t otherId);
// The player learns every star system the other owns and its world; unless recursing, so does
// the player's ally.
void RevealSystemsOfPlayer(Player* player, int32_t otherId, int32_t recursing);
// The player captured the unit: it may learn one of the item types it carries and lacks.
void DiscoverKnowledge(Player* player, const SpaceObject* unit);
// At war: the player's "Invi" artifacts go on its normal worlds (a human's only with the artifact
// automation on).
void UseInvincibilityOnWorlds(Player* player);
