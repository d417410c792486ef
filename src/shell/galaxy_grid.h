// The galaxy grid: 45 x 45 cells of 16384 world units, each holding the index of the star system
// the cell belongs to (-1 before a galaxy fills it). Galaxy generation fills it; the main screen,
// navigation and combat ask which star system a point of the galaxy lies in.
#pragma once
#include <cstdint>

constexpr int32_t GalaxyGridSize = 45;
constexpr int32_t GalaxyCellShift = 14;

// Cell (cx, cy) is element cx * 45 + cy.
extern int16_t GalaxyGrid[GalaxyGridSize * GalaxyGridSize];

// The cell value at (x >> 14, y >> 14) of a world position; -1 outside the grid.
int16_t GetGalaxyGridCell(int32_t x, int32_t y);
// Every cell back to -1.
void ClearGalaxyGrid();
int32_t GetGalaxyCellSize();
