// Small buttons shared by the main screen and the front-end pages: the game-speed button of the
// console and the minimise button of every full page's top bar. Each gives a Button its handler
// singleton; the speed setup can be called again to refresh the button.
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
