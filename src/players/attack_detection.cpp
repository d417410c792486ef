#include "players/attack_detection.h"

void DetectAttack(Player*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
