// The page builder: the game's first frame builds the screens' pages through this one call, in the
// order of the game's page table, so the shell needs none of the pages' own headers.
#pragma once

// Builds every page that exists so far (the main view, the console, the front end); each lives
// for the run.
void BuildScreenPages();
