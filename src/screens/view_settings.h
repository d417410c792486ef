// View settings of the main screen that the player's defaults keep: menus that open on hover,
// the floating damage texts, and one view word the settings file and saved games carry.
#pragma once
#include <cstdint>

extern uint8_t HoverMenus;
extern uint8_t FloatingTextHidden;
extern uint32_t MainViewSetting;
// The star map follows the focus unit (F2 on the star map).
extern uint8_t StarMapAutoCenter;
// Code of a key held with Ctrl on the star map; 0 when none.
extern uint32_t StarMapKey;
// Badges and name labels of the units in the solar view ("Clutter Shown" / "Clutter Hidden").
extern uint8_t ClutterShown;
