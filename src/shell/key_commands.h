// The game's keyboard layer: every page offers each event here first. While the text input line
// runs it takes every event; the game's shortcuts come with the game shell.
#pragma once
#include <cstdint>

// 1 when the event is consumed and the page must not act on it.
uint32_t KeyCommand(uint32_t type);
