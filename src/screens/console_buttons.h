// The console's row of page buttons: one shared handler, told apart by the index in each
// button's user value, which opens the game's pages and popups (Star Map, diplomacy, research,
// the focus unit's popups...). The console page places them; the index fixes page, availability
// and help text.
#pragma once
#include <cstdint>

struct Button;

constexpr int32_t ConsoleButtonIndexCount = 19;

// Handler, index, the "btnnorm" and "btnact" pictures and an empty tooltip.
void MakeConsoleButton(Button* button, int32_t index);
// The page the index opens (0 for none).
int32_t ConsoleButtonPage(int32_t index);
// 0 unavailable, 1 available, 2 flashing.
int32_t ConsoleButtonState(int32_t index);
const char* ConsoleButtonHelp(int32_t index);
