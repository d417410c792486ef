#include "players/dealer.h"

#include <memory>

#include "players/pirate_raids.h"

Dealer::Dealer(int32_t speakerStyle) : Player(0, 0, speakerStyle, 0, 1) {}

Dealer::~Dealer() { ClearPirateRaids(); }

Dealer* DealerInit(int32_t speakerStyle) {
    auto dealer = std::make_unique<Dealer>(speakerStyle);
    Dealer* const made = dealer.get();
    AdoptPlayer(std::move(dealer));
    return made;
}
