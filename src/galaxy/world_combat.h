// A world under fire and taken: a hit on the world itself through its extra armor and shields,
// then bites on its components and people, the governor's repair and evacuation requests, the
// dead planet a planet killer leaves, and the invasion that hands the world (or the whole
// civilization with its last world) to another player. Attacks, boarding and conquest call it.
#pragma once
#include <cstdint>

struct AttackEvent;
struct HitResult;
struct Personnel;
class SpaceObject;
class World;

// The hit flag of a planet killer's blow.
constexpr uint32_t HitPlanetKiller = 0x2000;

// An attack reaching the world: its own attack fires its weapon, anyone else's lands on it.
int32_t WorldOnAttacked(World* world, AttackEvent* attack);
// The world's extra armor and shields take what they can of the hit.
void WorldShieldsAbsorb(World* world, AttackEvent* attack);
// A hit above what the world's components can still hold is cut to it; returns the excess.
int32_t WorldAbsorbWithShields(World* world, HitResult* hit);
// One step of the world's own shot.
void WorldHandleComponentEvent(World* world, AttackEvent* attack, int32_t value);
// The end of an attack: the world's own shot ends; a hit taken is the governor's to judge.
void WorldClearAttacker(World* world, AttackEvent* attack);

// The unit's troops take the world for its owner. merge and quiet mark a takeover (a conquest or
// a federation) in which the world changes hands without the news of a capture. 1 when handled.
int32_t InvadeWorld(World* world, SpaceObject* unit, Personnel* troops, int32_t merge, int32_t quiet);
// The same for a new owner that no unit stands for (a conquered civilization's worlds).
int32_t InvadeWorldFor(World* world, int32_t newOwner, Personnel* troops, int32_t merge, int32_t quiet);
