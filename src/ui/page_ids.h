// The ids every page and popup of the game registers under, in one place so that the pages that
// open one another agree on them.
#pragma once
#include <cstdint>

enum PageIdValue : int32_t {
    GameMenuPageId = 1,
    NewGamePageId = 2,
    StarMapPageId = 3,
    MainViewPageId = 4,
    ConsolePageId = 5,
    OverlayPageId = 6,
    ViewOptionsPageId = 10,
    WeaponsPageId = 17,
    CommunicationsPageId = 20,
    GameOptionsPageId = 22,
    DiplomacyPageId = 23,
    GameOverPageId = 26,
    SaveGamePageId = 28,
    LoadGamePageId = 29,
    AboutPageId = 33,
};
