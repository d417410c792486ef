// The saved-game blocks of the galaxy model that the shell's block table calls: every space
// object (block 2) and the star systems (block 9). A load returns false when it refuses the data.
#pragma once

class FieldReader;
class FieldWriter;

void SaveAllSpaceObjects(FieldWriter& io);
bool LoadAllSpaceObjects(FieldReader& io);
void SaveStarSystems(FieldWriter& io);
bool LoadStarSystems(FieldReader& io);
