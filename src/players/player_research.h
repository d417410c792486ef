// The research part of a player's date-unit update: the research prompt flag of the human, and
// once a month, for a player with worlds, the research step and the flags saying whether its
// research falls behind or runs well ahead of its age; the human hears when it and its ally could
// federate.
#pragma once
#include <cstdint>

class Player;

// hostile: the opponents in the player's hostility set (no head start for research then).
void PlayerResearchUpdate(Player* player, int32_t hostile = 0);
// Whether a normal world of the player with a governor builds, plans or queues an item of one of
// the codes or of the class: what keeps a governor's building wish standing.
bool PlayerBuildsItemOf(const Player* player, const char* const codes[2], const char* className);
