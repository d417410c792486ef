// The Dealer: player 0, who runs the pirates. It has no research state and no relations; its
// raids and its own periodic step build on this record. Genesis and the loader make it first.
#pragma once
#include <cstdint>

#include "players/players.h"

class Dealer : public Player {
public:
    explicit Dealer(int32_t speakerStyle);
    // Every site goes with the Dealer.
    ~Dealer() override;
};

// Constructs player 0; must be the first player made.
Dealer* DealerInit(int32_t speakerStyle);
