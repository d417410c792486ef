#include "combat/boarding.h"

#include "combat/hit_result.h"

void ResolveBoarding(AttackEvent&) {}
