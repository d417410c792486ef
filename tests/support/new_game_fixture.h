// What the tests that start games over a generated galaxy share: the New Game choices genesis
// reads, short ship-name lists it can draw from, the start of a game on the booted engine, its
// computer players, and the end of such a game.
#pragma once
#include <string>
#include <vector>

#include "engine/text_box.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/game.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/attention_cycle.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "ui/page_manager.h"
#include "support/headless.h"

namespace testgame {

// Every speaking style allowed.
inline void AllowEverySpeakerStyle() {
    const uint8_t allowed[SpeakerStyleCount] = {1, 1, 1, 1, 1};
    SetAllowedSpeakerStyles(allowed);
}

// Two names in every list: "N<list>x" and "N<list>y".
inline void ShortShipNameLists() {
    for (int32_t list = 0; list < ShipNameListSlots; ++list)
        ShipNameLists[list] = {"N" + std::to_string(list) + "x", "N" + std::to_string(list) + "y"};
}

// A galaxy of that many civilizations generated from the seed, and genesis on it (the booted
// game's New Game choices otherwise as they stand).
inline void GenerateGame(int32_t civilizations, uint32_t seed) {
    SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
    GalaxySeed = seed;
    GenerateGalaxy(nullptr);
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
    Genesis();
}

// Starts a game of that many civilizations over the galaxy seed in the booted game.
inline bool StartBootedGame(int32_t civilizations, uint32_t seed) {
    headless::StepFrames(2);
    HideTextBox();
    ResetForNewGame();
    GenerateGame(civilizations, seed);
    return true;
}

// Boots the real game headless and starts a game of that many civilizations over the galaxy
// seed; false when the boot fails.
inline bool BootCivilizationGame(int32_t civilizations, uint32_t seed) {
    return headless::BootGame() && StartBootedGame(civilizations, seed);
}

inline bool BootTwoCivilizationGame(uint32_t seed) { return BootCivilizationGame(2, seed); }

// Boots the real game headless with a fresh temporary installation folder for the files it
// writes, and starts a game of that many civilizations over the galaxy seed; false when the boot
// or the folder fails.
inline bool BootGameInTempFolder(int32_t civilizations, uint32_t seed) {
    return headless::BootGame() && headless::UseTempInstallFolder() && StartBootedGame(civilizations, seed);
}

// The ids of the first computer players, at most count of them.
inline std::vector<int32_t> ComputerPlayers(size_t count) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < GetPlayerIdLimit() && ids.size() < count; ++id)
        if (GetPlayer(id) && id != HumanPlayerId) ids.push_back(id);
    return ids;
}

// The players' units go first (twice: the parts they give up are deleted next), then the players
// and the galaxy.
inline void EndStartedGame() {
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        const Player* const player = GetPlayer(p);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) AddToDeleteList(PlayerStarshipAt(player, i));
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) AddToDeleteList(PlayerWorldAt(player, i));
    }
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    DeleteAllPlayers();
    ResetGalaxy();
}

}  // namespace testgame
