// Crew supply at a world: a unit over one of its owner's worlds takes on people. A large enough
// world fills a starship's crew to its mix; a small one gives a crewless ship one hand. The
// ship's date unit calls it when the ship arrives home.
#pragma once
#include <cstdint>

class SpaceObject;

// 2 when the place's people changed, else 0. The spare-people record is emptied before and after.
// Assault pods and fighters take no crew here yet.
int32_t ResupplyCrew(SpaceObject* unit, SpaceObject* place);
