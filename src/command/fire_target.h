// How a commander fights between attacks: the score of one weapon against one target, the best
// pair over the unit's target list, and the combat turn that fires it (or, for a player-handled
// unit, waits for the player and suggests a weapon). The battle step, the captains and the
// weapon, energy and standby controls run the combat turn.
#pragma once
#include <cstdint>

class SpaceObject;

// Below every score ChooseAttack starts from: a starship cloaked against the shooter.
constexpr int32_t HiddenTargetScore = -9999999;

// The score of firing the weapon at index of the unit's set at the target (0: not fired). found
// becomes 1 once a score was worked out past the early exits; fullPower 1 when the weapon should
// fire with full energy. strict is the commander's own choice (it fires what it picks).
int32_t ChooseFireTarget(SpaceObject* unit, SpaceObject* target, int32_t weaponIndex, int32_t* found,
                         int32_t* fullPower, int32_t strict);
// The best target over the target list and every weapon, or none. Strict when fullPower is given;
// weapon (may be none) receives the best weapon's index and keeps its value otherwise. Under strict,
// candidates nothing can use leave the target list.
SpaceObject* ChooseAttack(SpaceObject* unit, int32_t* fullPower, int32_t* weapon);
// The unit's combat target goes back to its player's hook and every weapon re-aims.
void RefreshWeaponTargeting(SpaceObject* unit);
// One combat turn of the unit's commander.
void CommanderCombatTurn(SpaceObject* unit);
