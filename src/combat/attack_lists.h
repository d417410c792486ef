// The attacks in progress and the damage waiting to be dealt: the two lists the prompt cycle and
// the keyboard ask about to know whether a battle is still being fought.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

extern PtrList AttackList;
extern PtrList QueuedDamageList;

int32_t GetAttackCount();
int32_t CountQueuedDamage();
