// The galaxy's smaller saved-game blocks: planet records with the relic lists (1), the debris
// list (3), the beacon list (4), the race profiles (6) and the wormhole list (12). The shell's
// block table calls them; until those records exist they hold the empty state.
#pragma once

class FieldReader;
class FieldWriter;

void SavePlanetRecords(FieldWriter& io);
bool LoadPlanetRecords(FieldReader& io);
void SaveDebrisList(FieldWriter& io);
bool LoadDebrisList(FieldReader& io);
void SaveBeaconList(FieldWriter& io);
bool LoadBeaconList(FieldReader& io);
void RaceProfilesSave(FieldWriter& io);
bool RaceProfilesLoad(FieldReader& io);
void SaveWormholeList(FieldWriter& io);
bool LoadWormholeList(FieldReader& io);
