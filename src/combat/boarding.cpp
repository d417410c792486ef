#include "combat/boarding.h"

#include "combat/hit_result.h"

void ResolveBoarding(AttackEvent&) {}

int32_t CanAssault(const SpaceObject*, const SpaceObject*) { return 0; }
