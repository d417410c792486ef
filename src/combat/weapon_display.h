// A weapon seen by the player: its reach drawn on the map and its row in the unit popups.
#pragma once
#include <cstdint>

struct Component;
struct PtrList;

// 1 when something was drawn.
int32_t WeaponDrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component);
// Adds the weapon's row for the "Weapons" or "Fire" panel.
void WeaponAddActionButton(const char* panel, PtrList* list, Component& component);
