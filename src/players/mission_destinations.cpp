#include "players/mission_destinations.h"

uint32_t DestinationChangeStamp = 1;

void TouchDestinationList() { ++DestinationChangeStamp; }
