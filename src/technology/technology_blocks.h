// The technology subsystem's saved-game blocks: the component sets' power-recompute word (11)
// and the technologies' discovery stamps (18). The shell's block table calls them.
#pragma once
#include <cstdint>
#include <vector>

class FieldReader;
class FieldWriter;

void SaveComponentGlobalFlag(FieldWriter& io);
bool LoadComponentGlobalFlag(FieldReader& io);
void SaveTechDiscoveryStamps(FieldWriter& io);
bool LoadTechDiscoveryStamps(FieldReader& io);
