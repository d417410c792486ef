// Making and upgrading a world's spacedock: the build orders "Por1".."Por4" call these. The dock
// itself (its record, drawing and saved form) lives with the cities.
#pragma once
#include <cstdint>

class Spacedock;
class World;

// A new dock of that type (1..4) at the world, named "Type-%d Spacedock"; the world's dock from
// now on. A dock the world had before goes.
Spacedock* SpacedockCreate(World* world, int32_t type);
// The dock's type and its name with it.
void SpacedockSetType(Spacedock* dock, int32_t type);
