// Crew supply at a world: a unit over one of its owner's worlds takes on people. A large enough
// world fills the unit's assault pods and its starship crew to its mix; a small one gives a
// crewless ship one hand. The ship's date unit calls it when the ship arrives home.
#pragma once
#include <cstdint>

class SpaceObject;
struct ComponentSet;

// The set's pods (and, by count, fighter bays) of the class, or every one without a class, take
// crew from the unit's people; the people left over are spread again. Without a class the
// unit's free personnel room, with one the places filled.
int32_t FillPodAndFighterCrews(ComponentSet* set, const char* className, int32_t clearSpare);
// 2 when the place's people changed, else 0. The spare-people record is emptied before and after.
int32_t ResupplyCrew(SpaceObject* unit, SpaceObject* place);
