// Which planets a player is already settling, and the advisors' colony hint: a planet is taken
// once a colony ship of the player flies to it, a world of the player holds a colony order for
// it, or a colony ship for it waits in a world's queue. The best-planets list, the advisors and
// the computer players' colony choices ask it.
#pragma once
#include <cstdint>

class Player;

// Set by the human's colony-ship decision when it could afford a ship for a good target; read
// by the advisors.
extern uint32_t ColonyAdviceFlag;

// Nonzero when the player's live colony ships, pending colony orders or queued colony ships
// target the planet record.
int32_t IsColonyTargetTaken(const Player* player, int32_t planetIndex);
