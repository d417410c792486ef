/*
 * Maps world positions to star system indices through a flat cell array that starts out all -1.
 */
#include "shell/galaxy_grid.h"

#include <algorithm>

int16_t GalaxyGrid[GalaxyGridSize * GalaxyGridSize];

namespace {
// No galaxy exists until one is generated or loaded.
struct EmptyGrid {
    // Static storage starts as 0, which would read as system index 0.
    EmptyGrid() { ClearGalaxyGrid(); }
} gEmptyGrid;
}  // namespace

int16_t GetGalaxyGridCell(int32_t x, int32_t y) {
    // Shifting takes x = -1 to cell -1, rejected below; dividing would round it to cell 0.
    const int32_t cx = x >> GalaxyCellShift;
    const int32_t cy = y >> GalaxyCellShift;
    if (cx < 0 || cx >= GalaxyGridSize || cy < 0 || cy >= GalaxyGridSize) return -1;
    return GalaxyGrid[cx * GalaxyGridSize + cy];
}

void ClearGalaxyGrid() { std::fill_n(GalaxyGrid, GalaxyGridSize * GalaxyGridSize, static_cast<int16_t>(-1)); }

int32_t GetGalaxyCellSize() { return 1 << GalaxyCellShift; }
