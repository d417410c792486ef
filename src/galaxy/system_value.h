// What a star system yields a year: its live planets and worlds, with its world's share of last
// year's riches on request; and the world that collects the system's income.
#pragma once
#include <cstdint>

struct StarSystem;
class SpaceObject;

// With peek the yearly values; without, the accrued values, which restarts their accrual. A
// twelfth of the system's world's last year's riches is added with withRiches.
int32_t StarSystemValue(StarSystem* system, int32_t peek, int32_t withRiches);
// A planet's worth is counted in dollars of sixteen: a young civilization's home system must pay
// for a colony ship within its first decade, and a few worlds for the ships and skilled people
// a growing civilization keeps.
constexpr int32_t PlanetValueScale = 16;
// A planet's money per year (its record's value on that scale), or with accrued what it
// gathered since its last collection.
int32_t PlanetYearlyValue(const SpaceObject* planet, int32_t accrued);
// The accrued value; the accrual restarts at the current year.
int32_t CollectPlanetValue(SpaceObject* planet);
void SetSystemWorld(StarSystem* system, SpaceObject* world);
SpaceObject* GetSystemWorld(const StarSystem* system);
