// Small buttons shared by the main screen and the front-end pages: the game-speed button of the
// console, the minimise button of every full page's top bar, "Load Defaults" of the New Game and
// Game Options pages and the "Done" that leaves a page for the last game view. Each gives a
// Button its handler singleton; the speed setup can be called again to refresh the button.
#pragma once

#include <cstdint>

struct Button;
struct RlsRay;

// User value = GameSpeed; available (colour 0, flags 0) while a game is in progress, else dark grey.
// The two trailing arguments are unused by the console.
void SetupGameSpeedButton(Button* button, const RlsRay* picture, int32_t, int32_t);
void AttachMinimizeHandler(Button* button);
// The main view, the star map or the diplomacy screen is up: the console's buttons act.
bool MainPageShown();
// "Load Defaults": reads the settings file again and reopens the New Game or Game Options page,
// whichever is shown, so that every button shows the loaded values.
void AttachLoadDefaultsHandler(Button* button);
// "Done" in aqua: back to the last game view, the main view or the Star Map.
void DoneButtonSetup(Button* button);
