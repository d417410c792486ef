// The Game: the engine's only App, plugged in through the three start-up hooks. It owns the
// per-game reset, the resource loading at start-up and the frame (game_frame.cpp); all game
// state is global in the modules that own it.
#pragma once
#include <cstdint>

#include "engine/app.h"

struct RLSprite;

class Game : public App {
public:
    Game();
    void ResetCounters() override;  // GameInit
    void CountFrame() override;     // GameTick
    void Frame() override;          // GameFrame
    void RequestQuit() override;    // GameExit
};

// The player at the keyboard: 1 for the whole run.
extern int32_t HumanPlayerId;
// Character widths of the fonts of slots 1, 0 and 2, for popups that lay out text by hand.
extern int32_t TinyFontWidth;
extern int32_t TinyFont0Width;
extern int32_t StdFontWidth;

// Hands the game to the engine before it starts: the three start-up hooks, and the button sounds
// and maneuver icons the interface layer draws through.
void RegisterGame();
// The start-up hooks.
void GameConfigure();
void GameCreate();
// Ends whatever game is running and frees the Game, before the program returns.
void GameDestroy();
void GameLoadResources();

void GameInit();
void GameTick();
void GameFrame();
void GameExit();
// A galaxy with players exists and its game has not ended.
bool IsGameInProgress();

// Asks "Do you really wish to exit the game?" (or opens the Save Game popup for an unsaved game).
void ConfirmExit();
// The F9 key and the Game Options page: the software pointer on or off.
void ToggleSoftwarePointer();
// Registered with the music layer: switching channel 0 on starts its first track.
void GameMusicChannelCallback(int32_t channel);
