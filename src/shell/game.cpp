#include "shell/game.h"

#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/music.h"

int32_t HumanPlayerId = 1;

Game::Game() {
    AppInit(20, 0);
    GameInit();
}

void Game::ResetCounters() { GameInit(); }
void Game::CountFrame() { GameTick(); }
void Game::Frame() { GameFrame(); }
void Game::RequestQuit() { GameExit(); }

void GameConfigure() {
    WindowTitle = "Quorvane";
    SetScreenWidth(800);
    SetScreenHeight(600);
    SetMusicEnabled(0);
    FullScreen = 1;
    IconId = 101;
    VersionText = "Version 3.5";
}

void GameCreate() {
    ArchivePath = InstallFolder + "demo.ga";
    TheApp = new Game();
}

void GameLoadResources() {}

void GameInit() {
    AppResetCounters();
    CalendarStartYear = 2200;
}

void GameTick() { AppCountFrame(); }

void GameFrame() {
    // The translator ticks ten times a second: every frame at 10 fps, even frames otherwise.
    if (FramesPerSecond == 10 || (FrameCount & 1) == 0) TranslateInput(InputTick, DevicePointer, 0);
    while (PopInputEvent()) {
    }
    TheApp->CountFrame();
    AppFrame();
}

void GameExit() { AppRequestQuit(); }
