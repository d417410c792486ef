// The game's keyboard layer: every page offers each event here first. Immediate keys (tips, help,
// quick save, pointer) act on release; while the text input line runs it takes every event;
// otherwise every key release is consumed and runs the game's shortcuts, and key presses go on
// to the page.
#pragma once
#include <cstdint>

// Draws the navigation marks of every player's units, not only the human player's.
extern uint8_t DebugDisplay;

// 1 when the event is consumed and the page must not act on it. The key is LastKeyCode's.
uint32_t KeyCommand(uint32_t type);

// The fire command of the X key: the focus unit fires its selected weapon while it is the unit
// the battle waits on (the weapon's result); else, unless checkOnly, a battle the cycle holds
// without manual fire gets its battle flag. 0 without a focus unit.
uint32_t FireFocusWeapon(int32_t checkOnly);
