// The planets of one star: their records (type, size, hazard, value), their places on the star's
// coarse layout grid, orbit radii and names, made from the shared generator after the galaxy
// seeded it. Galaxy generation calls it for every star, for new and for loaded games alike.
#pragma once
#include <cstdint>

constexpr int32_t LayoutGridSize = 25;

// Planets made of each type 0..6 during the run.
extern int32_t PlanetTypeCounts[7];

// Fills records first .. first + count - 1 for the star and makes a Planet on each.
void CreateStarPlanets(int32_t starIndex, int32_t firstPlanet, int32_t count);
// 1 when a layout cell of rows gx - 2 .. gx + 1 and columns gy - 2 .. gy + 1 (cut to 0..23) is taken.
int32_t PlanetCellBlocked(int32_t gx, int32_t gy);
// 1 when radius is at most 112 and at least 9 from each of the n earlier radii.
int32_t OrbitFree(int32_t radius, const int32_t* radii, int32_t n);
// The layout cell as the last star left it: 0 free, 1 the star, else the planet's type.
uint8_t LayoutCell(int32_t gx, int32_t gy);

// A new game's relics and planet guards, once the players exist: twice the civilizations (at
// most 8) relics of each age with no more planet killers than civilizations less one, then guards
// on three quarters of the planets, never in a home system. Stops short rather than drawing for
// ever when nothing fits.
void PlaceRelics();
