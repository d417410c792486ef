// The research part of a player's date-unit update: the research prompt flag of the human, and
// once a month, for a player with worlds, the research step and the low-research flag.
#pragma once

class Player;

void PlayerResearchUpdate(Player* player);
