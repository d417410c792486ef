// The Dealer: player 0, who runs the pirates. It has no research state and no relations; its
// state is the site list of pirate_raids. Genesis and the loader make it first.
#pragma once
#include <cstdint>

#include "players/players.h"

class Dealer : public Player {
public:
    explicit Dealer(int32_t speakerStyle);
    // Every site goes with the Dealer.
    ~Dealer() override;
    // DealerPeriodicUpdate.
    void PeriodicUpdate() override;
};

// Constructs player 0; must be the first player made.
Dealer* DealerInit(int32_t speakerStyle);
// Once a month: freighters for sites long without one, home freighters raised to their owner's
// best level, and at most two placements of freighters or pirates in all. Every call the
// players' target and hail upkeep.
void DealerPeriodicUpdate(Player* dealer);
