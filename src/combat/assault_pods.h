// Assault pods: the troops a pod carries into a boarding. Filling a pod from a crew or a world's
// people; the pod's damage field shows the empty places. Crew supply and the launch code use it.
#pragma once
#include <cstdint>

class SpaceObject;
struct Component;
struct Personnel;

constexpr int32_t AssaultPodTroops = 10;

// Up to n troops from source (none: the unit's own crew or people, Security made first), never
// leaving it with fewer than reserve; a full pod is refilled with Security. The troops aboard.
int32_t LoadAssaultTroops(Component* component, Personnel* source, int32_t n, int32_t reserve);

// A starship a Rescue mission can crew again: no crew left, but drives installed, and they can
// run: the set counts a generator, or some drive needs no charge or holds all it needs.
int32_t IsRescuable(SpaceObject* unit);
