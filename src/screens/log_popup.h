// The log popup's state that outlives the popup: whether it lists the message log or the attack
// log. The popup switches it; the main view's reset before a new game or load sets it back.
#pragma once
#include <cstdint>

// 0: the message log, 1: the attack log.
extern uint32_t AttackLogShown;
