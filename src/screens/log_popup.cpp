#include "screens/log_popup.h"

uint32_t AttackLogShown = 0;
