// The saved-game blocks of the players and diplomacy: the players with the graph history (7),
// the pirate raids (8), the current conversation (13), the transmission log (14) and the
// destination cache key (15). The shell's block table calls them; until those records exist
// they hold the empty state.
#pragma once

class FieldReader;
class FieldWriter;

void SavePlayers(FieldWriter& io);
bool LoadPlayers(FieldReader& io);
void SavePirateRaids(FieldWriter& io);
bool LoadPirateRaids(FieldReader& io);
void SaveConversation(FieldWriter& io);
bool LoadConversation(FieldReader& io);
void SaveComms(FieldWriter& io);
bool LoadComms(FieldReader& io);
void SaveDestinationCacheKey(FieldWriter& io);
bool LoadDestinationCacheKey(FieldReader& io);
