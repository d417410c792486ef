// Block 5 of the saved game: the shell's own state — the engine clock, the calendar, the prompt
// cycle with its queue, the tips and a few words other screens keep here. The block table calls
// it; a value out of range refuses the file.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;

// Words block 5 carries for screens that do not keep them yet.
extern uint32_t ResearchPopupTechCode;
extern uint8_t GlobalsReservedA[2];
extern uint8_t GlobalsReservedB[8];
extern uint32_t GlobalsReservedWord;

void SaveGameGlobals(FieldWriter& io);
bool LoadGameGlobals(FieldReader& io);
