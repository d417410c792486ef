// The attention cycle's continue step: what the acknowledge button and the space bar do when the
// event line waits for the player — clear the shown message's category or leave it to the popup
// that collects the answer, then move the event line and the prompt cycle on.
#pragma once
#include <cstdint>

// skip: 1 from the popups that have just answered a prompt, 0 from the acknowledge button.
void AdvanceToNextPrompt(int32_t skip);
