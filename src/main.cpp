// Entry only: the game registers itself, then the engine runs the program.
#include "engine/program_entry.h"
#include "shell/game.h"

int main() {
    RegisterGame();
    return EngineMain();
}
