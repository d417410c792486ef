// Block 10 of the saved game: what a battle leaves between frames (the combat log, the hit
// labels, the attacks in progress with their hit results, the queued damage and the point-defence
// bookkeeping). A row of the shell's block table; a load reads the whole block before it changes
// anything, so a refused block leaves the combat state as it was.
#pragma once

class FieldReader;
class FieldWriter;

void SaveShots(FieldWriter& io);
bool LoadShots(FieldReader& io);
