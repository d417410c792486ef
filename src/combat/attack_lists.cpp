#include "combat/attack_lists.h"

PtrList AttackList = MakePtrList(8);
PtrList QueuedDamageList = MakePtrList(4);

int32_t GetAttackCount() { return PtrListCount(&AttackList); }
int32_t CountQueuedDamage() { return PtrListCount(&QueuedDamageList); }
