// The yearly upkeep of a ship its owner could not pay in full. Crew desertion and lost
// components come with the ship's own upkeep rules; until then an unpaid ship carries on.
#include "galaxy/starship.h"

void StarshipUpkeep(Starship* ship, int32_t unpaidPercent);

void StarshipUpkeep(Starship*, int32_t) {}
