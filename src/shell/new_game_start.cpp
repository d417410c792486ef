// The new-game build that the "Start a New Game!" button runs.
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"

namespace {

// The players' units go before the players, whose lists point at them.
void EndRunningGame() {
    if (GetPlayerIdLimit() <= 0) return;
    for (int32_t p = 0; p < GetPlayerIdLimit(); ++p) {
        const Player* const player = GetPlayer(p);
        if (!player) continue;
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) AddToDeleteList(PlayerStarshipAt(player, i));
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) AddToDeleteList(PlayerWorldAt(player, i));
    }
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    DeleteAllPlayers();
}

}  // namespace

void NewGame() {
    EndRunningGame();
    ResetForNewGame();
    GalaxySeed = SeedRandomFromTime();
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
    Genesis();
    GameStarting = 1;
}
