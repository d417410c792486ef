// File work the game's thread need not wait for (a save's disk write, freeing a replaced file),
// done in the order handed over on one thread of its own.
#pragma once
#include <functional>

void RunInBackground(std::function<void()> work);
// Returns once everything handed over so far has been done.
void FinishBackgroundWork();
// Finishes the work and ends the thread; the next work handed over starts it again.
void StopBackgroundWork();
