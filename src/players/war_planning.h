// The computer players' wars: once a year on the planning turn a computer player may pick an
// enemy world to attack or capture and sends as many of its best ships (and its ally's) as the
// world calls for. The human player and an ally agree on joint targets through the same fields.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;

// The yearly choice of a war target, then the attack planning. Also keeps the player's attack
// notes tidy (for the human player too).
void AiChooseWarTarget(Player* player);
// Gives the war target's mission to the best ships needed; the number of the player's own ships
// given it. joint: answering the ally's proposal; weak: the target looked weakly defended.
int32_t AiPlanAttack(Player* player, int32_t joint, int32_t weak);
// The human player proposes the target of one of its units' missions of that kind to its ally.
void ProposeJointTarget(Player* player, SpaceObject* unit, int32_t kind);
// A computer player joins its ally's target: the number of its ships on it, 0 when it will not.
int32_t CommitShipsToJointTarget(Player* player, int32_t star, int32_t kind);
