// The top menu: the picture buttons in the top-right corner of every full page that open the
// view options menu, the game menu and the help page. The main view, the Star Map, the diplomacy
// screen and the front-end pages make them.
#pragma once
#include <cstdint>

struct Button;

// menu 0 view options, 1 game menu, 2 help; kept in the button's user value.
void MakeTopMenuButton(Button* button, int32_t menu);

// The four buttons of the top-right corner (view options, game menu, help, minimise), appended
// at the tail.
void AppendTopMenuButtons(Button**& tail);
