// A starship's combat experience: points gathered in battle, the percentage the naval crew makes
// of them and the level that buys extra combat maneuvers.
#pragma once
#include <cstdint>

class SpaceObject;
class Starship;

constexpr int32_t CombatExperienceCap = 30000;
constexpr int32_t CombatExperienceReset = 20000;

// Half the combat maneuvers less one, at least 1; known once the maneuvers are loaded, then kept.
int32_t ExperienceLevelCount();
// 9 - naval rating / 200, the rating at most 1600: 1..9.
int32_t StarshipExperienceDivisor(Starship* ship);
// combat experience x 2 / divisor, at most 100.
int32_t StarshipExperiencePercent(Starship* ship);
void StarshipAddCombatExperience(Starship* ship, int32_t points);
// 20000 points, and the level they make, below the level count.
void StarshipResetCombatExperience(Starship* ship);
// The combat maneuver choices a unit may use: 2 x its experience level + 2 for a starship, 2 for
// any other unit.
int32_t GetManeuverButtonCount(SpaceObject* unit);
