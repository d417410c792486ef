// The reset that comes before every new game and every load: the shell's per-game state, the
// tips, the event line and message log, and the focus units go back to their start values.
// Modules that own a galaxy add their teardown here as they arrive.
#pragma once

void ResetForNewGame();
