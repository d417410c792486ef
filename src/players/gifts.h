// Deals that move goods between players: cash, a technology, a star system controlled by one of
// the giver's worlds, and the swap of star charts. A gift makes the receiver grateful and clears
// the small grievances between the two. Demands, dialogue statements and pacts carry out their
// agreements through these.
#pragma once
#include <cstdint>

class Player;

// At most all the giver's cash; unless quiet, the receiver's trust rises by 360 x (amount / 500
// held to 1..2, from the amount asked) and the giver's by half that.
void GiveCash(Player* giver, int32_t receiverId, int32_t amount, int32_t quiet);
// The receiver learns the technology; deal selections naming it are cleared; the cash rides along
// quietly. Unless quiet, 720 trust for the receiver and 360 for the giver.
void GiveTechnology(Player* giver, int32_t receiverId, const char* code, int32_t cash, int32_t quiet);
// A system of the giver's without a world of its own, controlled by one of its worlds, passes to
// the receiver's nearest normal world; nothing (not even the cash) when it cannot. Unless quiet,
// 900 trust for the receiver and 450 for the giver.
void GiveStarSystem(Player* giver, int32_t receiverId, int32_t star, int32_t cash, int32_t quiet);
// The two learn each other's star systems (and, unless recursing, each the other's ally's).
void ExchangeStarCharts(Player* player, int32_t otherId, int32_t recursing);
