// The engine's configuration and run state: what the game sets before any window exists, the
// installation folder, activation and stopping flags, and the archive the game reads.
// Written by the program entry and the game's start-up hooks, read by every engine module.
#pragma once
#include <cstdint>
#include <string>

extern std::string WindowTitle;
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t FrameRowBytes;
extern int32_t FrameBytes;
extern int32_t FullScreen;
extern uint16_t IconId;
extern std::string VersionText;
extern std::string NoticeText;

extern std::string InstallFolder;
extern uint32_t WindowActive;
extern uint32_t EngineStopping;
extern uint32_t TimerLive;
extern uint8_t NeverActivated;

// The archive the engine loads items from; empty until the game or AppInit sets it.
extern std::string ArchivePath;

void SetScreenWidth(int32_t width);
void SetScreenHeight(int32_t height);

// The game's start-up hooks, called in this order: configure by the program entry when no
// window title is set yet, create before the window exists, load resources once the display is
// up; and destroy, first thing at shutdown, which ends the game in its own order so that nothing
// of it is left to the static destructors. The game registers them before the engine starts;
// engine tests register a test game. A hook left empty is skipped.
struct GameHooks {
    void (*configure)() = nullptr;
    void (*create)() = nullptr;
    void (*loadResources)() = nullptr;
    void (*destroy)() = nullptr;
};
extern GameHooks RegisteredGame;
void RegisterGameHooks(const GameHooks& hooks);
