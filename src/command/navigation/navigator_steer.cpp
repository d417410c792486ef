#include "command/navigation/navigator.h"

void NavigatorSteer(Navigator*, int32_t, int32_t) {}
