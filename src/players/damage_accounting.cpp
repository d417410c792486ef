/*
 * Scales a loss by severity, then adds it to one player's relations, where the sums live.
 */
#include "players/damage_accounting.h"

#include "players/players.h"
#include "players/relations.h"

namespace {

// An amount of 10 gives 20 at severity 1, 30 at 2, and stays 10 at 0 or 3.
int32_t Weighted(int32_t amount, int32_t severity) {
    if (severity == 1) return amount * 2;
    if (severity == 2) return amount * 3;
    return amount;
}

}  // namespace

// Hands over the victim's relations only; the dealer's side is booked through AddDamageDealtTo.
void AddDamageTakenFrom(Player* player, int32_t opponent, int32_t amount, int32_t severity) {
    if (player && player->relations) IncreaseDamageTaken(player->relations.get(), opponent, Weighted(amount, severity));
}

void AddDamageDealtTo(Player* player, int32_t opponent, int32_t amount, int32_t severity) {
    if (player && player->relations) IncreaseDamageDealt(player->relations.get(), opponent, Weighted(amount, severity));
}
