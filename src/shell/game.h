// The Game: the engine's only App, plugged in through the three start-up hooks. It owns the
// per-game reset and the frame; all game state is global in the modules that own it.
#pragma once
#include <cstdint>

#include "engine/app.h"

class Game : public App {
public:
    Game();
    void ResetCounters() override;  // GameInit
    void CountFrame() override;     // GameTick
    void Frame() override;          // GameFrame
    void RequestQuit() override;    // GameExit
};

extern int32_t HumanPlayerId;

void GameInit();
void GameTick();
void GameFrame();
void GameExit();
