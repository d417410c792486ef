// The refit planner: designs the refit of one starship or world into its commander's service
// plan (install codes with their operations and replaced codes, removal codes): worn or outdated
// parts replaced, what every unit must have, protection, surplus dropped, power balanced and
// free places filled by the refit profile. The world governor and the ship captains call it.
#pragma once
#include <cstdint>

class SpaceObject;
class World;

// Plans for the unit (forMission: the plan serves a mission; world: the service world, the world
// itself for a world; nested: a nested plan). The previous plan goes first; no result.
void PlanRefit(SpaceObject* unit, int32_t forMission, World* world, int32_t nested);
