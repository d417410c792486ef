// A world's money: the yearly income of its own system and of the systems it controls, raids
// and battles taking their share, and taking over and giving up a system's income.
#pragma once
#include <cstdint>

class SpaceObject;
class Star;
class World;

// The yearly income of a world in normal state with an owner; the value given is not used.
void WorldCollectIncome(World* world, int32_t unused);
// Takes over the income of a star system: ignored for a star outside the table or one already
// controlled.
void WorldAddStarSystem(World* world, int32_t star, SpaceObject* pirate);
// Gives a controlled system's income up; ignored for a star outside the table or a system with
// a world of its own. The raid site's pirate comes back through pirateOut when asked.
void WorldReleaseStarSystem(World* world, int32_t star, SpaceObject** pirateOut);
int32_t WorldControlledSystemCount(const World* world);
// The Star of the n-th controlled system; none past the end.
Star* WorldStarSystemStar(const World* world, int32_t n);
