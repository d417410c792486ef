// A weapon seen by the player: its reach drawn on the map (a circle, an arc or a ring about the
// focus unit) and its row in the unit popups, which selects the weapon in the "Weapons" panel and
// fires it at the hooked object in the "Fire" panel.
#pragma once
#include <cstdint>

struct Button;
struct Component;
struct PtrList;
class ActionHandler;

// 1 when something was drawn.
int32_t WeaponDrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component);
// The launchers' reach: by mounting (circle, arc, ring between the ranges), and the blast ring at
// the target while the unit is prompted.
int32_t LauncherDrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component);
// The ram's reach: the arc alone.
int32_t DrawWeaponRangeArc(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component);
// Adds the weapon's row for the "Weapons" or "Fire" panel.
void WeaponAddActionButton(const char* panel, PtrList* list, Component& component);
uint32_t SelectWeaponHandler(ActionHandler* handler, Button* button, uint32_t type);
uint32_t FireWeaponHandler(ActionHandler* handler, Button* button, uint32_t type);
// 1 when the charge-fed weapon has fired all its shots of this firing.
int32_t WeaponShotsSpent(const Component& component);
