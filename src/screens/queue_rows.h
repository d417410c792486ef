// The production popup's queue rows: each row is the button of one queue entry, its user value
// the row index; a click selects the entry, a right click shows its technology.
#pragma once
#include <cstdint>

struct Button;
struct QueueEntry;

// Shift+click shows the row's help; a click on a row in use selects it, or clears the selection
// when it was the selected row; a right click on a row in use opens the technology help popup at
// the item's technology. Always 0.
uint32_t QueueEntryOnEvent(QueueEntry* entry, Button* button, uint32_t type);
