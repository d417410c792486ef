// Block 10 of the saved game: what a battle leaves between frames (combat log, hit labels,
// attacks in progress, queued damage, intercepted shots). The shell's block table calls it;
// until attacks exist it holds the empty state.
#pragma once

class FieldReader;
class FieldWriter;

void SaveShots(FieldWriter& io);
bool LoadShots(FieldReader& io);
