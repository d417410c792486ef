// The galaxy's smaller saved-game blocks: the debris list (3) and the beacon list (4), with the
// owners' blocks the shell's block table also calls: planet records with the relic lists (1),
// race profiles (6) and the wormhole list (12). Beacons hold the empty state until their
// records exist.
#pragma once

#include "galaxy/planets.h"
#include "galaxy/race_profiles.h"
#include "galaxy/wormholes.h"

class FieldReader;
class FieldWriter;

void SaveDebrisList(FieldWriter& io);
bool LoadDebrisList(FieldReader& io);
void SaveBeaconList(FieldWriter& io);
bool LoadBeaconList(FieldReader& io);
