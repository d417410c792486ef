// Entry only: the engine runs the program.
#include "engine/program_entry.h"

int main() { return EngineMain(); }
