// The saved form of a player's research state, inside the player's piece of block 7: the
// technology and item states by index, the project, the stored progress, the candidate lists and
// the counters. A load reads into the record constructed for the same player.
#pragma once

class FieldReader;
class FieldWriter;
struct ResearchState;

void ResearchStateSave(FieldWriter& io, ResearchState& research);
// False refuses the piece: sizes that are not the loaded tables', unknown codes in the project.
bool ResearchStateLoad(FieldReader& io, ResearchState& research);
